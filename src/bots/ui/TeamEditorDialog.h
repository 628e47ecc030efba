#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;

namespace kzm {

class BotEditorDialog;
class BotsStore;
class GameLocation;
class UserSeam;

// frmTeams: browses the teams of the store and edits one at a time; a
// member's pop-up menu opens the bot editor on that bot. Changes go straight
// into the store's TeamTable; they reach the disk with its next save.
class TeamEditorDialog final : public QDialog
{
    Q_OBJECT

public:
    // discardSpawnDialogs runs when a team (or, through the bot editor, a
    // bot) is created, so the spawn dialogs are built afresh when next opened.
    TeamEditorDialog(BotsStore &store, UserSeam &user, GameLocation &location,
                     std::function<void()> discardSpawnDialogs, QWidget *parent = nullptr);

    // How the bot editor opened from the pop-up menu is run: exec() unless
    // replaced (tests drive the editor without a modal loop).
    void setBotEditorRunner(std::function<void(BotEditorDialog &)> runner)
    {
        m_runBotEditor = std::move(runner);
    }

    void ShowTeam();
    void SaveTeamSnapshot();
    void RestoreTeamSnapshot();
    void FillTeamEditLists();
    void EnableTeamEditing();
    void DisableTeamEditing();
    void EnableTeamSave();

    // The buttons.
    void newTeam();
    void editTeam();
    void saveTeam();
    void cancelEdit();
    void deleteTeam();

    // The members list: a click on a member pops up mnuEdit; mnuEditBot opens
    // the bot editor for every bot of exactly that name.
    void memberClicked(QListWidgetItem *item);
    void editMemberBot();

    int currentTeamIndex() const { return m_current; }
    bool isEditing() const { return m_editing; }
    bool isNewTeam() const { return m_newTeam; }

protected:
    void reject() override;

private:
    struct Snapshot
    {
        QString abbrev;
        QString model;
        QString skin;
        QStringList members;
    };

    void fillTeamNames();
    void onTeamChosen();
    void onModelChosen();
    void onSkinChosen();
    void onBotTicked();
    void showNoTeam();
    void updateTeamCount();
    void updatePlayerCount(int count);
    int tickedCount() const;
    bool hasCurrentTeam() const;
    QString selectedMember() const;
    void updateEditBotCaption();

    BotsStore &m_store;
    UserSeam &m_user;
    GameLocation &m_location;
    std::function<void()> m_discardSpawnDialogs;
    std::function<void(BotEditorDialog &)> m_runBotEditor;

    int m_current = -1;     // iCurrentTeamEdit
    bool m_newTeam = false; // NewTeam
    bool m_preventSaveEnable = false;
    bool m_skinUpdate = false;
    bool m_editing = false;
    Snapshot m_old;

    QComboBox *m_teamName;
    QLineEdit *m_teamAbbrev;
    QComboBox *m_teamModel;
    QComboBox *m_teamSkin;
    QListWidget *m_playersList;
    QListWidget *m_playersCheck;
    QLabel *m_numberOfTeams;
    QLabel *m_numberOfPlayers;
    QPushButton *m_new;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_cancel;
    QPushButton *m_save;
    QPushButton *m_close;
    QMenu *m_editMenu;
    QAction *m_editBot;
};

} // namespace kzm
