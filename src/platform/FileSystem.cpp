#include "platform/FileSystem.h"

#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TextCodec.h"
#include "platform/UnreadableNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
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

// The program's own temporary files, beside the file they replace:
// "<name>.kzm-<process id>-<random>.tmp". The process id tells a stale one (its
// writer ended without finishing, say by kill -9) from one another instance
// of the program is writing right now.
const QString kTempMark = QStringLiteral(".kzm-");
const QString kTempEnd = QStringLiteral(".tmp");

bool processIsRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return true;
#ifdef Q_OS_WIN
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
#else
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#endif
}

} // namespace

std::optional<qint64> temporaryFileWriter(const QString &fileName, const QString &replaced)
{
    if (!fileName.startsWith(replaced + kTempMark, Qt::CaseInsensitive) || !fileName.endsWith(kTempEnd))
        return std::nullopt;
    const QStringView middle =
        QStringView(fileName).sliced(replaced.size() + kTempMark.size(),
                                     fileName.size() - replaced.size() - kTempMark.size() - kTempEnd.size());
    const qsizetype dash = middle.indexOf(u'-');
    if (dash <= 0 || dash + 1 == middle.size())
        return std::nullopt;
    for (QChar c : middle.sliced(dash + 1))
        if (!c.isLetterOrNumber() || c.unicode() >= 0x80)
            return std::nullopt;
    bool ok = false;
    const qint64 pid = middle.first(dash).toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
    return pid;
}

namespace {

// Removes the temporaries of this file that their writers left behind.
void removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    const QString directory = info.absolutePath();
    const auto consider = [&](const QString &entry) {
        const std::optional<qint64> writer = temporaryFileWriter(entry, name);
        if (writer && !processIsRunning(*writer))
            QFile::remove(directory + QLatin1Char('/') + entry);
    };
#ifdef Q_OS_UNIX
    // Straight from readdir: a folder of thousands of files costs no more
    // than reading their names, and only names that start alike are decoded.
    const QByteArray prefix = QFile::encodeName(name + kTempMark);
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, prefix.constData(), size_t(prefix.size())) == 0)
            consider(QFile::decodeName(entry->d_name));
    ::closedir(dir);
#else
    // No name filter: QDir's run a regular expression (see listEntriesAsSpelled).
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().startsWith(name, Qt::CaseInsensitive))
            consider(it.fileName());
    }
#endif
}

QString temporaryNameFor(const QString &target)
{
    static constexpr char16_t letters[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 8; ++i)
        random += QChar(letters[QRandomGenerator::global()->bounded(36)]);
    return target + kTempMark + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
           random + kTempEnd;
}

