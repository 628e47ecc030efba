/*
 * Builds an index of the maps held in .pak and zip packages, and reads the title out of a map
 * file. addPackage gathers the entries that mapNameOfEntry accepts, then merges them into a list
 * of maps and a hash from case-folded name to list position, which find consults. A map found
 * there remembers its package by index, and readPackagedMapTitle uses that index to open the
 * package again. No package stays open between calls, so a title is read from the file as it is at
 * that moment.
 */
#include "maps/MapPackages.h"

#include "maps/PakDirectory.h"
#include "maps/ZipPackage.h"
#include "platform/FileSystem.h"
#include "platform/ReadOnlyFile.h"
#include "platform/UnreadableNames.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kzm {

namespace {

// Folds only the first argument, so the second must already be lower case. Both must hold at least
// n bytes.
bool equalsIgnoringAsciiCase(const char *a, const char *lowerB, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lowerB[i])
            return false;
    }
    return true;
}

} // namespace

QByteArrayView mapNameOfEntry(QByteArrayView entryName)
{
    constexpr qsizetype prefix = 5; // "maps/"
    constexpr qsizetype suffix = 4; // ".bsp"
    const qsizetype n = entryName.size();
    // "maps/.bsp" is 9 bytes and names no map, while "maps/a.bsp" is 10 and gives "a". The check
    // also keeps the two comparisons below inside the entry's bytes.
    if (n <= prefix + suffix)
        return {};
    const char *p = entryName.data();
    if (!equalsIgnoringAsciiCase(p, "maps/", prefix) ||
        !equalsIgnoringAsciiCase(p + n - suffix, ".bsp", suffix))
        return {};
    // A view into the caller's bytes, not a copy: it is valid only as long as entryName's data.
    const QByteArrayView name = entryName.sliced(prefix, n - prefix - suffix);
    if (std::memchr(name.data(), '/', size_t(name.size())))
        return {};
    return name;
}

bool MapPackageIndex::addPackage(const QString &path, PackageKind kind)
{
    struct Found
    {
        QByteArray entryName;
        qint64 offset = 0;
        qint64 length = 0;
    };
    // Entries are gathered here first and the members are changed only after the last failure
    // return, so a rejected package leaves the index as it was.
    std::vector<Found> found;
    if (kind == PackageKind::Pak) {
        ReadOnlyFile file(path);
        const auto directory = pak::parseHeader(file.readAt(0, pak::HeaderSize), file.size());
        if (!directory)
            return false;
        const QByteArray bytes = file.readAt(directory->offset, directory->length);
        // A short read rejects the package, so a partly read directory is not indexed.
        if (bytes.size() != directory->length)
            return false;
        for (pak::Entry &entry : pak::parseDirectory(bytes, file.size()))
            if (!mapNameOfEntry(entry.name).isEmpty())
                found.push_back(Found{std::move(entry.name), entry.data.offset, entry.data.length});
    } else {
        const std::unique_ptr<ZipPackage> archive = openZipPackage(path);
        if (!archive)
            return false;
        for (QByteArray &name : archive->entryNames())
            if (!mapNameOfEntry(name).isEmpty())
                found.push_back(Found{std::move(name)});
    }

    // Taken before the push, so it is the position the new package is about to get. A readable
    // package is recorded even when it holds no maps.
    const int package = int(m_packages.size());
    m_packages.push_back(Package{path, kind});
    const QString mapsDirectory = path + QStringLiteral("/maps");
    for (Found &f : found) {
        const QByteArrayView raw = mapNameOfEntry(f.entryName);
        const std::optional<QString> name = decodeStoredName(raw);
        if (!name) {
            // Passed on, it would name another map: left out, and the user is told.
            UnreadableNames::instance().note(mapsDirectory, f.entryName.sliced(5));
            continue;
        }
        const QString folded = name->toCaseFolded();
        // Covers repeats within one package as well as between packages: after "Q2DM1", a later
        // "q2dm1" is dropped.
        if (m_byFoldedName.contains(folded))
            continue;
        m_byFoldedName.insert(folded, qsizetype(m_maps.size()));
        // The entry name is moved last because raw is a view into it and was needed for decoding
        // above.
        m_maps.push_back(PackagedMap{*name, package, std::move(f.entryName), f.offset, f.length});
    }
    return true;
}

// The pointer leads into the m_maps vector, so a later addPackage can invalidate it.
const PackagedMap *MapPackageIndex::find(const QString &name) const
{
    const auto it = m_byFoldedName.constFind(name.toCaseFolded());
    return it == m_byFoldedName.cend() ? nullptr : &m_maps[size_t(*it)];
}

std::optional<bsp::MapTitle> readLooseMapTitle(const QString &path)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    const auto lump = bsp::entityLump(file.readAt(0, bsp::PrefixSize), file.size());
    if (!lump)
        return std::nullopt;
    return bsp::titleFromEntities(file.readAt(lump->offset, std::min(lump->length, bsp::MaxEntityRead)));
}

std::optional<bsp::MapTitle> readPackagedMapTitle(const MapPackageIndex &index, const PackagedMap &map)
{
    if (map.package < 0 || size_t(map.package) >= index.packages().size())
        return std::nullopt;
    const MapPackageIndex::Package &package = index.packages()[size_t(map.package)];
    if (package.kind == PackageKind::Pak) {
        ReadOnlyFile file(package.path);
        // The lump's offset counts from the start of the map, not of the package. For a map at
        // 1000 with its lump at 200, the text is read at 1200.
        const auto lump = bsp::entityLump(file.readAt(map.offset, bsp::PrefixSize), map.length);
        if (!lump)
            return std::nullopt;
        return bsp::titleFromEntities(
            file.readAt(map.offset + lump->offset, std::min(lump->length, bsp::MaxEntityRead)));
    }
    const std::unique_ptr<ZipPackage> archive = openZipPackage(package.path);
    if (!archive)
        return std::nullopt;
    // Found again by name: the package may have been replaced since it was listed.
    const std::unique_ptr<ZipEntry> entry = archive->openEntry(map.entryName);
    if (!entry)
        return std::nullopt;
    const auto prefix = entry->readAt(0, bsp::PrefixSize);
    if (!prefix)
        return std::nullopt;
    // Checked against the size of the entry just opened, since map.length is 0 for a zip.
    const auto lump = bsp::entityLump(*prefix, entry->size());
    if (!lump)
        return std::nullopt;
    const auto text = entry->readAt(lump->offset, std::min(lump->length, bsp::MaxEntityRead));
    if (!text)
        return std::nullopt;
    return bsp::titleFromEntities(*text);
}

} // namespace kzm
