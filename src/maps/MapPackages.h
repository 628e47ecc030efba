#pragma once

#include "maps/BspEntities.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace kzm {

struct PlatformFlavour;

// The packages a game reads maps from besides its loose files: the game's own
// .pak and the zip files of today's engines (.pk3, and .pk2, .pkz and .zip,
// which they read the same way). Both are hostile input; a package that
// cannot be read is skipped, never an error.
enum class PackageKind : quint8 { Pak, Pk3 };

struct PackageFile
{
    QString name;
    PackageKind kind;
    friend bool operator==(const PackageFile &, const PackageFile &) = default;
};

// The packages among a game directory's file names that the game reads, in
// the order it searches them for a file (the first that holds it wins). As
// the game loads them: for each extension in the order pak, pk2, pk3, pkz,
// zip, first the numbered ones (pak0 to pak99), then every other one but
// those whose names start with "pak", by name (by bytes on POSIX, ignoring
// case on Windows); each package loaded is
// searched before those loaded earlier, so a higher pakN comes before a lower
// one. Names and extensions match as the game matches them on the platform
// (as spelled on POSIX, ignoring case on Windows).
std::vector<PackageFile> packagesTheGameReads(const QStringList &fileNames, const PlatformFlavour &flavour);

// The longest map name the game loads: its paths hold 63 characters, and
// "maps/" + name + ".bsp" must fit.
constexpr qsizetype LongestMapName = 54;

// Why the game's map command cannot load a map of this name, or nullopt when
// it can: a name longer than LongestMapName bytes (as the game holds it), or
// one the console cannot carry even quoted (consoleFit), or one the command
// reads as its own syntax: "+" (a map to go to next), "$" (a spawn point), a
// leading "*" (the end of a unit), or an end in ".cin", ".dm2" or ".pcx" (a
// cinematic, a demo, a picture).
std::optional<QString> whyTheGameCannotLoad(QStringView mapName, const PlatformFlavour &flavour);

// The name of the map an entry of a package holds: for "maps/<name>.bsp",
// matched ignoring ASCII case, with no further directory and a name that is
// not empty, the bytes of <name>; else an empty view.
QByteArrayView mapNameOfEntry(QByteArrayView entryName);

// One map inside a package.
struct PackagedMap
{
    QString name;         // as offered: the entry's name less "maps/" and ".bsp"
    int package = 0;      // index into MapPackageIndex::packages()
    QByteArray entryName; // the entry's bytes, to find it again in a zip
    qint64 offset = 0;    // a .pak's map: where its bytes lie in the package
    qint64 length = 0;
};

// The maps of the packages listed at start-up, each name once: where two
// packages hold the same name (ignoring case), the first listed is kept.
class MapPackageIndex final
{
public:
    struct Package
    {
        QString path;
        PackageKind kind;
        int place = 0; // which of the game's directories holds it (MapPlaces)
    };

    // Reads the package's directory and adds the maps it holds; false (and
    // nothing added) when it cannot be read as a package of its kind.
    // Packages are added in the order the game searches them. Entry names the
    // program cannot pass on, and maps the game cannot load by name, are left
    // out and noted in UnreadableNames.
    bool addPackage(const QString &path, PackageKind kind, const PlatformFlavour &flavour, int place = 0);

    const std::vector<Package> &packages() const { return m_packages; }
    // In the order they were found.
    const std::vector<PackagedMap> &maps() const { return m_maps; }
    // The map of that name ignoring case, or nullptr.
    const PackagedMap *find(const QString &name) const;

private:
    std::vector<Package> m_packages;
    std::vector<PackagedMap> m_maps;
    QHash<QString, qsizetype> m_byFoldedName;
};

// The directories the game searches for a map's file, in its order: the mod
// directory (when one is chosen, other than baseq2), then baseq2; each
// directory's packages before its loose files. Paths as the game opens them.
struct MapPlaces
{
    QStringList directories;
};

// The one file the game loads for a map: a loose maps/<name>.bsp, as
// spelled, or the map in a package (path is then the package's).
struct MapSource
{
    enum class Kind { Loose, Packaged };
    Kind kind = Kind::Loose;
    QString path;
    PackagedMap packaged; // when Packaged
    PackageKind packageKind = PackageKind::Pak;
};

// Which file the game loads for the map of that name, from the packages of
// the index (listed from those places in the game's order) and the loose
// files there now; nullopt when none, or for a name the game cannot load
// (whyTheGameCannotLoad). Looks at the disk: not on the GUI thread.
std::optional<MapSource> whichFileLoads(const MapPackageIndex &index, const MapPlaces &places,
                                        const QString &mapName, const PlatformFlavour &flavour);

// The title in a map file's entity lump: of a loose file, or of a map inside
// one of the index's packages. Reads the first 16 bytes and the entity lump
// only, where the format allows (a compressed zip entry is read through to the
// lump's end); nullopt when the file cannot be read or holds no title.
std::optional<bsp::MapTitle> readLooseMapTitle(const QString &path);
std::optional<bsp::MapTitle> readPackagedMapTitle(const MapPackageIndex &index, const PackagedMap &map);
// The title of the file the game loads.
std::optional<bsp::MapTitle> readMapTitle(const MapPackageIndex &index, const MapSource &source);

} // namespace kzm
