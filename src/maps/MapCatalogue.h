#pragma once

#include "maps/MapFiles.h"
#include "maps/MapTables.h"

#include <QString>
#include <QStringList>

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
    // in the packages of baseq2 and of the bot mod's directory.
    void DirMaps(const QStringList &userMaps, const PackSwitches &packsOn);

    // Lists the packages and offers each map they hold whose name, ignoring
    // case, is not offered yet, in the order the packages are listed.
    void addPackagedMaps();

    // The map names found in <game>/baseq2/maps: every entry (files and
    // directories) matching *.bsp, cut before the first ".bsp" in any case.
    QStringList scanBaseMaps();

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
    // The map files behind the names, and their titles.
    MapFiles &files() { return m_files; }

private:
    // Adds both lists, in this order, as one batch.
    void mergeIn(const QStringList &first, const QStringList &second);

    LaunchSettings &m_settings;
    GameLocation &m_location;
    const PlatformFlavour &m_flavour;
    MapFiles m_files;
};

} // namespace kzm
