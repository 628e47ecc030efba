#pragma once

// Reading a zip package (.pk3). The reader is a module of its own, loaded the
// first time a package is opened: the zip library it stands on brings a
// cryptography library with it, whose loading every start would pay though
// most installs hold no .pk3 at all.

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace kzm {

// One entry of a package, opened for reading from its start on.
class ZipEntry
{
public:
    virtual ~ZipEntry() = default;
    // The entry's size when unpacked.
    virtual qint64 size() const = 0;
    // Up to length bytes at offset, at or after where the last read ended:
    // seeking where the entry is stored, reading through where it is
    // compressed. Fewer bytes at the entry's end; nullopt on an error, or
    // for an offset before the last read's end or unreasonably far past it.
    virtual std::optional<QByteArray> readAt(qint64 offset, qint64 length) = 0;
};

// What the package's central directory says of an entry, before any of it is
// read: enough to refuse an archive before a byte of it is written.
struct ZipEntryInfo
{
    QByteArray name;      // as stored
    qint64 size = -1;     // unpacked, as claimed; -1 when not given
    bool encrypted = false;
    bool link = false;    // a symbolic link made on a POSIX system
    bool directory = false;
};

class ZipPackage
{
public:
    virtual ~ZipPackage() = default;
    // The entries' names as stored, in the package's order.
    virtual std::vector<QByteArray> entryNames() const = 0;
    // The same entries, with what their directory says of them.
    virtual std::vector<ZipEntryInfo> entryInfos() const = 0;
    // The entry of that name as stored, or null when there is none or it
    // cannot be opened. The entry reads through the package: it must not
    // outlive it.
    virtual std::unique_ptr<ZipEntry> openEntry(const QByteArray &name) = 0;
};

// The package read only; null when the file is no zip that can be read, or
// the reader module is missing from the install (said once on the log).
std::unique_ptr<ZipPackage> openZipPackage(const QString &path);

// The module's one entry point, looked up by this name.
inline constexpr char ZipModuleEntryPoint[] = "kzmOpenZipPackage";
using ZipModuleOpen = ZipPackage *(*)(const QString &path);

} // namespace kzm
