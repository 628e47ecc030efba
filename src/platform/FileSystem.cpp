#include "platform/FileSystem.h"

#include "platform/PlatformFlavour.h"
#include "platform/TextCodec.h"
#include "platform/UnreadableNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kzm {

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

namespace {

// True when the file already holds exactly these bytes.
bool holdsExactly(const QString &path, const QByteArray &bytes)
{
    QFile existing(path);
    if (existing.size() != bytes.size() || !existing.open(QIODevice::ReadOnly))
        return false;
    return existing.readAll() == bytes;
}

#ifdef Q_OS_UNIX
// Gives the new file the replaced one's permission bits and, where this user
// may, its owner and group. QSaveFile copies the permissions through
// QFileInfo, which reports this user's own rights as the owner's: as root a
// 0444 file would come back 0644.
bool keepModeAndOwner(int fd, const struct stat &replaced)
{
    // Owner first, as a change of owner clears the set-id bits. Another
    // user's file stays that user's only for root; a group of one's own is
    // kept for anyone.
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), replaced.st_gid);
    return ::fchmod(fd, replaced.st_mode & 07777) == 0;
}
#endif

} // namespace

namespace {

// Replaces path with the bytes through QSaveFile. When like names a regular
// file (the replaced one, or the file a backup keeps), the new file takes its
// permission bits and, where this user may set them, its owner and group.
bool saveAtomically(const QString &path, const QByteArray &bytes, const QString &like, QString *error)
{
#ifdef Q_OS_UNIX
    // Through a link, as QSaveFile follows it.
    struct stat model;
    const bool keeping = ::stat(QFile::encodeName(like).constData(), &model) == 0 && S_ISREG(model.st_mode);
#else
    Q_UNUSED(like);
#endif
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk, a file size limit) shows in
    // write()'s count: commit() does not report a failed final flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    if (keeping && !keepModeAndOwner(file.handle(), model)) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return false;
    }
#endif
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // Start-up rewrites files with what they already hold (the parked
    // settings, an empty launcher.cfg); replacing them would only cost a sync.
    const QFileInfo target(path);
    if (target.isFile() && target.isWritable() && holdsExactly(path, bytes))
        return true;
    return saveAtomically(path, bytes, path, error);
}

bool replaceFileKeepingBackup(const QString &path, const QByteArray &bytes, const PlatformFlavour &flavour,
                              QString *error)
{
    const QFileInfo target(path);
    // Nothing to keep where no file stands; a folder in the way fails the
    // write itself.
    if (!target.isFile())
        return writeFileAtomically(path, bytes, error);
    QFile old(path);
    const bool opened = old.open(QIODevice::ReadOnly);
    const QByteArray oldBytes = opened ? old.readAll() : QByteArray();
    if (!opened || old.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Its old content could not be read to keep a backup: %1").arg(old.errorString());
        return false;
    }
    old.close();
    // The same bytes: the file and its backup stay as they are, and a file
    // this user may not write is refused as a plain write refuses it.
    if (oldBytes == bytes)
        return target.isWritable() || saveAtomically(path, bytes, path, error);
    const QString backup = resolveForWrite(path + QStringLiteral(".bak"), flavour);
    QString why;
    if (!saveAtomically(backup, oldBytes, path, &why)) {
        if (error)
            *error = QStringLiteral("Its backup %1 could not be written: %2").arg(QDir::toNativeSeparators(backup), why);
        return false;
    }
    return saveAtomically(path, bytes, path, error);
}

