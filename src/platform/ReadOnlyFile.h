#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kzm {

// A file read at any offset, for the formats that are read in pieces (a
// package's directory, a map's header and entity lump): only the bytes asked
// for are read, never the whole file. Reads go straight to the system, with
// no buffer of the file's own.
class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const QString &path);

    // False when the path names nothing that can be read as a file (missing,
    // not a regular file, no permission).
    bool isOpen() const { return m_open; }
    // The size when it was opened; 0 when not open.
    qint64 size() const { return m_size; }

    // Up to length bytes from offset into the buffer: the count read, fewer at
    // the end of the file, -1 on an error or an offset outside the file.
    qint64 readAt(qint64 offset, char *into, qint64 length);
    // The same as bytes; empty on an error.
    QByteArray readAt(qint64 offset, qint64 length);

private:
    QFile m_file;
    bool m_open = false;
    qint64 m_size = 0;
};

} // namespace kzm
