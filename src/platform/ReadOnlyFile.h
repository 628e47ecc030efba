#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kzm {

// Why a file was not opened or not read whole.
enum class FileFault : quint8 {
    None,
    Missing,
    Folder,     // a folder stands where the file is expected
    NotAFile,   // a pipe, a device or a socket: never opened to wait on
    TooLarge,   // larger than any real file of its kind
    Unreadable, // the system refused it (no permission, a read error)
};

// The reason of a fault as a sentence for a message ("It is a folder, not a
// file."); empty for None.
QString fileFaultReason(FileFault fault, qint64 size = 0, qint64 maxBytes = 0,
                        const QString &systemError = {});

// A file read at any offset, for the formats that are read in pieces (a
// package's directory, a map's header and entity lump): only the bytes asked
// for are read, never the whole file. Reads go straight to the system, with
// no buffer of the file's own. Only a regular file is opened: a pipe or a
// device in its place is never waited on.
class ReadOnlyFile final
{
public:
    explicit ReadOnlyFile(const QString &path);

    // False when the path names nothing that can be read as a file (missing,
    // a directory, a pipe or a device, no permission).
    bool isOpen() const { return m_open; }
    // Why it is not open; None when it is.
    FileFault fault() const { return m_fault; }
    // What the system said when it refused the file.
    const QString &systemError() const { return m_systemError; }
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
    FileFault m_fault = FileFault::None;
    QString m_systemError;
    qint64 m_size = 0;
};

// No text file of the game's or the program's (bots.cfg, kzm.ini, a set,
// MAPS.TXT) comes near this: the largest tables they hold fill well under a
// megabyte.
inline constexpr qint64 MaxTextFileBytes = qint64(64) << 20;

// A whole text file, read only when it is a regular file of at most maxBytes.
struct WholeFile
{
    QByteArray bytes;
    FileFault fault = FileFault::None;
    QString reason; // fileFaultReason of the fault
    bool ok() const { return fault == FileFault::None; }
};
WholeFile readRegularFile(const QString &path, qint64 maxBytes = MaxTextFileBytes);

// What readRegularFile would refuse, found without reading the file.
WholeFile inspectRegularFile(const QString &path, qint64 maxBytes = MaxTextFileBytes);

} // namespace kzm