namespace {

// Whether a path names an entry for a read or for a write. A read follows
// links, so a dangling link is nothing to read; a write goes through a link
// even when its target does not exist yet, so for a write it is the entry.
enum class Access { Read, Write };

bool entryExists(const QString &path, Access access)
{
    const QFileInfo info(path);
    return info.exists() || (access == Access::Write && info.isSymLink());
}

#ifdef Q_OS_UNIX
bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A file name as the program holds it, nullopt for a name that a QString
// cannot carry back to the same bytes (not valid UTF-8). Pure ASCII names,
// nearly all of them, take the far cheaper Latin-1 conversion.
std::optional<QString> decodeEntryName(std::string_view raw)
{
    if (isAscii(raw))
        return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
    if (!isValidUtf8(QByteArrayView(raw.data(), qsizetype(raw.size()))))
        return std::nullopt;
    return QFile::decodeName(raw.data());
}

// Calls visit(dir, rawName, type) for every entry but "." and "..", straight
// from readdir, so that large folders cost no stat per entry. False when the
// directory cannot be read.
template <typename Visit> bool forEachEntry(const QString &directory, Visit visit)
{
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return false;
    while (const dirent *entry = ::readdir(dir)) {
        const char *raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
            continue;
        visit(dir, std::string_view(raw), entry->d_type);
    }
    ::closedir(dir);
    return true;
}

char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// An ASCII wildcard against a raw ASCII name, with the outcome wildcardMatches
// gives on the decoded name: between ASCII characters case folding is ASCII
// lower-casing. A pattern "*" matches all, and "*suffix" (the usual "*.bsp")
// is one comparison of the name's end.
class AsciiWildcard final
{
public:
    explicit AsciiWildcard(const QString &wildcard) : m_usable(isAscii(QStringView(wildcard)))
    {
        if (!m_usable)
            return;
        m_pattern = wildcard.toLatin1();
        for (char &c : m_pattern)
            c = foldAscii(c);
        const std::string_view p(m_pattern.constData(), size_t(m_pattern.size()));
        m_all = !p.empty() && p.find_first_not_of('*') == std::string_view::npos;
        m_suffixOnly = !p.empty() && p.front() == '*' && p.find_first_of("*?", 1) == std::string_view::npos;
    }

    // False when the fast match cannot be used for this name.
    bool usableFor(std::string_view name) const { return m_usable && isAscii(name); }

    bool matches(std::string_view name) const
    {
        const std::string_view p(m_pattern.constData(), size_t(m_pattern.size()));
        if (m_all)
            return true;
        if (m_suffixOnly) {
            const std::string_view suffix = p.substr(1);
            if (name.size() < suffix.size())
                return false;
            const std::string_view tail = name.substr(name.size() - suffix.size());
            for (size_t i = 0; i < suffix.size(); ++i)
                if (foldAscii(tail[i]) != suffix[i])
                    return false;
            return true;
        }
        // The general walk, as in wildcardMatches.
        size_t w = 0, n = 0, starN = 0;
        ptrdiff_t starW = -1;
        while (n < name.size()) {
            if (w < p.size() && p[w] == '*') {
                starW = ptrdiff_t(w++);
                starN = n;
            } else if (w < p.size() && (p[w] == '?' || p[w] == foldAscii(name[n]))) {
                ++w;
                ++n;
            } else if (starW >= 0) {
                w = size_t(starW) + 1;
                n = ++starN;
            } else {
                return false;
            }
        }
        while (w < p.size() && p[w] == '*')
            ++w;
        return w == p.size();
    }

private:
    QByteArray m_pattern; // case-folded
    bool m_usable = false;
    bool m_all = false;
    bool m_suffixOnly = false;
};
#endif

// The name of the entry in directory that equals name ignoring case. When
// several do (a case-sensitive file system may hold both "Maps" and "maps"),
// the smallest by exact comparison wins, so the choice does not depend on the
// order the file system lists them in.
QString matchIgnoringCase(const QString &directory, const QString &name, Access access)
{
    const QString where = directory.isEmpty() ? QStringLiteral(".") : directory;
    QString best;
    const auto consider = [&](const QString &entry) {
        if (entry.compare(name, Qt::CaseInsensitive) != 0 || (!best.isNull() && entry >= best))
            return;
        // Only names that match are looked at, so this costs a stat for few.
        if (access == Access::Read && !entryExists(where + QLatin1Char('/') + entry, access))
            return;
        best = entry;
    };
#ifdef Q_OS_UNIX
    // A name that cannot be decoded faithfully matches no name the program holds.
    forEachEntry(where, [&](DIR *, std::string_view raw, unsigned char) {
        if (const auto entry = decodeEntryName(raw))
            consider(*entry);
    });
#else
    const QStringList entries = QDir(where).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &entry : entries)
        consider(entry);
#endif
    return best;
}

