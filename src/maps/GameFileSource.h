#pragma once

#include "maps/MapPlan.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace kzm {

class MapPackageIndex;
struct MapPlaces;
struct MapSource;
struct PlatformFlavour;

// Where one file of the game lies: loose on disk, or an entry of a package.
struct GameFileSource
{
    enum class Kind { Loose, Pak, Zip };
    Kind kind = Kind::Loose;
    QString path;      // the file, or the package holding it
    QByteArray entry;  // the entry's name in a package
    qint64 offset = 0; // a .pak entry's bytes
    qint64 length = 0; // the file's or the entry's size
    // Of the file on disk (the package for an entry): what the picture cache
    // is keyed by, so a changed file is drawn again.
    qint64 diskSize = 0;
    QDateTime modified;

    // One line naming the copy and its state, for a cache key.
    QString identity() const;
};

// The bytes of a file of the game, at most maxBytes of them (nullopt when it
// is larger, cannot be read, or is no longer what was listed).
std::optional<QByteArray> readGameFile(const GameFileSource &source, qint64 maxBytes);

// The plan of a map file, its lumps read where they lie: only the geometry
// and the entity text, never the rest.
std::optional<bsp::MapPlan> readMapPlanOf(const GameFileSource &source, QString *error = nullptr);

// The places the game looks for a file, in its order: the directories it
// searches (the mod directory before baseq2), and in each directory the
// packages it reads, in its order, before its loose files. The packages'
// entries of the folders asked for are read once, when the search path is made.
class GameSearchPath final
{
public:
    // folders: the folders of the packages' entries to keep ("levelshots").
    GameSearchPath(const MapPlaces &places, const PlatformFlavour &flavour, const QStringList &folders);

    // For each of the names in order, each place in order: every copy found,
    // the one the game reads first at the front. An engine asks for a
    // picture's names one by one, each through the whole search path. Names are relative paths
    // with "/" ("levelshots/q2dm1.png").
    std::vector<GameFileSource> findAll(const QStringList &names) const;

private:
    struct Place
    {
        QString directory;                         // loose files, when not a package
        QHash<QByteArray, GameFileSource> entries; // a package's kept entries, by folded name
        bool package = false;
    };
    std::vector<Place> m_places;
    const PlatformFlavour &m_flavour;
};

// Where the file the game loads for a map lies (see whichFileLoads).
GameFileSource sourceOf(const MapSource &map);

} // namespace kzm
