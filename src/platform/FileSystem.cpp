#include "platform/FileSystem.h"

#include "platform/PlatformFlavour.h"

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

// TODO(platform helper): resolveForRead, resolveForWrite, listEntries.
QString resolveForRead(const QString &path, const PlatformFlavour &) { return path; }
QString resolveForWrite(const QString &path, const PlatformFlavour &) { return path; }
QStringList listEntries(const QString &, const QString &, const PlatformFlavour &) { return {}; }

} // namespace kzm
