/*
 * Opens a path only when a regular file stands there, and turns each refusal into a fault with a
 * sentence for the user. The constructor settles whether the file is open, its size and its fault;
 * both reads check offsets against that size, so they must not run on a guess of their own. The
 * whole-file functions open through the same class, add the size limit, and read only after that
 * check has passed.
 */
#include "platform/ReadOnlyFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kzm {

QString fileFaultReason(FileFault fault, qint64 size, qint64 maxBytes, const QString &systemError)
{
    // Rounds up, so a file one byte over a 64 MB limit is told as 65 MB and not as 64 MB, larger
    // than 64 MB.
    const auto megabytes = [](qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); };
    switch (fault) {
    case FileFault::None:
        return {};
    case FileFault::Missing:
        return QStringLiteral("It does not exist.");
    case FileFault::Folder:
        return QStringLiteral("It is a folder, not a file.");
    case FileFault::NotAFile:
        return QStringLiteral("It is not a file: a pipe, a device or a socket stands in its place.");
    case FileFault::TooLarge:
        return QStringLiteral("It is %1 MB, larger than any such file can be; KZM reads at most %2 MB of it.")
            .arg(megabytes(size), megabytes(maxBytes));
    case FileFault::Unreadable:
        return systemError.isEmpty() ? QStringLiteral("It cannot be read.") : systemError + QLatin1Char('.');
    }
    return {};
}

ReadOnlyFile::ReadOnlyFile(const QString &path) : m_file(path)
{
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would block until a writer came), and
    // looked at through the open file, so nothing can be swapped in between.
    const QByteArray native = QFile::encodeName(path);
    const int fd = path.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening a socket fails outright, and a folder or device may be refused too, so a failed open
    // is followed by a stat to tell these from a regular file the system would not give. errno is
    // copied first, because the later calls may overwrite it.
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        if (error == ENOENT || error == ENOTDIR || path.isEmpty())
            m_fault = FileFault::Missing;
        else if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
            m_fault = S_ISDIR(info.st_mode) ? FileFault::Folder : FileFault::NotAFile;
        else
            m_fault = FileFault::Unreadable;
        m_systemError = QString::fromLocal8Bit(std::strerror(error));
        return;
    }
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        m_fault = known && S_ISDIR(info.st_mode) ? FileFault::Folder : FileFault::NotAFile;
        ::close(fd);
        return;
    }
    // Not waiting mattered only for the open; the flag is taken off again so that reads behave as
    // ordinary ones.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // From here QFile owns the descriptor and closes it. When this open fails the descriptor is
    // still ours, hence the close below.
    m_open = m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle);
    if (!m_open) {
        ::close(fd);
        m_fault = FileFault::Unreadable;
        m_systemError = m_file.errorString();
        return;
    }
    m_size = qint64(info.st_size);
#else
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        m_fault = FileFault::Missing;
        return;
    }
    // A directory opens on some systems; it is nothing to read here.
    if (info.isDir() || !info.isFile()) {
        m_fault = info.isDir() ? FileFault::Folder : FileFault::NotAFile;
        return;
    }
    m_open = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!m_open) {
        m_fault = FileFault::Unreadable;
        m_systemError = m_file.errorString();
        return;
    }
    m_size = m_file.size();
#endif
}

qint64 ReadOnlyFile::readAt(qint64 offset, char *into, qint64 length)
{
    // An offset equal to the size is allowed and reads 0 bytes; only one beyond it is an error.
    if (!m_open || offset < 0 || length < 0 || offset > m_size)
        return -1;
    if (m_file.pos() != offset && !m_file.seek(offset))
        return -1;
    qint64 total = 0;
    // The system may give fewer bytes than asked for, so reading goes on until the length is
    // filled or the file ends. An error midway gives -1, even though part of the buffer has been
    // written.
    while (total < length) {
        const qint64 got = m_file.read(into + total, length - total);
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

QByteArray ReadOnlyFile::readAt(qint64 offset, qint64 length)
{
    if (!m_open || offset < 0 || length < 0 || offset > m_size)
        return {};
    // Never more than the file holds, whatever a hostile header asks for.
    const qint64 wanted = std::min(length, m_size - offset);
    // With a size of 100, an offset of 90 and a length of 4000, only 10 bytes are allocated.
    QByteArray bytes(qsizetype(wanted), Qt::Uninitialized);
    const qint64 got = readAt(offset, bytes.data(), wanted);
    if (got < 0)
        return {};
    // The file may have shrunk since it was opened; the uninitialized tail is cut off.
    bytes.truncate(qsizetype(got));
    return bytes;
}

namespace {

// A file of exactly maxBytes passes. The fault and its reason are set together here, and bytes
// stays empty for the caller to fill.
WholeFile openedFile(ReadOnlyFile &file, qint64 maxBytes)
{
    WholeFile out;
    out.fault = file.fault();
    if (file.isOpen() && file.size() > maxBytes)
        out.fault = FileFault::TooLarge;
    out.reason = fileFaultReason(out.fault, file.size(), maxBytes, file.systemError());
    return out;
}

} // namespace

WholeFile inspectRegularFile(const QString &path, qint64 maxBytes)
{
    ReadOnlyFile file(path);
    return openedFile(file, maxBytes);
}

WholeFile readRegularFile(const QString &path, qint64 maxBytes)
{
    ReadOnlyFile file(path);
    WholeFile out = openedFile(file, maxBytes);
    if (!out.ok())
        return out;
    // The size when opened: a file that grows meanwhile is read that far.
    out.bytes = QByteArray(qsizetype(file.size()), Qt::Uninitialized);
    const qint64 got = file.readAt(0, out.bytes.data(), file.size());
    if (got < 0) {
        out.bytes.clear();
        out.fault = FileFault::Unreadable;
        out.reason = fileFaultReason(out.fault);
        return out;
    }
    out.bytes.truncate(qsizetype(got));
    return out;
}

} // namespace kzm
