#pragma once

#include "maps/MapFiles.h"
#include "maps/MapTables.h"
#include "platform/ReadAhead.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

class GameLocation;
class LaunchSettings;
struct PlatformFlavour;

// The names offered by the main window's Map box (cmbMap). Names are only ever
// added and nothing is removed during a run; only the maps found in packages
// are left out where their name is listed already.
class MapCatalogue final
{
public:
    MapCatalogue(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour);

    // Builds the catalogue once at start-up: the base maps directory, the
    // built-in names, then the user maps and the packs switched on, both as
    // the map list dialog's state read them from the profile; last the maps
    // in the packages the game reads with the mod directory the settings file
    // holds (read before the settings themselves are).
    // With PackagedMaps::Later the packages are left for
    // addPendingPackagedMaps(): start-up shows its window first, which needs
    // only the chosen map.
    enum class PackagedMaps { Now, Later };
    void DirMaps(const QStringList &userMaps, const PackSwitches &packsOn, const QString &modDirectory,
                 PackagedMaps packaged = PackagedMaps::Now);
    // Offers the maps of the packages DirMaps left for later (of the mod
    // directory chosen by now); nothing when none are left.
    void addPendingPackagedMaps();
    // Starts reading them on a thread, for addPendingPackagedMaps() to take.
    void prefetchPendingPackagedMaps();
    bool packagedMapsPending() const { return m_pendingPackagesOf.has_value(); }

    // Lists the packages the game reads with the mod directory chosen and
    // offers each map they hold whose name, ignoring case, is not offered
    // yet, in the order the game searches them. Run again when another mod
    // directory is chosen: the maps only the packages no longer read offered
    // are taken out again.
    void addPackagedMaps();

    // The map names the game loads from <game>/baseq2/maps (spelled as the
    // game opens it): the regular files named <name>.bsp (the extension as
    // the game spells it: exactly on POSIX, in any case on Windows), less
    // names the game cannot load (whyTheGameCannotLoad), which are noted in
    // UnreadableNames. Takes the scan begun ahead when it is of that folder.
    QStringList scanBaseMaps();

    // The same scan of a maps folder, begun on a thread of its own before
    // the catalogue is made (start-up lists it while the window is built).
    using BaseMapsScan = ReadAhead<QString, QStringList>;
    static BaseMapsScan startBaseMapsScan(const QString &directory, const PlatformFlavour &flavour);
    void takeBaseMapsScan(BaseMapsScan scan) { m_ahead = std::move(scan); }

    // The pack procedures: each appends its pack's names without any check.
    void AllStar2() { addPack(MapPack::AllStar2); }
    void LMCTFMaps() { addPack(MapPack::LMCTF); }
    void TW2Maps() { addPack(MapPack::TW2); }
    void StroggMaps() { addPack(MapPack::Strogg); }
    void ArenaMaps() { addPack(MapPack::Arena); }
    void addPack(MapPack pack);

    void append(const QString &name);
    void appendAll(const QStringList &names);

    LaunchSettings &settings() { return m_settings; }
    const PlatformFlavour &flavour() const { return m_flavour; }
    // The map files behind the names, and their titles.
    MapFiles &files() { return m_files; }

private:
    static QStringList scanBaseMapsIn(const QString &directory, const PlatformFlavour &flavour);
    void listPackagesOf(const QString &modDirectory);
    // Adds both lists, in this order, as one batch.
    void mergeIn(const QStringList &first, const QStringList &second);

    LaunchSettings &m_settings;
    GameLocation &m_location;
    const PlatformFlavour &m_flavour;
    MapFiles m_files;
    std::optional<QString> m_packagesOf; // the mod directory whose packages are offered
    std::optional<QString> m_pendingPackagesOf; // the one whose packages are yet to be offered
    QStringList m_fromPackages;          // the names only packages offered
    BaseMapsScan m_ahead;
};

} // namespace kzm
