#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace kzm {

class BotsStore;
class LaunchSettings;
class SpawnSelection;
class UserSeam;
struct SpawnText;

// What the two spawn dialogs share: the Spawn frame that offers teams or
// bots, and Close, which keeps the spawn text of the marks and hides the
// dialog. The window frame throws the dialog and its marks away; Escape does
// nothing.
class SpawnDialog : public QDialog
{
    Q_OBJECT

public:
    // Builds the spawn text from the marks and hides the dialog.
    void closeDialog();

signals:
    // The window frame closed it: its marks are to be thrown away.
    void discardRequested();

protected:
    SpawnDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, const QString &objectName,
                const QString &title, QWidget *parent);

    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    // Makes the Spawn frame with its two choices, teams first and chosen.
    QGroupBox *makeSpawnFrame();
    QPushButton *makeCloseButton();
    // Connects the two choices and Close; call once both are made.
    void connectControls();

    BotsStore &m_store;
    SpawnSelection &m_selection;
    UserSeam &m_seam;
    bool m_updating = false;

    QRadioButton *m_teamsOpt = nullptr;
    QRadioButton *m_botsOpt = nullptr;
    QPushButton *m_close = nullptr;

private:
    // Shows the lists of the choice in the Spawn frame.
    virtual void applyMode() = 0;
    // The spawn text of the marks, handed to the selection.
    virtual SpawnText keepSpawnText() = 0;
};

} // namespace kzm
