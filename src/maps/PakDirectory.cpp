#include "maps/PakDirectory.h"

#include <cstring>

namespace kzm::pak {

namespace {
// A little-endian signed 32-bit number, as the game reads it.
qint64 readInt32(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    const quint32 u = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    // The cast through qint32 keeps the sign: four 0xFF bytes become -1, which inside() rejects.
    return qint64(qint32(u));
}

bool inside(qint64 offset, qint64 length, qint64 fileSize)
{
    // Subtracting avoids a sum that could overflow. With size 100, offset 90 and length 20, 20
    // exceeds 10 and fails.
    return offset >= 0 && length >= 0 && offset <= fileSize && length <= fileSize - offset;
}
} // namespace

std::optional<Span> parseHeader(QByteArrayView header, qint64 fileSize)
{
    if (header.size() < HeaderSize || std::memcmp(header.data(), "PACK", 4) != 0)
        return std::nullopt;
    const Span directory{readInt32(header.data() + 4), readInt32(header.data() + 8)};
    if (!inside(directory.offset, directory.length, fileSize) || directory.length > MaxDirectoryLength)
        return std::nullopt;
    return directory;
}

std::vector<Entry> parseDirectory(QByteArrayView directory, qint64 fileSize)
{
    std::vector<Entry> entries;
    const qsizetype count = directory.size() / EntrySize;
    entries.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i) {
        const char *at = directory.data() + i * EntrySize;
        // A name filling all 56 bytes has no end: the game keeps it cut short,
        // so no file of that name is ever found in the package.
        const void *nul = std::memchr(at, '\0', NameSize);
        if (!nul)
            continue;
        const qsizetype nameLength = static_cast<const char *>(nul) - at;
        const Span data{readInt32(at + NameSize), readInt32(at + NameSize + 4)};
        if (nameLength == 0 || !inside(data.offset, data.length, fileSize))
            continue;
        entries.push_back(Entry{QByteArray(at, nameLength), data});
    }
    return entries;
}

} // namespace kzm::pak
