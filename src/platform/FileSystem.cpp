#include "platform/FileSystem.h"

#include "platform/PlatformFlavour.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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

// The name of the entry in directory that equals name ignoring case. When
// several do (a case-sensitive file system may hold both "Maps" and "maps"),
// the smallest by exact comparison wins, so the choice does not depend on the
// order the file system lists them in.
QString matchIgnoringCase(const QString &directory, const QString &name)
{
    const QDir dir(directory.isEmpty() ? QStringLiteral(".") : directory);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QString best;
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (best.isNull() || entry < best))
            best = entry;
    }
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

QStringList listEntries(const QString &directory, const QString &wildcard, const PlatformFlavour &flavour)
{
    QString pattern = wildcard;
    // Windows wildcards let "*.*" match names without a dot as well.
    if (pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");
    const QString resolved = resolveForRead(directory, flavour);
    if (resolved.isEmpty())
        return {};
    QDir dir(resolved);
    dir.setNameFilters({pattern});
    // Name filters ignore case unless QDir::CaseSensitive is given. Unsorted
    // keeps the file system's order and spares a sort of large folders.
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    return dir.entryList();
}

} // namespace kzm
