#include "maps/ui/MapListDialogs.h"

#include "maps/MapListState.h"
#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/RotationListDialog.h"

namespace kzm {

MapListDialogs::MapListDialogs(LaunchSettings &settings, SettingsLocation &settingsLocation,
                               GameLocation &location, const PlatformFlavour &flavour, UserSeam &user,
                               QWidget *window)
    : m_settings(settings), m_settingsLocation(settingsLocation), m_location(location), m_flavour(flavour),
      m_user(user), m_window(window), m_catalogue(settings, location, flavour)
{
}

// The dialogs are children of the window, which may live longer than this object. They are deleted
// here, while the catalogue and the other members still exist.
MapListDialogs::~MapListDialogs()
{
    delete m_addMap.data();
    delete m_mapsList.data();
}

void MapListDialogs::DirMaps(MapCatalogue::PackagedMaps packaged)
{
    // The dialog's controls wait until it is opened: start-up needs only its
    // state, whose user maps the build offers.
    if (!m_addMap && !m_addMapState)
        m_addMapState = new MapListState(m_catalogue, m_settingsLocation, m_user, this);
    buildCatalogue(m_catalogue, addMapState(), packaged);
}

MapListState &MapListDialogs::addMapState()
{
    if (m_addMap)
        return m_addMap->state();
    // Created again: it reads the user maps and offers them once more.
    if (!m_addMapState) {
        m_addMapState = new MapListState(m_catalogue, m_settingsLocation, m_user, this);
        m_addMapState->offerStoredUserMaps();
    }
    return *m_addMapState;
}

AddRemoveMapsDialog &MapListDialogs::ensureAddMap()
{
    if (!m_addMap) {
        auto *dialog = new AddRemoveMapsDialog(&addMapState(), m_window);
        m_addMapState.clear();
        m_addMap = dialog;
        // Closed through its frame: discarded, and created again at the next opening.
        connect(dialog, &QDialog::rejected, this, [this, dialog] {
            if (m_addMap == dialog)
                m_addMap.clear();
            dialog->deleteLater();
        });
        emit addMapDialogCreated(dialog);
    }
    return *m_addMap;
}

void MapListDialogs::showAddMap()
{
    AddRemoveMapsDialog &dialog = ensureAddMap();
    dialog.open();
    dialog.raise();
    dialog.activateWindow();
}

void MapListDialogs::showMapsList()
{
    // A dialog that is still alive keeps its unsaved edits instead of being replaced.
    if (m_mapsList)
        return;
    m_mapsList = new RotationListDialog(m_settings, m_location, m_flavour, m_user, m_window);
    m_mapsList->setAttribute(Qt::WA_DeleteOnClose);
    m_mapsList->open();
}

} // namespace kzm
