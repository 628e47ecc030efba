#pragma once

#include "maps/BspEntities.h"
#include "maps/MapPackages.h"
#include "platform/ReadAhead.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace kzm {

class GameLocation;
struct PlatformFlavour;

// The map files behind the catalogue's names: the maps inside the packages
// listed at start-up, and the titles read from the map files themselves,
// kept for the run. A title is read on a thread of the pool, never on the
// caller's: titleArrived tells when it is there.
class MapFiles final : public QObject
{
    Q_OBJECT

public:
    MapFiles(GameLocation &location, const PlatformFlavour &flavour, QObject *parent = nullptr);
    // Waits for the reads under way.
    ~MapFiles() override;

    // Lists the packages the game reads with that mod directory chosen, in
    // the order it searches them: the mod directory's (unless it is baseq2 or
    // not one plain folder name), then baseq2's. Titles read before are
    // forgotten.
    void listPackages(const QString &modDirectory);
    // Starts the same listing on a thread of its own, below the window's
    // priority; the next listPackages() takes it when the directories are
    // the same, else lists again. endPrefetch waits for a listing not taken.
    void prefetchPackages(const QString &modDirectory);
    void endPrefetch();
    const MapPackageIndex &packages() const { return *m_index; }
    // The same, for work off this thread: the listing is never changed, only replaced.
    std::shared_ptr<const MapPackageIndex> sharedPackages() const { return m_index; }
    // The directories the game searches, as listed.
    const MapPlaces &places() const { return m_places; }

    // Which file the game loads for the map: a loose maps/<name>.bsp or a map
    // in one of the packages listed, by the game's search order (see
    // whichFileLoads in MapPackages.h). Looks at the disk: call it off the GUI
    // thread. Any thread may call it while no listPackages() runs.
    std::optional<MapSource> whichFileLoads(const QString &mapName) const;

    struct Lookup
    {
        bool ready = false;                 // false: being read, titleArrived follows
        std::optional<bsp::MapTitle> title; // when ready: the title, if the file has one
    };
    // The title the file the game loads for the map gives (whichFileLoads).
    Lookup title(const QString &mapName);

signals:
    // The title of this map (the name exactly as asked for) has been read,
    // or, after the packages were listed again, may have changed.
    void titleArrived(const QString &mapName);

private:
    MapPlaces placesFor(const QString &modDirectory) const;
    static std::shared_ptr<const MapPackageIndex> readPackages(const MapPlaces &places,
                                                               const PlatformFlavour &flavour);
    void arrived(quint64 generation, const QString &key, const QString &mapName,
                 const std::optional<bsp::MapTitle> &title);

    GameLocation &m_location;
    const PlatformFlavour &m_flavour;
    std::shared_ptr<const MapPackageIndex> m_index;
    MapPlaces m_places;
    quint64 m_generation = 0;
    QHash<QString, std::optional<bsp::MapTitle>> m_titles; // game directory + NUL + name
    QSet<QString> m_reading;
    QThreadPool m_pool;
    ReadAhead<QStringList, std::shared_ptr<const MapPackageIndex>> m_prefetch;
};

} // namespace kzm
