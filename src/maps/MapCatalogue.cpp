#include "maps/MapCatalogue.h"

#include "launch/LaunchSettings.h"
#include "maps/MapListState.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

#include <algorithm>
#include <numeric>
#include <vector>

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
    // The name is cut at its first ".bsp" of any case. Only a dot can start
    // one, so the case-folding comparison runs only at dots: a general
    // case-insensitive search costs far more over thousands of names.
    static constexpr QLatin1StringView extension(".bsp");
    for (QString &name : names) {
        const QStringView view(name);
        for (qsizetype at = view.indexOf(u'.'); at >= 0 && at + extension.size() <= view.size();
             at = view.indexOf(u'.', at + 1)) {
            if (view.sliced(at, extension.size()).compare(extension, Qt::CaseInsensitive) == 0) {
                name.truncate(at);
                break;
            }
        }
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

// Thousands of scanned names go in at once. They are ordered by case-folded
// keys computed once (a comparison that folds as it goes is several times
// slower) and merged after the equal names already listed, which is the order
// adding them one by one gives.
void MapCatalogue::appendAll(const QStringList &names)
{
    if (names.isEmpty())
        return;
    const QStringList &listed = m_settings.offered(FieldId::cmbMap);
    std::vector<QString> keys;
    keys.reserve(size_t(listed.size() + names.size()));
    for (const QString &name : listed)
        keys.push_back(name.toCaseFolded());
    for (const QString &name : names)
        keys.push_back(name.toCaseFolded());
    // Positions rather than strings are sorted; ties keep the order of arrival.
    // Keys compare by UTF-16 code unit, with Qt's vectorised comparison.
    const auto before = [&keys](int a, int b) {
        const int c = QtPrivate::compareStrings(QStringView(keys[size_t(a)]), QStringView(keys[size_t(b)]),
                                                Qt::CaseSensitive);
        return c < 0 || (c == 0 && a < b);
    };
    const int first = int(listed.size());
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin() + first, order.end(), before);
    std::inplace_merge(order.begin(), order.begin() + first, order.end(), before);

    QStringList result;
    result.reserve(qsizetype(order.size()));
    for (int i : order)
        result << (i < first ? listed.at(i) : names.at(i - first));
    m_settings.setOffered(FieldId::cmbMap, result);
}

} // namespace kzm