QString reasonOf(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// A replacement written in full to its temporary file beside the target and
// not yet put in its place. Nothing the user sees has changed until commit();
// dropped without commit(), the temporary file is removed.
class Replacement final
{
public:
    Replacement() = default;
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;
    ~Replacement() { cancel(); }

    // Writes the bytes to the temporary file. When like names a regular file
    // (the replaced one, or the file a backup keeps), the new file takes its
    // permission bits and, where this user may set them, its owner and group.
    // False, with the reason, when the target cannot be replaced: a folder in
    // its place, a file this user may not write, a folder where no new file
    // can be made, a short write.
    bool prepare(const QString &path, const QByteArray &bytes, const QString &like, QString *error)
    {
        // Through a link, to the file it names, which keeps the link.
        const QFileInfo given(path);
        m_target = path;
        if (given.isSymLink()) {
            const QString linked = given.symLinkTarget();
            if (!linked.isEmpty())
                m_target = linked;
        }
        const QFileInfo target(m_target);
        if (target.isDir())
            return fail(error, QStringLiteral("%1 is a folder").arg(QDir::toNativeSeparators(m_target)));
        if (target.exists() && !target.isWritable())
            return fail(
                error,
                QStringLiteral("Existing file %1 is not writable").arg(QDir::toNativeSeparators(m_target)));
        removeStaleTemporaries(m_target);
#ifdef Q_OS_UNIX
        struct stat model;
        const bool keeping =
            ::stat(QFile::encodeName(like).constData(), &model) == 0 && S_ISREG(model.st_mode);
#else
        Q_UNUSED(like);
#endif
        m_file.setFileName(temporaryNameFor(m_target));
        // Unbuffered, so a short write (a full disk, a file size limit) shows
        // in write()'s count. A new file takes the usual mode (0666 less the
        // umask), as any file the program makes.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return fail(error, m_file.errorString());
        m_open = true;
#ifdef Q_OS_UNIX
        if (keeping && !keepModeAndOwner(m_file.handle(), model))
            return fail(error, reasonOf(errno));
#endif
        if (m_file.write(bytes) != bytes.size())
            return fail(error, m_file.errorString());
#ifdef Q_OS_UNIX
        if (::fsync(m_file.handle()) != 0)
            return fail(error, reasonOf(errno));
#else
        if (::_commit(m_file.handle()) != 0)
            return fail(error, reasonOf(errno));
#endif
        m_file.close();
        return true;
    }

    // Puts the new file in the target's place in one step.
    bool commit(QString *error)
    {
        if (!m_open)
            return fail(error, QStringLiteral("nothing to write"));
        if (!renameOver(m_file.fileName(), m_target, error)) {
            cancel();
            return false;
        }
        m_open = false;
        return true;
    }

    void cancel()
    {
        if (!m_open)
            return;
        m_file.close();
        QFile::remove(m_file.fileName());
        m_open = false;
    }

    static bool linkOrCopy(const QString &from, const QString &to, QString *error)
    {
#ifdef Q_OS_WIN
        if (::CreateHardLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                              reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                              nullptr))
            return true;
#else
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
            return true;
#endif
        QFile source(from);
        if (source.copy(to))
            return true;
        if (error)
            *error = source.errorString();
        return false;
    }

    static bool renameOver(const QString &from, const QString &to, QString *error)
    {
#ifdef Q_OS_WIN
        if (::MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                          reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        if (error)
            *error = qt_error_string(int(::GetLastError()));
        return false;
#else
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
            return true;
        if (error)
            *error = reasonOf(errno);
        return false;
#endif
    }

private:
    bool fail(QString *error, const QString &why)
    {
        if (error)
            *error = why;
        cancel();
        return false;
    }

    QString m_target;
    QFile m_file;
    bool m_open = false;
};

bool saveAtomically(const QString &path, const QByteArray &bytes, const QString &like, QString *error)
{
    Replacement replacement;
    return replacement.prepare(path, bytes, like, error) && replacement.commit(error);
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
    // Bounded as every read of these files: a file far larger than any real
    // one is not taken into memory to be kept.
    const WholeFile old = readRegularFile(path);
    if (!old.ok()) {
        if (error)
            *error = QStringLiteral("Its old content could not be read to keep a backup: %1").arg(old.reason);
        return false;
    }
    const QByteArray &oldBytes = old.bytes;
    // The same bytes: the file and its backup stay as they are, and a file
    // this user may not write is refused as a plain write refuses it.
    if (oldBytes == bytes)
        return target.isWritable() || saveAtomically(path, bytes, path, error);

    // The new file first, in full: a file that cannot be replaced is told
    // before the backup is touched.
    Replacement file;
    if (!file.prepare(path, bytes, path, error))
        return false;
    const QString backup = resolveForWrite(path + QStringLiteral(".bak"), flavour);
    const auto backupFailed = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Its backup %1 could not be written: %2").arg(QDir::toNativeSeparators(backup), why);
        return false;
    };
    QString why;
    Replacement kept;
    if (!kept.prepare(backup, oldBytes, path, &why))
        return backupFailed(why);
    // The backup there is kept under a second name, not lost, until the file
    // is replaced: a replacement that fails at the last step puts it back.
    // A second link to it where the file system has them (the backup keeps
    // its entry, and so the spelling of its name), else a copy.
    const QFileInfo backupInfo(backup);
    QString older;
    if (backupInfo.isFile() && !backupInfo.isSymLink()) {
        older = temporaryNameFor(backup);
        if (!Replacement::linkOrCopy(backup, older, &why))
            return backupFailed(why);
    }
    const auto putBackOlder = [&] {
        if (!older.isEmpty())
            Replacement::renameOver(older, backup, nullptr);
    };
    if (!kept.commit(&why)) {
        putBackOlder();
        return backupFailed(why);
    }
    if (!file.commit(error)) {
        if (older.isEmpty())
            QFile::remove(backup);
        else
            putBackOlder();
        return false;
    }
    if (!older.isEmpty())
        QFile::remove(older);
    return true;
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
    const bool files = kind == EntryKind::File;
    QStringList names;
#ifdef Q_OS_UNIX
    // Only links and entries of unknown type are looked at, to leave out
    // dangling links, sockets and the like, as QDir does.
    const AsciiWildcard ascii(pattern);
    ListedNames listed;
    forEachEntry(resolved, [&](DIR *dir, std::string_view raw, unsigned char type) {
        if (directories && (raw.front() == '.' || (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)))
            return;
        if (files && type != DT_REG && type != DT_LNK && type != DT_UNKNOWN)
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
                !((S_ISREG(info.st_mode) && !directories) || (S_ISDIR(info.st_mode) && !files)))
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
                              : files     ? QDir::Files | QDir::Hidden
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
