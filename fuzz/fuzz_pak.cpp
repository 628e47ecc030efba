// Feeds arbitrary bytes to the .pak directory reader, as a whole package
// file. Whatever the bytes, every entry read lies inside the file, has a name
// of 1 to 55 bytes without a NUL (one filling all 56 has no end, and is no
// entry), and there are no more entries than the directory has room for; a
// map's name taken from an entry is a part of it, and one the game is said to
// load is short enough and holds none of the map command's syntax.
#include "maps/MapPackages.h"
#include "maps/PakDirectory.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "pak invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 fileSize = file.size();
    const auto directory =
        pak::parseHeader(file.first(std::min<qsizetype>(file.size(), pak::HeaderSize)), fileSize);
    // Without a header's worth of bytes, the directory is read from the whole
    // input too, so the entry reader sees every byte sequence.
    const QByteArrayView listed =
        directory ? file.sliced(qsizetype(directory->offset), qsizetype(directory->length)) : file;
    if (directory &&
        (directory->offset < 0 || directory->length < 0 || directory->offset + directory->length > fileSize ||
         directory->length > pak::MaxDirectoryLength))
        fail("the directory lies outside the file");
    const std::vector<pak::Entry> entries = pak::parseDirectory(listed, fileSize);
    if (qsizetype(entries.size()) > listed.size() / pak::EntrySize)
        fail("more entries than the directory holds");
    for (const pak::Entry &entry : entries) {
        if (entry.name.isEmpty() || entry.name.size() >= pak::NameSize || entry.name.contains('\0'))
            fail("an entry's name is not 1 to 55 bytes without a NUL");
        if (entry.data.offset < 0 || entry.data.length < 0 ||
            entry.data.offset + entry.data.length > fileSize)
            fail("an entry's data lie outside the file");
        const QByteArrayView map = mapNameOfEntry(entry.name);
        if (!map.isEmpty()) {
            if (map.data() != entry.name.constData() + 5 || map.size() != entry.name.size() - 9 ||
                map.contains('/'))
                fail("a map name is not the entry's name less maps/ and .bsp");
            const auto name = decodeStoredName(map);
            if (name && name->isEmpty())
                fail("a map name decoded to nothing");
            if (name && !whyTheGameCannotLoad(*name, PlatformFlavour::host()) &&
                (map.size() > LongestMapName || name->contains(u'+') || name->contains(u'$') ||
                 name->startsWith(u'*')))
                fail("a map name the game cannot load is taken as one it loads");
        }
    }
    return 0;
}