// Walks the path component by component. A component missing with its exact
// spelling is replaced by an entry of another case when there is one; from the
// first component that matches nothing on, the rest is kept as spelled.
QString resolveIgnoringCase(const QString &path, Access access)
{
    if (path.isEmpty() || entryExists(path, access))
        return path;

    const QStringList parts = path.split(QLatin1Char('/'));
    QString built;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        const QString prefix = i == 0 ? QString() : built + QLatin1Char('/');
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            built = prefix + part;
            continue;
        }
        const QString exact = prefix + part;
        if (entryExists(exact, access)) {
            built = exact;
            continue;
        }
        // The directory to search: "" is the current one, "/" the root.
        const QString parent = i == 0 ? QString() : (built.isEmpty() ? QStringLiteral("/") : built);
        const QString match = matchIgnoringCase(parent, part, access);
        if (match.isNull()) {
            // Nothing further can exist below a missing entry.
            return prefix + parts.mid(i).join(QLatin1Char('/'));
        }
        built = prefix + match;
    }
    return built;
}

} // namespace

QString resolveForRead(const QString &path, const PlatformFlavour &flavour)
{
    if (flavour.caseInsensitiveFileSystem)
        return path;
    return resolveIgnoringCase(path, Access::Read);
}

QString resolveForWrite(const QString &path, const PlatformFlavour &flavour)
{
    // The same walk: an existing entry of any case is the one written, and a
    // name that matches nothing keeps the caller's spelling.
    if (flavour.caseInsensitiveFileSystem)
        return path;
    return resolveIgnoringCase(path, Access::Write);
}

std::optional<QString> decodeStoredName(QByteArrayView raw)
{
    bool ascii = true;
    for (char c : raw)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return QString::fromLatin1(raw);
#ifdef Q_OS_UNIX
    if (!isValidUtf8(raw))
        return std::nullopt;
    return QString::fromUtf8(raw);
#else
    QString name = decodeText(raw, TextEncoding::CodePage);
    if (encodeText(name, TextEncoding::CodePage) != raw)
        return std::nullopt;
    return name;
#endif
}

