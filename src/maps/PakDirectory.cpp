#include "maps/PakDirectory.h"

#include <QtEndian>

#include <cstring>

namespace kzm::pak {

namespace {
bool inside(qint64 offset, qint64 length, qint64 fileSize)
{
    return offset >= 0 && length >= 0 && offset <= fileSize && length <= fileSize - offset;
}
} // namespace

std::optional<Span> parseHeader(QByteArrayView header, qint64 fileSize)
{
    if (header.size() < HeaderSize || std::memcmp(header.data(), "PACK", 4) != 0)
        return std::nullopt;
    const Span directory{qFromLittleEndian<qint32>(header.data() + 4),
                         qFromLittleEndian<qint32>(header.data() + 8)};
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
        const Span data{qFromLittleEndian<qint32>(at + NameSize),
                        qFromLittleEndian<qint32>(at + NameSize + 4)};
        if (nameLength == 0 || !inside(data.offset, data.length, fileSize))
            continue;
        entries.push_back(Entry{QByteArray(at, nameLength), data});
    }
    return entries;
}

} // namespace kzm::pak
