#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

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

// The deathmatch spawn dialog: the marked bots or teams become DMSpawnCommand.
class LaunchDialog final : public SpawnDialog
{
    Q_OBJECT

public:
    LaunchDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, QWidget *parent = nullptr);

private:
    void applyMode() override;
    SpawnText keepSpawnText() override;
    void teamClicked(QListWidgetItem *item);
    void botClicked();
    void yourTeamPicked(int index);
    void yourTeamTyped();
    void updateSelectedTotal();
    void updateTeamBots();

    QListWidget *m_teamList;
    QListWidget *m_botList;
    QLabel *m_yourTeamLabel;
    QComboBox *m_yourTeam;
    QLabel *m_selectedTotal;
    QLabel *m_selBotTotal;
    QLabel *m_ySelBotTotal;
};

// The capture-the-flag spawn dialog: a red and a blue side become CTFSpawnCommand.
class CTFLaunchDialog final : public SpawnDialog
{
    Q_OBJECT

public:
    CTFLaunchDialog(BotsStore &store, SpawnSelection &selection, UserSeam &seam, QWidget *parent = nullptr);

private:
    struct Side
    {
        QListWidget *teams;
        QListWidget *bots;
        QLabel *selected;
        QLabel *botTotal;
    };

    void applyMode() override;
    SpawnText keepSpawnText() override;
    void itemClicked(Side &side, Side &other, bool red, bool teamList, QListWidgetItem *item);
    void updateSide(Side &side);
    QStringList sideNames(const Side &side) const;

    Side m_red;
    Side m_blue;
};

// Owns the two spawn dialogs: builds each on first use, keeps it hidden
// between uses, and throws both away when the store gains or loses entries,
// so the next opening lists the store afresh. The window is the dialogs'
// parent, not this object's: whoever makes it owns it.
class SpawnDialogs final : public QObject
{
    Q_OBJECT

public:
    SpawnDialogs(BotsStore &store, SpawnSelection &selection, const LaunchSettings &settings, UserSeam &seam,
                 QWidget *parentWindow);
    ~SpawnDialogs() override;

    // GamePlay / mnuGotoSpawnSpecific: the dialog of the current game type
    // (optDM, else optCTF, else none), shown modally without blocking.
    void show();
    void show(bool ctf);
    // Both dialogs are built afresh on their next opening.
    void discard();

    LaunchDialog *dmDialog() const { return m_dm; }
    CTFLaunchDialog *ctfDialog() const { return m_ctf; }

private:
    BotsStore &m_store;
    SpawnSelection &m_selection;
    const LaunchSettings &m_settings;
    UserSeam &m_seam;
    QWidget *m_parent;
    template <typename Dialog> Dialog *ensure(QPointer<Dialog> &slot);

    QPointer<LaunchDialog> m_dm;
    QPointer<CTFLaunchDialog> m_ctf;
};

} // namespace kzm