bool wildcardMatches(QStringView wildcard, QStringView name)
{
    // Iterative matching with one backtrack point: the last '*' seen.
    qsizetype w = 0, n = 0, starW = -1, starN = 0;
    while (n < name.size()) {
        if (w < wildcard.size() && wildcard[w] == u'*') {
            starW = w++;
            starN = n;
        } else if (w < wildcard.size() &&
                   (wildcard[w] == u'?' || wildcard[w].toCaseFolded() == name[n].toCaseFolded())) {
            ++w;
            ++n;
        } else if (starW >= 0) {
            w = starW + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (w < wildcard.size() && wildcard[w] == u'*')
        ++w;
    return w == wildcard.size();
}

namespace {

// A name cut where the cut says, within its length.
qsizetype keptLength(QStringView name, NameCut cut)
{
    const qsizetype at = cut ? cut(name) : -1;
    return at >= 0 && at < name.size() ? at : name.size();
}

#ifdef Q_OS_UNIX
// The names of one listing, in order. ASCII names (nearly all) become parts
// of one shared text, each followed by a zero as every text is: a folder of
// thousands of names costs one allocation, not one each. Others are decoded
// one by one.
class ListedNames final
{
public:
    void addAscii(std::string_view raw)
    {
        m_entries.push_back(Entry{qsizetype(m_ascii.size()), qsizetype(raw.size()), QString()});
        m_ascii.append(raw);
        m_ascii.push_back('\0');
    }
    void add(QString name) { m_entries.push_back(Entry{-1, 0, std::move(name)}); }

    QStringList take(NameCut cut)
    {
        QString text(qsizetype(m_ascii.size()), Qt::Uninitialized);
        char16_t *const chars = reinterpret_cast<char16_t *>(text.data());
        for (size_t i = 0; i < m_ascii.size(); ++i)
            chars[i] = char16_t(uchar(m_ascii[i]));
        QStringList names;
        names.reserve(qsizetype(m_entries.size()));
        for (Entry &e : m_entries) {
            if (e.at < 0) {
                e.name.truncate(keptLength(e.name, cut));
                names.append(std::move(e.name));
                continue;
            }
            char16_t *const name = chars + e.at;
            const qsizetype kept = keptLength(QStringView(name, e.size), cut);
            name[kept] = u'\0';
            QTypedArrayData<char16_t> *const header = text.data_ptr().d_ptr();
            header->ref();
            names.append(QString(QString::DataPointer(header, name, kept)));
        }
        return names;
    }

private:
    struct Entry
    {
        qsizetype at; // in the shared text; -1 for a name of its own
        qsizetype size;
        QString name;
    };
    std::string m_ascii;
    std::vector<Entry> m_entries;
};
#endif

} // namespace

QStringList listEntries(const QString &directory, const QString &wildcard, const PlatformFlavour &flavour,
                        NameCut cut)
{
    const QString resolved = resolveForRead(directory, flavour);
    if (resolved.isEmpty())
        return {};
    return listEntriesAsSpelled(resolved, wildcard, EntryKind::Any, cut);
}

QStringList listEntriesAsSpelled(const QString &resolved, const QString &wildcard, EntryKind kind, NameCut cut)
{
    // Windows wildcards let "*.*" match names without a dot as well.
    const QString pattern = wildcard == QLatin1String("*.*") ? QStringLiteral("*") : wildcard;
    if (resolved.isEmpty())
        return {};
    const bool directories = kind == EntryKind::VisibleDirectory;
    QStringList names;
#ifdef Q_OS_UNIX
    // Only links and entries of unknown type are looked at, to leave out
    // dangling links, sockets and the like, as QDir does.
    const AsciiWildcard ascii(pattern);
    ListedNames listed;
    forEachEntry(resolved, [&](DIR *dir, std::string_view raw, unsigned char type) {
        if (directories && (raw.front() == '.' || (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)))
            return;
        // A leading dot is an ordinary name here: a set file named ".kzm" is
        // still a set file, as it is on Windows. Names are matched before
        // they are decoded, so the names left out cost no conversion.
        QString name;
        const bool plain = ascii.usableFor(raw);
        if (plain) {
            if (!ascii.matches(raw))
                return;
        } else {
            const auto decoded = decodeEntryName(raw);
            if (!decoded) {
                // Passed on, it would name another file: left out, and the
                // user is told.
                UnreadableNames::instance().note(resolved, QByteArrayView(raw.data(), qsizetype(raw.size())));
                return;
            }
            name = *decoded;
            if (!wildcardMatches(pattern, name))
                return;
        }
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(::dirfd(dir), raw.data(), &info, 0) != 0 ||
                !((S_ISREG(info.st_mode) && !directories) || S_ISDIR(info.st_mode)))
                return;
        } else if (type != DT_REG && type != DT_DIR) {
            return;
        }
        if (plain)
            listed.addAscii(raw);
        else
            listed.add(std::move(name));
    });
    names = listed.take(cut);
#else
    // The wildcard is matched here as on POSIX, never by QDir's name filters:
    // those run a regular expression, whose per-thread stack faults when the
    // thread of the background listing of the players folder ends.
    QDirIterator it(resolved, directories ? QDir::Dirs | QDir::NoDotAndDotDot
                                          : QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        QString name = it.fileName();
        if (!wildcardMatches(pattern, name))
            continue;
        if (!nameFitsTextFiles(name)) {
            // The text files it would be written to (kzm.cfg, kzm.ini,
            // bots.cfg) could not carry it: left out, and the user is told.
            UnreadableNames::instance().note(resolved, name.toUtf8());
            continue;
        }
        name.truncate(keptLength(name, cut));
        names.append(std::move(name));
    }
#endif
    return names;
}

} // namespace kzm
