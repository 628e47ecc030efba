#pragma once

#include "maps/MapTables.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kzm {

class MapCatalogue;
class MapListState;
class SettingsLocation;
class UserSeam;

// frmAddMap, "Add / Remove Maps": the user maps and the map packs. Its state
// (MapListState) lists the stored user maps, which its owner offers in the
// catalogue. "Done Editing Map List" only hides it, and so
// does Escape; only closing it through its frame rejects it, and its owner then
// discards it.
class AddRemoveMapsDialog final : public QDialog
{
    Q_OBJECT

public:
    // Shows the given state, which it takes over.
    explicit AddRemoveMapsDialog(MapListState *state, QWidget *parent = nullptr);

    MapListState &state() { return *m_state; }

    // Escape: what "Done Editing Map List" does. The dialog has no Cancel, and
    // the frame's discarding would read the user maps a second time.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showUserMaps();
    QCheckBox *packBox(MapPack pack) const { return m_packBoxes[int(pack)]; }

    MapListState *m_state;
    QLineEdit *m_mapName;
    QPushButton *m_addMap;
    QListWidget *m_userMaps;
    QPushButton *m_removeMap;
    std::array<QCheckBox *, MapPackCount> m_packBoxes{};
    QPushButton *m_done;
};

} // namespace kzm
