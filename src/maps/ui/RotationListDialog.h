#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kzm {

class GameLocation;
class LaunchSettings;
class RotationListEditor;
class UserSeam;
struct PlatformFlavour;

// frmMapsList: edits the mod directory's MAPS.TXT with maps of the catalogue.
// It reads the file and the catalogue when created; "Ok" writes the file and
// closes, "Cancel" and the frame close without writing. A failed write is
// reported and the dialog stays open, so the edits are not lost.
class RotationListDialog final : public QDialog
{
    Q_OBJECT

public:
    RotationListDialog(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour,
                       UserSeam &user, QWidget *parent = nullptr);

    RotationListEditor &editor() { return *m_editor; }
    void ok();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showLists();
    void showToolTips();

    UserSeam &m_user;
    RotationListEditor *m_editor;
    QListWidget *m_current;
    QListWidget *m_total;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_clear;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace kzm
