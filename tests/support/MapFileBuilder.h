#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <random>

namespace kzm::test {

// The bytes of a Quake II map file: "IBSP", version 38, the 19 lumps of the
// header, then padding bytes standing for the other lumps (the tools write
// the entity lump near the end), then the entity text with its NUL.
QByteArray BspBytes(const QByteArray &entityText, int otherLumpBytes = 256, qint32 version = 38);
// A world entity whose message is the bytes given, then a second entity.
QByteArray BspWithMessage(const QByteArray &message, int otherLumpBytes = 256);

// A map of realistic size: otherLumpBytes of lumps half compressible, as map
// data is, then the entity lump near the end, as the tools write it.
QByteArray BigBspWithMessage(const QByteArray &message, int otherLumpBytes, std::mt19937 &random);

// Files of a package: entry name and bytes, in directory order.
using PackageFiles = QList<QPair<QByteArray, QByteArray>>;

// A .pak: the header, the files' bytes, then the directory.
QByteArray PakBytes(const PackageFiles &files);
// A .pk3 written with libzip, each file stored or deflated; false on failure.
enum class ZipCompression { Stored, Deflated };
bool WritePk3(const QString &path, const PackageFiles &files, ZipCompression compression);

// A zip whose entries may be encrypted (AES, with a password nobody is told)
// or stored as symbolic links made on a POSIX system; false on failure, or
// where this libzip cannot encrypt.
struct ZipFileEntry
{
    QByteArray name;
    QByteArray bytes;
    bool encrypted = false;
    bool link = false;
};
bool WriteZip(const QString &path, const QList<ZipFileEntry> &entries);

} // namespace kzm::test
