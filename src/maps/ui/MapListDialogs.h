#pragma once

#include "maps/MapCatalogue.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace kzm {

class GameLocation;
class LaunchSettings;
class AddRemoveMapsDialog;
class MapListState;
class RotationListDialog;
class SettingsLocation;
class UserSeam;
struct PlatformFlavour;

// Owns the map catalogue and the two map dialogs of the main window.
//  - DirMaps(): start-up's catalogue build; it reads frmAddMap's state (the
//    user maps and the packs), which then lives, shown by the dialog once it
//    is first opened, until the dialog is closed through its frame.
//  - showAddMap(): cmdAddRemMaps / mnuAddRemMaps; creates frmAddMap, and its
//    state again when it was discarded (which re-reads the user maps).
//  - showMapsList(): cmdEditMapsList / mnuMapsList; a new frmMapsList each time.
// Both dialogs open window-modal over the given window and return at once.
// The window is the dialogs' parent, not this object's: whoever makes it owns it.
class MapListDialogs final : public QObject
{
    Q_OBJECT

public:
    MapListDialogs(LaunchSettings &settings, SettingsLocation &settingsLocation, GameLocation &location,
                   const PlatformFlavour &flavour, UserSeam &user, QWidget *window = nullptr);
    ~MapListDialogs() override;

    MapCatalogue &catalogue() { return m_catalogue; }

    void DirMaps(MapCatalogue::PackagedMaps packaged = MapCatalogue::PackagedMaps::Now);
    void showAddMap();
    void showMapsList();

    // The living dialogs, or nullptr.
    AddRemoveMapsDialog *addMapDialog() const { return m_addMap; }
    // frmAddMap's state, read now when neither it nor the dialog lives.
    MapListState &addMapState();
    RotationListDialog *mapsListDialog() const { return m_mapsList; }

signals:
    // frmAddMap has been created (again).
    void addMapDialogCreated(kzm::AddRemoveMapsDialog *dialog);

private:
    AddRemoveMapsDialog &ensureAddMap();

    LaunchSettings &m_settings;
    SettingsLocation &m_settingsLocation;
    GameLocation &m_location;
    const PlatformFlavour &m_flavour;
    UserSeam &m_user;
    QWidget *m_window;
    MapCatalogue m_catalogue;
    QPointer<AddRemoveMapsDialog> m_addMap;
    // The state read before the dialog was first opened; the dialog takes it over.
    QPointer<MapListState> m_addMapState;
    QPointer<RotationListDialog> m_mapsList;
};

} // namespace kzm
