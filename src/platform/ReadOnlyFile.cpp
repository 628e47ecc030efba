#include "platform/ReadOnlyFile.h"

#include <QFileInfo>

namespace kzm {

ReadOnlyFile::ReadOnlyFile(const QString &path) : m_file(path)
{
    // Only a regular file: a directory opens on some systems, and a pipe or
    // a device would keep the open or the reads waiting for good.
    if (!QFileInfo(path).isFile())
        return;
    m_open = m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (m_open)
        m_size = m_file.size();
}

qint64 ReadOnlyFile::readAt(qint64 offset, char *into, qint64 length)
{
    if (!m_open || offset < 0 || length < 0 || offset > m_size)
        return -1;
    if (m_file.pos() != offset && !m_file.seek(offset))
        return -1;
    qint64 total = 0;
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
    QByteArray bytes(qsizetype(wanted), Qt::Uninitialized);
    const qint64 got = readAt(offset, bytes.data(), wanted);
    if (got < 0)
        return {};
    bytes.truncate(qsizetype(got));
    return bytes;
}

} // namespace kzm
