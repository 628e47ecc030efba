#pragma once

#include "maps/BspEntities.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace kzm {

// The packages a game reads maps from besides its loose files: the game's own
// .pak and the zip files of today's engines, .pk3. Both are hostile input; a
// package that cannot be read is skipped, never an error.
enum class PackageKind : quint8 { Pak, Pk3 };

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
    };

    // Reads the package's directory and adds the maps it holds; false (and
    // nothing added) when it cannot be read as a package of its kind.
    // Entry names the program cannot pass on are left out and noted in
    // UnreadableNames.
    bool addPackage(const QString &path, PackageKind kind);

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

// The title in a map file's entity lump: of a loose file, or of a map inside
// one of the index's packages. Reads the first 16 bytes and the entity lump
// only, where the format allows (a compressed zip entry is read through to the
// lump's end); nullopt when the file cannot be read or holds no title.
std::optional<bsp::MapTitle> readLooseMapTitle(const QString &path);
std::optional<bsp::MapTitle> readPackagedMapTitle(const MapPackageIndex &index, const PackagedMap &map);

} // namespace kzm
