#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace kzm::pak {

// The game's own package format: a 12-byte header ("PACK", then the
// directory's offset and length, little-endian 32-bit), and a directory of
// 64-byte entries (a 56-byte name padded with NULs, the file's offset and
// length). The bytes are hostile: any sequence is read without reading out of
// bounds or allocating more than the file holds.
constexpr qsizetype HeaderSize = 12;
constexpr qsizetype EntrySize = 64;
constexpr qsizetype NameSize = 56;
// A directory longer than this is taken as broken: a million files, far
// beyond any package the game reads.
constexpr qint64 MaxDirectoryLength = EntrySize * (qint64(1) << 20);

struct Span
{
    qint64 offset = 0;
    qint64 length = 0;
};

// Where the directory lies, from the header of a file of fileSize bytes;
// nullopt when the header is not a package's or the directory lies outside
// the file (or is longer than MaxDirectoryLength).
std::optional<Span> parseHeader(QByteArrayView header, qint64 fileSize);

struct Entry
{
    QByteArray name; // the bytes before the first NUL, at most 55
    Span data;
};

// The entries of a directory read from a file of fileSize bytes, in
// directory order. A trailing part shorter than an entry is not one; an
// entry whose data lie outside the file, or whose name is empty, is left out.
std::vector<Entry> parseDirectory(QByteArrayView directory, qint64 fileSize);

} // namespace kzm::pak
