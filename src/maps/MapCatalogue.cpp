#include "maps/MapCatalogue.h"

#include "launch/LaunchSettings.h"
#include "maps/MapListState.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

namespace kzm {

MapCatalogue::MapCatalogue(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour)
    : m_settings(settings), m_location(location), m_flavour(flavour)
{
}

QStringList MapCatalogue::scanBaseMaps()
{
    const QString directory = resolveForRead(
        m_location.pathUnderGame({QStringLiteral("baseq2"), QStringLiteral("maps")}), m_flavour);
    QStringList names = listEntries(directory, QStringLiteral("*.bsp"), m_flavour);
    for (QString &name : names) {
        const qsizetype cut = name.indexOf(QLatin1String(".bsp"), 0, Qt::CaseInsensitive);
        if (cut >= 0)
            name.truncate(cut);
    }
    return names;
}

void MapCatalogue::DirMaps(const std::function<MapListState &()> &mapList)
{
    // The first two sources go in as one batch: the box sorts stably, so the
    // result is the one adding them one by one gives.
    QStringList names = scanBaseMaps();
    names += builtInMapNames();
    appendAll(names);

    MapListState &state = mapList();
    for (const MapPackDef &def : mapPacks())
        state.setPackChecked(def.pack, state.readPackSwitch(def.pack));
}

void MapCatalogue::addPack(MapPack pack)
{
    appendAll(mapPackDef(pack).names);
}

void MapCatalogue::append(const QString &name)
{
    m_settings.addOffered(FieldId::cmbMap, name);
}

void MapCatalogue::appendAll(const QStringList &names)
{
    if (names.isEmpty())
        return;
    m_settings.setOffered(FieldId::cmbMap, m_settings.offered(FieldId::cmbMap) + names);
}

} // namespace kzm
