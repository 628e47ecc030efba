#include "platform/FileSystem.h"

#include "platform/PlatformFlavour.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace kzm {

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk, a file size limit) shows in
    // write()'s count: commit() does not report a failed final flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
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

namespace {

// An existing entry, followed through symbolic links or not: a dangling link
// still names an entry that a write would go through.
bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

#ifdef Q_OS_UNIX
// Calls visit(rawName, name, type) for every entry but "." and "..", straight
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
        visit(dir, raw, QFile::decodeName(raw), entry->d_type);
    }
    ::closedir(dir);
    return true;
}
#endif

// The name of the entry in directory that equals name ignoring case. When
// several do (a case-sensitive file system may hold both "Maps" and "maps"),
// the smallest by exact comparison wins, so the choice does not depend on the
// order the file system lists them in.
QString matchIgnoringCase(const QString &directory, const QString &name)
{
    const QString where = directory.isEmpty() ? QStringLiteral(".") : directory;
    QString best;
    const auto consider = [&](const QString &entry) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (best.isNull() || entry < best))
            best = entry;
    };
#ifdef Q_OS_UNIX
    forEachEntry(where, [&](DIR *, const char *, const QString &entry, unsigned char) { consider(entry); });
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
QString resolveIgnoringCase(const QString &path)
{
    if (path.isEmpty() || entryExists(path))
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
        if (entryExists(exact)) {
            built = exact;
            continue;
        }
        // The directory to search: "" is the current one, "/" the root.
        const QString parent = i == 0 ? QString() : (built.isEmpty() ? QStringLiteral("/") : built);
        const QString match = matchIgnoringCase(parent, part);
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
    return resolveIgnoringCase(path);
}

QString resolveForWrite(const QString &path, const PlatformFlavour &flavour)
{
    // The same walk: an existing entry of any case is the one written, and a
    // name that matches nothing keeps the caller's spelling.
    if (flavour.caseInsensitiveFileSystem)
        return path;
    return resolveIgnoringCase(path);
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

QStringList listEntries(const QString &directory, const QString &wildcard, const PlatformFlavour &flavour)
{
    // Windows wildcards let "*.*" match names without a dot as well.
    const QString pattern = wildcard == QLatin1String("*.*") ? QStringLiteral("*") : wildcard;
    const QString resolved = resolveForRead(directory, flavour);
    if (resolved.isEmpty())
        return {};
    QStringList names;
#ifdef Q_OS_UNIX
    // Only links and entries of unknown type are looked at, to leave out
    // dangling links, sockets and the like, as QDir does.
    forEachEntry(resolved, [&](DIR *dir, const char *raw, const QString &name, unsigned char type) {
        // A leading dot is an ordinary name here: a set file named ".kzm" is
        // still a set file, as it is on Windows.
        if (!wildcardMatches(pattern, name))
            return;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat info;
            if (::fstatat(::dirfd(dir), raw, &info, 0) != 0 ||
                !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
                return;
        } else if (type != DT_REG && type != DT_DIR) {
            return;
        }
        names.append(name);
    });
#else
    QDir dir(resolved);
    dir.setNameFilters({pattern});
    // Name filters ignore case unless QDir::CaseSensitive is given. Unsorted
    // keeps the file system's order and spares a sort of large folders.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    names = dir.entryList();
#endif
    return names;
}

} // namespace kzm
