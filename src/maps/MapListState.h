#pragma once

#include "maps/MapCatalogue.h"
#include "maps/MapTables.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace kzm {

class MapCatalogue;
class SettingsLocation;
class UserSeam;

// The map list dialog (frmAddMap) without its widgets: the user maps kept in
// profile section "MapList" (slots Map1..Map30), the typed name, and the five
// pack switches of section "Maps" with their PackAdded flags. Every box goes
// through the user seam.
//
// Constructing it is the dialog's creation: it points SettingsFilePath at
// kzm.ini and lists every stored user map; its owner offers them in the
// catalogue (offerStoredUserMaps, or start-up's build).
class MapListState final : public QObject
{
    Q_OBJECT

public:
    static constexpr int SlotCount = 30;
    static constexpr int ReadLimit = 49;

    MapListState(MapCatalogue &catalogue, SettingsLocation &settings, UserSeam &user,
                 QObject *parent = nullptr);

    // txtMapName.
    const QString &mapName() const { return m_mapName; }
    void setMapName(const QString &text);

    // lstUserMaps: sorted ignoring case, duplicates kept; -1 when none is selected.
    const QStringList &userMaps() const { return m_userMaps; }
    int selectedUserMap() const { return m_selected; }
    void selectUserMap(int row);

    // The slot table as read when the dialog was created (index 0 is Map1).
    const std::array<QString, SlotCount> &slotsAsRead() const { return m_slots; }
    // The filled slots in slot order: what the creation offers in the Map box.
    QStringList storedUserMaps() const;
    // Offers the stored user maps in the catalogue, as a creation after
    // start-up does.
    void offerStoredUserMaps();

    // cmdAddMap: refuses an empty name, a name already in a slot, or a full table.
    void addMapClicked();
    // Stores the typed name in the free slot (1..30) and offers it at once.
    void AddMap(int slot);
    // cmdRemMapList: empties every slot holding the selected name; the
    // catalogue keeps the name until the next start.
    void removeMapClicked();
    // Double-click of a user map: copies it into the typed name.
    void copyUserMap(int row);

    // The pack check boxes; changing one runs the switch handler, as a click does.
    bool packChecked(MapPack pack) const { return m_checked[int(pack)]; }
    void setPackChecked(MapPack pack, bool on);
    bool packAdded(MapPack pack) const { return m_added[int(pack)]; }
    // The stored switch, read as a number: only 1 switches the pack on.
    bool readPackSwitch(MapPack pack) const;
    PackSwitches storedPackSwitches() const;
    // The catalogue offers these packs already (start-up): they are checked
    // and added, and each switch is stored again as a click stores it.
    void packsOffered(const PackSwitches &on);
    // The mod directory the settings file holds, as the settings read will
    // read it: the catalogue lists its packages before the saved map is read.
    QString readModDirectory() const;

signals:
    void mapNameChanged(const QString &text);
    void userMapsChanged();
    void packCheckedChanged(kzm::MapPack pack, bool on);
    // The typed name was stored: the dialog gives its text box the focus.
    void mapNameFocusRequested();

private:
    QString readSlot(int slot) const;
    void insertUserMap(const QString &name);
    void packSwitched(MapPack pack);

    MapCatalogue &m_catalogue;
    SettingsLocation &m_settings;
    UserSeam &m_user;
    void storePackSwitch(MapPack pack, bool on);

    QString m_mapName;
    QStringList m_userMaps;
    int m_selected = -1;
    std::array<QString, SlotCount> m_slots;
    std::array<bool, MapPackCount> m_checked{};
    std::array<bool, MapPackCount> m_added{};
};

// Start-up's catalogue build: the user maps and the pack switches the map
// list's state read go into the catalogue, which then offers those packs.
void buildCatalogue(MapCatalogue &catalogue, MapListState &mapList,
                    MapCatalogue::PackagedMaps packaged = MapCatalogue::PackagedMaps::Now);

} // namespace kzm
