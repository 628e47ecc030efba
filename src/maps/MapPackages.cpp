/*
 * Finds the file a map name leads to and reads the map's title from it. packagesTheGameReads puts
 * a directory's packages in search order, addPackage lists the maps inside each, and
 * whichFileLoads weighs that index against loose files, one directory at a time. The MapSource it
 * returns goes to readMapTitle, which opens the package or file again. Packages must be added in
 * search order, because the index keeps the first holder of a name and ignores later ones.
 */
#include "maps/MapPackages.h"

#include "game/ConsoleText.h"
#include "maps/PakDirectory.h"
#include "maps/ZipPackage.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TextCodec.h"
#include "platform/UnreadableNames.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kzm {

namespace {

// Folds a but not lowerB, so lowerB must be given in lower case, and both must hold at least n
// bytes. Bytes outside A to Z, such as those of UTF-8, have to match exactly, whatever the locale.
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
    // "maps/.bsp" is 9 bytes with an empty name, so 10 is the least that can pass. This also keeps
    // both comparisons below inside the view.
    if (n <= prefix + suffix)
        return {};
    const char *p = entryName.data();
    if (!equalsIgnoringAsciiCase(p, "maps/", prefix) ||
        !equalsIgnoringAsciiCase(p + n - suffix, ".bsp", suffix))
        return {};
    // A view into entryName's own bytes, valid no longer than they are. "maps/q2dm1.bsp" has 14
    // bytes: 14 - 5 - 4 leaves the 5 bytes "q2dm1".
    const QByteArrayView name = entryName.sliced(prefix, n - prefix - suffix);
    if (std::memchr(name.data(), '/', size_t(name.size())))
        return {};
    return name;
}

namespace {

struct PackageExtension
{
    QLatin1StringView suffix; // with its dot
    PackageKind kind;
};

// In the order the game loads them.
constexpr PackageExtension kPackageExtensions[] = {
    {QLatin1StringView(".pak"), PackageKind::Pak}, {QLatin1StringView(".pk2"), PackageKind::Pk3},
    {QLatin1StringView(".pk3"), PackageKind::Pk3}, {QLatin1StringView(".pkz"), PackageKind::Pk3},
    {QLatin1StringView(".zip"), PackageKind::Pk3},
};
constexpr int kNumberedPackages = 100; // pak0 to pak99

// The number of "pak<N><suffix>", or -1 for any other name.
int packageNumber(QStringView name, QLatin1StringView suffix, Qt::CaseSensitivity cs)
{
    if (!name.startsWith(QLatin1StringView("pak"), cs) || !name.endsWith(suffix, cs))
        return -1;
    // The length cannot be negative: the suffix starts with a dot, so it cannot overlap "pak", and
    // a name that passed both tests has room for the two. "pak.pak" gives an empty view.
    const QStringView digits = name.sliced(3, name.size() - 3 - suffix.size());
    // Two digits at most keep the result within 0 to 99, the range of the caller's array. A
    // leading zero is refused, as "pak07.pak" is not the name "pak7.pak"; a lone "0" is fine.
    if (digits.isEmpty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == u'0'))
        return -1;
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

} // namespace

std::vector<PackageFile> packagesTheGameReads(const QStringList &fileNames, const PlatformFlavour &flavour)
{
    const Qt::CaseSensitivity cs = flavour.gameNameCase();
    std::vector<PackageFile> loaded;
    for (const PackageExtension &ext : kPackageExtensions) {
        // The game opens "pak<N>.<ext>" by that name.
        std::vector<const QString *> numbered(kNumberedPackages, nullptr);
        for (const QString &name : fileNames) {
            const int n = packageNumber(name, ext.suffix, cs);
            // Where case is ignored, "PAK0.PAK" and "pak0.pak" share number 0. The lesser string
            // is kept, here the one in capitals, so the result does not depend on the order of
            // fileNames.
            if (n >= 0 && (!numbered[size_t(n)] || name < *numbered[size_t(n)]))
                numbered[size_t(n)] = &name;
        }
        for (const QString *name : numbered)
            if (name)
                loaded.push_back(PackageFile{*name, ext.kind});
    }
    // A second pass over the extensions, so the numbered packages of every extension load before
    // the first of the others. With pak0.pak, pak1.pak, pak0.pk3 and a.zip, that is the load
    // order, and the search order after the reversal is a.zip, pak0.pk3, pak1.pak, pak0.pak.
    for (const PackageExtension &ext : kPackageExtensions) {
        QStringList others;
        // A name such as "pakextra.pk3" fits neither pass and is left out. The size test drops a
        // file called just ".pak".
        for (const QString &name : fileNames)
            if (name.size() > ext.suffix.size() && name.endsWith(ext.suffix, cs) &&
                !name.startsWith(QLatin1StringView("pak"), cs))
                others.append(name);
        others.sort(cs);
        for (const QString &name : others)
            loaded.push_back(PackageFile{name, ext.kind});
    }
    // Each package loaded is searched before the ones loaded before it.
    std::reverse(loaded.begin(), loaded.end());
    return loaded;
}

