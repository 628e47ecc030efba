/*
 * Keeps the user's own map names and the map pack switches in step between the settings file, the
 * lists shown to the user and the map catalogue. The constructor reads the stored slots once into
 * m_slots, which start-up's build offers to the catalogue, while adding and removing read the
 * file's slots afresh. Additions and removals are written to the file before the lists change, so
 * a failed write leaves the name where it was. Pack switches carry two flags, checked and added,
 * so that a pack is not added to the catalogue twice.
 */
#include "maps/MapListState.h"

#include "launch/LaunchFields.h"

#include "maps/MapCatalogue.h"
#include "maps/MapPackages.h"
#include "platform/UserSeam.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <algorithm>

namespace kzm {

namespace {
const QString kMapList = QStringLiteral("MapList");
const QString kMaps = QStringLiteral("Maps");

// Slots count from 1 in the file, "Map1" to "Map30", but from 0 in m_slots.
QString slotKey(int slot)
{
    return QStringLiteral("Map") + QString::number(slot);
}

bool lessIgnoringCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}
} // namespace

MapListState::MapListState(MapCatalogue &catalogue, SettingsLocation &settings, UserSeam &user,
                           QObject *parent)
    : QObject(parent), m_catalogue(catalogue), m_settings(settings), m_user(user)
{
    // Must come before the first readSlot, which reads from whatever file settingsFilePath names
    // at that moment.
    m_settings.pointAtProfile();
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const QString value = readSlot(slot);
        m_slots[slot - 1] = value;
        if (!value.isEmpty())
            insertUserMap(value);
    }
}

// Built from the slots as read at construction, so names added or removed since then do not show
// here.
QStringList MapListState::storedUserMaps() const
{
    QStringList names;
    for (const QString &value : m_slots)
        if (!value.isEmpty())
            names.append(value);
    return names;
}

void MapListState::offerStoredUserMaps()
{
    m_catalogue.appendAll(storedUserMaps());
}

QString MapListState::readModDirectory() const
{
    const FieldDef &f = fieldDef(FieldId::cmbGameDir);
    return ReadProfileValue(m_settings.settingsFilePath(), QStringLiteral("Save"), QString::fromLatin1(f.key),
                            f.readDefault, f.readLimit);
}

// A missing key reads as an empty string, the same as a slot emptied by removeMapClicked; both
// count as free.
QString MapListState::readSlot(int slot) const
{
    return ReadProfileValue(m_settings.settingsFilePath(), kMapList, slotKey(slot), QString(), ReadLimit);
}

void MapListState::insertUserMap(const QString &name)
{
    // upper_bound places a name after those equal to it ignoring case, so the list stays sorted
    // and equal names keep the order they came in.
    m_userMaps.insert(std::upper_bound(m_userMaps.begin(), m_userMaps.end(), name, lessIgnoringCase), name);
    // The selection is a row number, and the insertion may have moved another name into that row.
    m_selected = -1;
    emit userMapsChanged();
}

void MapListState::setMapName(const QString &text)
{
    // Setting the same text emits nothing, so a listener that writes the text back does not start
    // an endless round of signals.
    if (m_mapName == text)
        return;
    m_mapName = text;
    emit mapNameChanged(text);
}

// A row outside the list clears the selection, so m_selected is either -1 or a valid index for
// removeMapClicked.
void MapListState::selectUserMap(int row)
{
    m_selected = (row >= 0 && row < m_userMaps.size()) ? row : -1;
}

void MapListState::addMapClicked()
{
    if (m_mapName.isEmpty())
        return;
    // Offered, it would only fail the launch.
    if (const std::optional<QString> why = whyTheGameCannotLoad(m_mapName, m_catalogue.flavour())) {
        m_user.message(QStringLiteral("Map not added"),
                       QStringLiteral("The game cannot load a map named \"%1\": %2.").arg(m_mapName, *why),
                       UserSeam::Icon::Warning);
        return;
    }
    // All slots are searched for the name before a free one is sought. With Map1 empty and "dm9"
    // in Map2, a single pass would store "dm9" a second time in Map1. The comparison is exact, so
    // names differing in case are different names.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (readSlot(slot) == m_mapName) {
            m_user.message(QStringLiteral("Map already exists on list"),
                           m_mapName + QStringLiteral(" is already in the Map drop down list."),
                           UserSeam::Icon::Warning);
            setMapName(QString());
            return;
        }
    }
    // Takes the lowest free slot, so gaps left by removed maps are filled first.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (readSlot(slot).isEmpty()) {
            AddMap(slot);
            return;
        }
    }
    m_user.message(
        QStringLiteral("Map limit has been reached"),
        QStringLiteral("The Map add limit has been reached. Please remove some maps before you add more."),
        UserSeam::Icon::Warning);
}

