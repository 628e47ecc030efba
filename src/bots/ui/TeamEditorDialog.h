#pragma once

#include "bots/ui/EntryEditorDialog.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;

namespace kzm {

class BotEditorDialog;
class BotsStore;
class GameLocation;
class UserSeam;

// frmTeams: browses the teams of the store and edits one at a time; a
// member's pop-up menu opens the bot editor on that bot. Changes go straight
// into the store's TeamTable; they reach the disk with its next save.
class TeamEditorDialog final : public EntryEditorDialog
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

    // The members list: a click on a member pops up mnuEdit; mnuEditBot opens
    // the bot editor for every bot of exactly that name.
    void memberClicked(QListWidgetItem *item);
    void editMemberBot();

    int currentTeamIndex() const { return currentIndex(); }
    bool isNewTeam() const { return isNewEntry(); }

private:
    struct Snapshot
    {
        QString abbrev;
        QString model;
        QString skin;
        QStringList members;
    };

    int entryCount() const override;
    QString entryName(int index) const override;
    QString entryModel(int index) const override;
    QString entrySkin(int index) const override;
    void addEntry(const QString &name) override;
    void removeEntry(int index) override;
    // Blanks are taken out of a new team's name.
    QString newEntryName(const QString &typed) const override;
    void showFields() override;
    void clearFields() override;
    bool writeFields() override;
    // SaveTeamSnapshot, RestoreTeamSnapshot.
    void saveSnapshot() override;
    void restoreSnapshot() override;
    // FillTeamEditLists: the models and skins, and every bot to tick.
    void fillEditLists() override;
    // Browsing shows the members, editing every bot with the members ticked.
    void editingChanged(bool editing) override;
    void showAfterCancelledNew() override;

    void onBotTicked();
    void updatePlayerCount(int count);
    int tickedCount() const;
    QString selectedMember() const;
    void updateEditBotCaption();

    std::function<void(BotEditorDialog &)> m_runBotEditor;
    Snapshot m_old;

    QLineEdit *m_teamAbbrev;
    QListWidget *m_playersList;
    QListWidget *m_playersCheck;
    QLabel *m_numberOfPlayers;
    QMenu *m_editMenu;
    QAction *m_editBot;
};

} // namespace kzm