namespace {

// The name's length as the game holds it: in UTF-8 on POSIX, in the ANSI code
// page on Windows. Counted without a copy for the usual ASCII name.
qsizetype mapNameBytes(QStringView name, const PlatformFlavour &flavour)
{
    qsizetype utf8 = 0;
    bool ascii = true;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0x80) {
            ++utf8;
            continue;
        }
        ascii = false;
        if (c < 0x800) {
            utf8 += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < name.size() &&
                   QChar::isLowSurrogate(name[i + 1].unicode())) {
            // A surrogate pair is one character of four bytes; its second half is skipped so that
            // it is not counted again.
            utf8 += 4;
            ++i;
        } else {
            // The rest from 0x800 up take three bytes, and an unpaired surrogate is counted the
            // same way.
            utf8 += 3;
        }
    }
    // ASCII takes one byte a character in either encoding, so the conversion is made for other
    // names on Windows alone. Thirty Cyrillic letters are 60 bytes in UTF-8, too long for the
    // game, but 30 in a single-byte code page.
    if (ascii || !flavour.isWindows())
        return utf8;
    return encodeText(name, TextEncoding::CodePage).size();
}

} // namespace

namespace {

// The usual name, looked at once: short enough, printable ASCII, and none of
// the characters the checks below look for. It needs only the end's check.
bool plainShortName(QStringView name)
{
    // Counts UTF-16 units, which equal bytes once the loop below has found nothing but ASCII.
    if (name.size() > LongestMapName)
        return false;
    for (QChar ch : name) {
        const char16_t c = ch.unicode();
        // Failing here refuses nothing, it just leads to the full checks: a "*" in the middle of a
        // name stops here, while the check below minds it at the start alone.
        if (c <= u' ' || c >= 0x7f || c == u'"' || c == u'+' || c == u'$' || c == u'*')
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> whyTheGameCannotLoad(QStringView mapName, const PlatformFlavour &flavour)
{
    if (!plainShortName(mapName)) {
        // The checks run in turn and the first that applies gives the reason, so a name that is
        // both too long and holds a "+" is reported as too long.
        if (mapNameBytes(mapName, flavour) > LongestMapName)
            return QStringLiteral("longer than the %1 characters the game loads").arg(LongestMapName);
        if (consoleFit(mapName) == ConsoleFit::Never)
            return consoleCannotTake();
        if (mapName.contains(u'+'))
            return QStringLiteral("the game reads \"+\" as the map to go to next");
        if (mapName.contains(u'$'))
            return QStringLiteral("the game reads \"$\" as a spawn point");
        if (mapName.startsWith(u'*'))
            return QStringLiteral("the game reads a leading \"*\" as the end of a unit");
    }
    // Each of these ends in a dot and three letters.
    if (mapName.size() < 4 || mapName[mapName.size() - 4] != u'.')
        return std::nullopt;
    // Compared as spelled: "shot.pcx" is refused and "shot.PCX" is not. Plain short names come
    // through here too, since plainShortName does not look at the end.
    for (const char *special : {".cin", ".dm2", ".pcx"})
        if (mapName.endsWith(QLatin1StringView(special)))
            return QStringLiteral("the game plays a name ending in \"%1\" instead")
                .arg(QLatin1StringView(special));
    return std::nullopt;
}

bool MapPackageIndex::addPackage(const QString &path, PackageKind kind, const PlatformFlavour &flavour,
                                 int place)
{
    struct Found
    {
        QByteArray entryName;
        qint64 offset = 0;
        qint64 length = 0;
    };
    // Entries are gathered here before the index is touched, so each early return leaves it as it
    // was.
    std::vector<Found> found;
    if (kind == PackageKind::Pak) {
        ReadOnlyFile file(path);
        const auto directory = pak::parseHeader(file.readAt(0, pak::HeaderSize), file.size());
        if (!directory)
            return false;
        const QByteArray bytes = file.readAt(directory->offset, directory->length);
        // A directory cut short is refused whole rather than listed in part.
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

    // Taken before the push, so it is the new package's own index. Maps hold this number rather
    // than a pointer, which growth of the vector would break. A package without maps takes a
    // number too.
    const int package = int(m_packages.size());
    m_packages.push_back(Package{path, kind, place});
    const QString mapsDirectory = path + QStringLiteral("/maps");
    for (Found &f : found) {
        // Points into f.entryName, which must stay in place until raw has been decoded; it is
        // moved out at the end of the loop.
        const QByteArrayView raw = mapNameOfEntry(f.entryName);
        const std::optional<QString> name = decodeStoredName(raw);
        if (!name) {
            // Passed on, it would name another map: left out, and the user is told.
            UnreadableNames::instance().note(mapsDirectory, f.entryName.sliced(5));
            continue;
        }
        if (const std::optional<QString> why = whyTheGameCannotLoad(*name, flavour)) {
            UnreadableNames::instance().note(mapsDirectory, f.entryName.sliced(5), *why);
            continue;
        }
        const QString folded = name->toCaseFolded();
        if (m_byFoldedName.contains(folded))
            continue;
        // The value is the position the map is about to take, so this must come before the
        // push_back.
        m_byFoldedName.insert(folded, qsizetype(m_maps.size()));
        m_maps.push_back(PackagedMap{*name, package, std::move(f.entryName), f.offset, f.length});
    }
    return true;
}

const PackagedMap *MapPackageIndex::find(const QString &name) const
{
    // Folds the name as addPackage folds its keys; the two must stay alike. The pointer returned
    // leads into m_maps, so a later addPackage may leave it dangling.
    const auto it = m_byFoldedName.constFind(name.toCaseFolded());
    return it == m_byFoldedName.cend() ? nullptr : &m_maps[size_t(*it)];
}

std::optional<MapSource> whichFileLoads(const MapPackageIndex &index, const MapPlaces &places,
                                        const QString &mapName, const PlatformFlavour &flavour)
{
    if (whyTheGameCannotLoad(mapName, flavour))
        return std::nullopt;
    const PackagedMap *packaged = index.find(mapName);
    // -1 equals no place, so without a packaged map the loop looks at loose files alone.
    const int packagedPlace = packaged ? index.packages()[size_t(packaged->package)].place : -1;
    // With a mod directory as place 0 and baseq2 as place 1, a map in a baseq2 package loses to a
    // loose file in the mod directory, but wins over a loose one in baseq2.
    for (int place = 0; place < int(places.directories.size()); ++place) {
        // The index holds the first package in the game's order that has the
        // map: one of this place's comes before its loose files.
        if (packaged && packagedPlace == place) {
            const MapPackageIndex::Package &package = index.packages()[size_t(packaged->package)];
            return MapSource{MapSource::Kind::Packaged, package.path, *packaged, package.kind};
        }
        const QString loose = flavour.join(
            {places.directories[place], QStringLiteral("maps"), mapName + QStringLiteral(".bsp")});
        // A loose file that cannot be opened is passed over, and the search goes on to the next
        // directory.
        if (ReadOnlyFile(loose).isOpen())
            return MapSource{MapSource::Kind::Loose, loose, {}, PackageKind::Pak};
    }
    return std::nullopt;
}

std::optional<bsp::MapTitle> readMapTitle(const MapPackageIndex &index, const MapSource &source)
{
    if (source.kind == MapSource::Kind::Loose)
        return readLooseMapTitle(source.path);
    // The packaged map names its package by number, so index must be the one whichFileLoads was
    // given.
    return readPackagedMapTitle(index, source.packaged);
}

std::optional<bsp::MapTitle> readLooseMapTitle(const QString &path)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    const auto lump = bsp::entityLump(file.readAt(0, bsp::PrefixSize), file.size());
    if (!lump)
        return std::nullopt;
    // Entity text beyond MaxEntityRead is not read, so a title further in is not found.
    return bsp::titleFromEntities(file.readAt(lump->offset, std::min(lump->length, bsp::MaxEntityRead)));
}

std::optional<bsp::MapTitle> readPackagedMapTitle(const MapPackageIndex &index, const PackagedMap &map)
{
    // A number from another index may lie outside this one, and even the default 0 does when the
    // index is empty.
    if (map.package < 0 || size_t(map.package) >= index.packages().size())
        return std::nullopt;
    const MapPackageIndex::Package &package = index.packages()[size_t(map.package)];
    if (package.kind == PackageKind::Pak) {
        ReadOnlyFile file(package.path);
        const auto lump = bsp::entityLump(file.readAt(map.offset, bsp::PrefixSize), map.length);
        if (!lump)
            return std::nullopt;
        // The lump's offset counts from the start of the map, not of the package: a map at 1000
        // with its entities at 160 is read at 1160.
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
    const auto lump = bsp::entityLump(*prefix, entry->size());
    if (!lump)
        return std::nullopt;
    // Offsets count within the entry here, so nothing is added. The prefix is read first and the
    // lump after it, which suits an entry that has to be unpacked from its start.
    const auto text = entry->readAt(lump->offset, std::min(lump->length, bsp::MaxEntityRead));
    if (!text)
        return std::nullopt;
    return bsp::titleFromEntities(*text);
}

} // namespace kzm