// Expects a free slot from 1 to 30 and a name already checked, as addMapClicked ensures; it
// overwrites the slot without looking.
void MapListState::AddMap(int slot)
{
    // A copy, because setMapName empties m_mapName before the method ends.
    const QString name = m_mapName;
    QString reason;
    if (!WriteProfileValue(m_settings.settingsFilePath(), kMapList, slotKey(slot), name, &reason)) {
        // Offered now, it would be gone at the next start.
        m_user.message(QStringLiteral("Map not added"),
                       name + QStringLiteral(" could not be added to the Map drop down list: ") + reason,
                       UserSeam::Icon::Critical);
        return;
    }
    m_catalogue.append(name);
    insertUserMap(name);
    m_user.message(QStringLiteral("Adding a new map"),
                   name + QStringLiteral(" has been added to the Map drop down list."),
                   UserSeam::Icon::Information);
    setMapName(QString());
    emit mapNameFocusRequested();
}

void MapListState::removeMapClicked()
{
    if (m_userMaps.isEmpty()) {
        m_user.message(QStringLiteral("No maps"), QStringLiteral("No maps to remove from list."),
                       UserSeam::Icon::Critical);
        return;
    }
    if (m_selected < 0) {
        m_user.message(QStringLiteral("Select a map"),
                       QStringLiteral("Select a map from the list before removing."),
                       UserSeam::Icon::Critical);
        return;
    }
    const QString name = m_userMaps.at(m_selected);
    // Does not stop at the first match, so a name stored in several slots is cleared from each,
    // with a message for each. If a write fails, the method returns with the name still listed,
    // while slots cleared before it stay cleared.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (readSlot(slot) == name) {
            QString reason;
            if (!WriteProfileValue(m_settings.settingsFilePath(), kMapList, slotKey(slot), QString(), &reason)) {
                m_user.message(QStringLiteral("Map not removed"),
                               name + QStringLiteral(" could not be removed: ") + reason,
                               UserSeam::Icon::Critical);
                return;
            }
            m_user.message(QStringLiteral("Removing map"),
                           name + QStringLiteral(" will be removed on restart."),
                           UserSeam::Icon::Information);
        }
    }
    m_userMaps.removeAt(m_selected);
    m_selected = -1;
    emit userMapsChanged();
}

void MapListState::copyUserMap(int row)
{
    if (row >= 0 && row < m_userMaps.size())
        setMapName(m_userMaps.at(row));
}

bool MapListState::readPackSwitch(MapPack pack) const
{
    const QString value =
        ReadProfileValue(m_settings.settingsFilePath(), kMaps, QString::fromLatin1(mapPackDef(pack).key),
                         QStringLiteral("0"), ReadLimit);
    // Text that is not a number converts to 0, so " 1 " switches the pack on while "yes", "2" and
    // a missing key leave it off.
    return value.trimmed().toInt() == 1;
}

PackSwitches MapListState::storedPackSwitches() const
{
    PackSwitches on{};
    for (const MapPackDef &def : mapPacks())
        on[int(def.pack)] = readPackSwitch(def.pack);
    return on;
}

void MapListState::packsOffered(const PackSwitches &on)
{
    for (const MapPackDef &def : mapPacks()) {
        if (!on[int(def.pack)] || m_checked[int(def.pack)])
            continue;
        // Sets the flags directly instead of through setPackChecked, which would add the pack to a
        // catalogue that already has it. Both are set before the signal, so a listener that passes
        // the new state back through setPackChecked changes nothing.
        m_checked[int(def.pack)] = true;
        m_added[int(def.pack)] = true;
        emit packCheckedChanged(def.pack, true);
        storePackSwitch(def.pack, true);
    }
}

void MapListState::storePackSwitch(MapPack pack, bool on)
{
    WriteProfileValue(m_settings.settingsFilePath(), kMaps, QString::fromLatin1(mapPackDef(pack).key),
                      on ? QStringLiteral("1") : QStringLiteral("0"));
}

void MapListState::setPackChecked(MapPack pack, bool on)
{
    // An unchanged state returns here, so the message for switching off appears once for each real
    // change.
    if (m_checked[int(pack)] == on)
        return;
    m_checked[int(pack)] = on;
    emit packCheckedChanged(pack, on);
    packSwitched(pack);
}

// Switching on adds the pack only if it is not yet marked as added. Switching off stores 0 and
// shows the pack's message, but takes nothing out of the catalogue here.
void MapListState::packSwitched(MapPack pack)
{
    const MapPackDef &def = mapPackDef(pack);
    if (m_checked[int(pack)] && !m_added[int(pack)]) {
        storePackSwitch(pack, true);
        m_added[int(pack)] = true;
        m_catalogue.addPack(pack);
    } else if (!m_checked[int(pack)]) {
        storePackSwitch(pack, false);
        m_user.message(QString::fromLatin1(def.offTitle), QString::fromLatin1(def.offText),
                       UserSeam::Icon::Information);
        // Cleared so that checking the box again stores the switch and calls addPack once more.
        m_added[int(pack)] = false;
    }
}

void buildCatalogue(MapCatalogue &catalogue, MapListState &mapList, MapCatalogue::PackagedMaps packaged)
{
    // Read once and used for both calls, so the packs marked as added are exactly those handed to
    // DirMaps. packsOffered has to come last, since it records the packs as already in the
    // catalogue and stores their switches again.
    const PackSwitches packsOn = mapList.storedPackSwitches();
    catalogue.DirMaps(mapList.storedUserMaps(), packsOn, mapList.readModDirectory(), packaged);
    mapList.packsOffered(packsOn);
}

} // namespace kzm
