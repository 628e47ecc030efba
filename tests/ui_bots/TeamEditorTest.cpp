/*
 * Drives the team dialog through its own widgets and checks the outcome in the store's team table,
 * in the boxes the scripted user recorded, and in the text and state of the controls. A test fills
 * the store, by load() and sometimes by direct changes to its tables, before open(), then gathers
 * the widgets once and works them. Answers to a question are set before the click that asks it,
 * since the checks right after the click expect the whole exchange to be over. expectBrowsing and
 * expectEditing spell out the two modes between which New, Edit, Save and Cancel move the dialog.
 */
#include "bots/ui/BotEditorDialog.h"
#include "bots/ui/TeamEditorDialog.h"
#include "support/EntryKinds.h"

#include "EditorFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <memory>

namespace kzm {
namespace {

using test::ScriptedUserSeam;

class TeamEditor : public test::EditorFixture
{
protected:
    // The callback captures the fixture and counts its calls in m_discarded, so the dialog must
    // not outlive the test; each test holds it in a local. show() matters for the checks as well:
    // Qt counts child widgets as hidden until their window, or they themselves, are shown, so the
    // isHidden() checks would not hold on a dialog that was never shown.
    std::unique_ptr<TeamEditorDialog> open()
    {
        auto dialog =
            std::make_unique<TeamEditorDialog>(m_store, m_seam, m_location, [this] { ++m_discarded; });
        dialog->show();
        return dialog;
    }

    // Plain pointers to widgets the dialog owns. They are valid only as long as the dialog they
    // were looked up in.
    struct Controls
    {
        QComboBox *teamName;
        QLineEdit *teamAbbrev;
        QComboBox *teamModel, *teamSkin;
        QListWidget *playersList, *playersCheck;
        QLabel *numberOfTeams, *numberOfPlayers;
        QPushButton *teamNew, *teamEdit, *teamDel, *cancel, *save, *close;
        QMenu *editMenu;
        QAction *editBot;
    };

    // The initialisers are matched to the fields by position, so their order must follow the
    // struct. Swapping two of the same type, such as teamModel and teamSkin, would still compile
    // and make the tests look at the wrong widget.
    Controls controls(TeamEditorDialog &d)
    {
        return {child<QComboBox>(d, "TeamName"),
                child<QLineEdit>(d, "TeamAbbrev"),
                child<QComboBox>(d, "TeamModel"),
                child<QComboBox>(d, "TeamSkin"),
                child<QListWidget>(d, "Players_List"),
                child<QListWidget>(d, "Players_Check"),
                child<QLabel>(d, "lblNumberOfTeams"),
                child<QLabel>(d, "lblNumberOfPlayers"),
                child<QPushButton>(d, "TeamNew"),
                child<QPushButton>(d, "TeamEdit"),
                child<QPushButton>(d, "TeamDel"),
                child<QPushButton>(d, "Cancel"),
                child<QPushButton>(d, "Savebut"),
                child<QPushButton>(d, "Closebut"),
                child<QMenu>(d, "mnuEdit"),
                child<QAction>(d, "mnuEditBot")};
    }

    // Browsing: the team can be picked and the four commands New, Edit, Delete and Close work,
    // while the fields, Cancel and Save are locked. The plain member list is on show in place of
    // the tick list.
    static void expectBrowsing(const Controls &c)
    {
        EXPECT_TRUE(c.teamName->isEnabled());
        // The object name streamed after the check tells which widget of the loop failed.
        for (QWidget *w :
             std::initializer_list<QWidget *>{c.teamAbbrev, c.teamModel, c.teamSkin, c.cancel, c.save})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{c.teamNew, c.teamEdit, c.teamDel, c.close})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(c.playersList->isHidden());
        EXPECT_TRUE(c.playersList->isEnabled());
        EXPECT_TRUE(c.playersCheck->isHidden());
        EXPECT_FALSE(c.playersCheck->isEnabled());
    }

    // The reverse of browsing, with Save left out on purpose of the call: it is enabled right
    // after New but disabled right after Edit until something is changed, so tests check it
    // themselves.
    static void expectEditing(const Controls &c)
    {
        EXPECT_FALSE(c.teamName->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{c.teamAbbrev, c.teamModel, c.teamSkin, c.cancel})
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{c.teamNew, c.teamEdit, c.teamDel, c.close})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(c.playersList->isHidden());
        // The member list is emptied when editing begins, not merely hidden.
        EXPECT_EQ(c.playersList->count(), 0);
        EXPECT_FALSE(c.playersCheck->isHidden());
        EXPECT_TRUE(c.playersCheck->isEnabled());
    }

    // Names come back in list order, so a test can compare them with a fixed list.
    static QStringList ticked(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                out.append(list->item(i)->text());
        return out;
    }

    // Changes the item's state directly, with no mouse click, so the dialog learns of it only
    // through the item's change. The size check guards found[0]; being an ASSERT in a helper, it
    // leaves only this function and the calling test runs on.
    static void tick(QListWidget *list, const QString &name, bool on)
    {
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found[0]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

// The file has a bot but no team line under [teams]. The warning comes up while the dialog opens,
// before any click.
TEST_F(TeamEditor, AnEmptyStoreIsReportedAndLeavesTheControlsEmpty)
{
    load(QByteArrayLiteral(
        "[bots]\r\n\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n[teams]\r\n[view weapons]\r\n"));
    auto d = open();
    const Controls c = controls(*d);
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Error finding Teams"));
    EXPECT_EQ(m_seam.boxes()[0].text, QStringLiteral("There are no teams setup in your bots.cfg file."));
    EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Warning);
    EXPECT_EQ(c.teamName->count(), 0);
    EXPECT_TRUE(c.teamAbbrev->text().isEmpty());
    EXPECT_EQ(c.playersList->count(), 0);
    // Edit and Delete have nothing to work on.
    c.teamEdit->click();
    expectBrowsing(c);
    c.teamDel->click();
    // Still the one box from opening: with no team selected, Delete does not even ask for
    // confirmation.
    EXPECT_EQ(m_seam.boxes().size(), 1);
}

// The fixture's default file holds one team, Red, with Alpha and Bravo as members. Opening selects
// it without any action by the user.
TEST_F(TeamEditor, OpensOnTheFirstTeamWithItsMembers)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    EXPECT_EQ(d->objectName(), QStringLiteral("frmTeams"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Team Configuration"));
    EXPECT_TRUE(m_seam.boxes().isEmpty());
    EXPECT_EQ(c.teamName->currentText(), QStringLiteral("Red"));
    EXPECT_EQ(c.teamAbbrev->text(), QStringLiteral("RD"));
    // While browsing, the model and skin boxes hold just the team's own values. The full choice
    // appears once editing begins.
    EXPECT_EQ(items(c.teamModel), QStringList{QStringLiteral("male")});
    EXPECT_EQ(items(c.teamSkin), QStringList{QStringLiteral("grunt")});
    EXPECT_EQ(items(c.playersList), (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(c.numberOfTeams->text(), QStringLiteral("Total Teams: 1"));
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 2"));
    EXPECT_EQ(c.editBot->text(), QStringLiteral("Edit Bot Settings in Editor..."));
    EXPECT_EQ(c.playersCheck->toolTip(), QStringLiteral("Select or remove players on team."));
    EXPECT_TRUE(c.close->isDefault());
    expectBrowsing(c);
}

// Follows one new team from the prompt to the saved entry: "Blue Team" becomes "BlueTeam", Bravo
// is ticked, and Save stores the abbreviation and the member.
TEST_F(TeamEditor, NewTeamLosesItsSpacesAndIsSavedWithTheTickedBots)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(QStringLiteral("Blue Team"));
    c.teamNew->click();
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("New Team Name"));
    EXPECT_EQ(m_seam.boxes()[0].text, QStringLiteral("Enter name of new Team:"));
    // The callback handed over in open() has run once for the team that was made. For refused
    // names it is not called at all.
    EXPECT_EQ(m_discarded, 1);
    // The team enters the table at index 1 as soon as it is named, before Save. That is why
    // cancelling a new team has to take it out again.
    ASSERT_EQ(m_store.TeamCount(), 2);
    EXPECT_EQ(m_store.TeamTable()[1].TeamName, QStringLiteral("BlueTeam"));
    EXPECT_EQ(c.teamName->currentText(), QStringLiteral("BlueTeam"));
    EXPECT_TRUE(d->isNewTeam());
    // A new team can be saved at once, with nothing changed yet, unlike a team opened with Edit.
    EXPECT_TRUE(c.save->isEnabled());
    expectEditing(c);
    EXPECT_EQ(items(c.playersCheck), (QStringList{"Alpha", "Bravo"}));
    EXPECT_TRUE(ticked(c.playersCheck).isEmpty());
    EXPECT_EQ(c.teamModel->currentText(), QStringLiteral("male"));
    EXPECT_EQ(c.teamSkin->currentText(), QStringLiteral("grunt"));

    tick(c.playersCheck, QStringLiteral("Bravo"), true);
    // The count follows the ticks while editing, ahead of any Save.
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 1"));
    c.teamAbbrev->setText(QStringLiteral("BT"));
    c.save->click();
    // Index 1 is the new team, behind Red at 0. The entry is looked up after Save, so it shows
    // what Save wrote.
    const TeamEntry &blue = m_store.TeamTable()[1];
    EXPECT_EQ(blue.TeamAbbrev, QStringLiteral("BT"));
    EXPECT_EQ(blue.Members, QStringList{QStringLiteral("Bravo")});
    EXPECT_EQ(c.numberOfTeams->text(), QStringLiteral("Total Teams: 2"));
    EXPECT_FALSE(d->isNewTeam());
    expectBrowsing(c);
    EXPECT_EQ(items(c.playersList), QStringList{QStringLiteral("Bravo")});
}

// A refused name leaves no trace: no entry in the table, no call of the callback, and the dialog
// stays in browsing mode.
TEST_F(TeamEditor, EmptyBlankOrUnsafeNamesMakeNoTeam)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    // The empty optional stands for no answer, the null string for an answer without text. Three
    // spaces come to nothing because New strips spaces. The last two hold a bracket and a double
    // quote, which mark off member lists and names in a team line.
    for (const std::optional<QString> &answer :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral("   ")), std::optional<QString>(QStringLiteral("Red[1]")),
          std::optional<QString>(QStringLiteral("Q\"uote"))}) {
        m_seam.answerText(answer);
        c.teamNew->click();
    }
    EXPECT_EQ(m_store.TeamCount(), 1);
    EXPECT_EQ(m_discarded, 0);
    expectBrowsing(c);
}

// Cancel on a team that was never saved undoes its creation: the table goes from two entries back
// to one.
TEST_F(TeamEditor, NewThenCancelRemovesTheTeamAndSelectsNone)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(QStringLiteral("Green"));
    c.teamNew->click();
    c.cancel->click();
    EXPECT_EQ(m_store.TeamCount(), 1);
    EXPECT_EQ(c.teamName->count(), 1);
    // Red is still in the box, but nothing is selected; the dialog does not fall back to the team
    // shown before New.
    EXPECT_EQ(c.teamName->currentIndex(), -1);
    EXPECT_TRUE(c.teamAbbrev->text().isEmpty());
    expectBrowsing(c);
}

// The team table holds 201 teams: New on a full one says so, opens
// nothing, and the Cancel after it deletes nothing.
TEST_F(TeamEditor, NewOnAFullTableSaysThereIsNoRoomAndCancelThenDeletesNothing)
{
    load();
    // Filled past the dialog, straight through setTables, with the names t0 to t200. The last name
    // then tells whether an entry was removed or added at the end.
    QList<TeamEntry> teams;
    for (int i = 0; i < 201; ++i) {
        TeamEntry t;
        t.TeamName = QStringLiteral("t%1").arg(i);
        teams << t;
    }
    m_store.setTables(m_store.BotTable(), teams, m_store.VWepModels());
    auto d = open();
    const Controls c = controls(*d);
    // The name is asked for before the room is checked, so an answer is needed even though the
    // team is refused.
    m_seam.answerText(QStringLiteral("Green"));
    c.teamNew->click();
    // The name asked for, then the refusal.
    ASSERT_EQ(m_seam.boxes().size(), 2) << m_seam.titles().join(u',').toStdString();
    EXPECT_EQ(m_seam.boxes()[1].text, QStringLiteral("There is no room for another team: KZM holds at most 201 teams."));
    EXPECT_EQ(m_store.TeamCount(), 201);
    expectBrowsing(c);
    // Cancel is disabled in browsing mode, and click() does nothing on a disabled button, so the
    // table keeps its 201 entries.
    c.cancel->click();
    EXPECT_EQ(m_store.TeamCount(), 201);
    EXPECT_EQ(m_store.TeamTable().last().TeamName, QStringLiteral("t200"));
}

// Save ends the team's time as a new one. A later Cancel must then drop only the pending edits and
// not remove the team, as it does for a team that was never saved.
TEST_F(TeamEditor, NewSaveEditCancelKeepsTheTeam)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerText(QStringLiteral("Green"));
    c.teamNew->click();
    c.teamAbbrev->setText(QStringLiteral("GR"));
    tick(c.playersCheck, QStringLiteral("Alpha"), true);
    c.save->click();
    // A copy, not a reference: compared with the table after Cancel, a reference would only be
    // checked against itself.
    const TeamEntry saved = m_store.TeamTable()[1];

    c.teamEdit->click();
    choose(c.teamModel, QStringLiteral("female"));
    tick(c.playersCheck, QStringLiteral("Bravo"), true);
    c.cancel->click();
    ASSERT_EQ(m_store.TeamCount(), 2);
    // Compares the whole entry, so neither the chosen model nor the extra tick on Bravo may have
    // reached the store.
    EXPECT_EQ(m_store.TeamTable()[1], saved);
    EXPECT_EQ(items(c.playersList), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 1"));
    expectBrowsing(c);
}

// Model and skin are stored as a pair. Both chosen: both are kept. None as the model, or a model
// with no skin chosen: both fields become "None", so female without a skin does not survive as
// half a pair.
TEST_F(TeamEditor, SaveTakesModelAndSkinByTheThreeWayRule)
{
    struct Case
    {
        const char *name;
        QString model; // chosen; empty: leave the team's own
        QString skin;  // chosen; empty: none chosen
        QString savedModel;
        QString savedSkin;
    };
    const Case cases[] = {
        {"a model and a skin", "female", "athena", "female", "athena"},
        {"None without a skin", "None", "", "None", "None"},
        {"a model without a skin", "female", "", "None", "None"},
    };
    for (const Case &k : cases) {
        // Adds the case's name to any failure inside this pass of the loop.
        SCOPED_TRACE(k.name);
        load();
        // Every pass starts from the first two bots and the first team of a fresh load, so nothing
        // saved by the previous case carries over.
        m_store.setTables(m_store.BotTable().mid(0, 2), m_store.TeamTable().mid(0, 1), m_store.VWepModels());
        auto d = open();
        const Controls c = controls(*d);
        c.teamEdit->click();
        choose(c.teamModel, k.model);
        // Index -1 makes sure no skin is chosen, whatever choosing the model may have left
        // selected.
        if (!k.skin.isEmpty())
            choose(c.teamSkin, k.skin);
        else
            c.teamSkin->setCurrentIndex(-1);
        c.save->click();
        EXPECT_EQ(m_store.TeamTable()[0].TeamModel, k.savedModel);
        EXPECT_EQ(m_store.TeamTable()[0].TeamSkin, k.savedSkin);
    }
    // A team without a model is written with two double quotes.
    EXPECT_EQ(teamLine(m_store.TeamTable()[0]),
              QByteArrayLiteral("\"Red\" \"RD\" \"\"[\"Alpha\" \"Bravo\" ]"));
}

// "ghost" has no folder, so the boxes have nothing to select. Save then leaves the stored pair
// alone instead of applying the rule that turns a missing skin into "None"; otherwise a missing
// folder would cost the team its model as soon as its members were edited.
TEST_F(TeamEditor, AMissingModelFolderKeepsTheTeamsModelAndSkin)
{
    load();
    m_store.TeamTable()[0].TeamModel = QStringLiteral("ghost");
    m_store.TeamTable()[0].TeamSkin = QStringLiteral("boo");
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    EXPECT_EQ(c.teamModel->currentIndex(), -1);
    EXPECT_EQ(c.teamSkin->count(), 0);
    // Changing a tick enables Save, and shows that the members are stored while model and skin
    // stay.
    tick(c.playersCheck, QStringLiteral("Bravo"), false);
    c.save->click();
    EXPECT_EQ(m_store.TeamTable()[0].TeamModel, QStringLiteral("ghost"));
    EXPECT_EQ(m_store.TeamTable()[0].TeamSkin, QStringLiteral("boo"));
    EXPECT_EQ(m_store.TeamTable()[0].Members, QStringList{QStringLiteral("Alpha")});
}

// An empty abbreviation is not stored: Save keeps the old "RD" and puts it back into the field.
TEST_F(TeamEditor, AClearedAbbreviationIsKept)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    c.teamAbbrev->clear();
    // Choosing a skin, even the one the team already has, enables Save. Clearing the abbreviation
    // alone would leave the button disabled and the click without effect.
    choose(c.teamSkin, QStringLiteral("grunt"));
    c.save->click();
    EXPECT_EQ(m_store.TeamTable()[0].TeamAbbrev, QStringLiteral("RD"));
    EXPECT_EQ(c.teamAbbrev->text(), QStringLiteral("RD"));
}

// Model, skin and ticks enable Save, the abbreviation does not; a new abbreviation is stored only
// along with a change of the others.
TEST_F(TeamEditor, ChangingOnlyTheAbbreviationLeavesSaveDisabled)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    EXPECT_FALSE(c.save->isEnabled());
    // Real mouse and key events, because setText() does not send the signals that only typing by a
    // user sends.
    QTest::mouseClick(c.teamAbbrev, Qt::LeftButton);
    QTest::keyClicks(c.teamAbbrev, QStringLiteral("X"));
    EXPECT_FALSE(c.save->isEnabled());
    // "male" is the model Red already has: the act of choosing enables Save, not a difference in
    // value.
    choose(c.teamModel, QStringLiteral("male"));
    EXPECT_TRUE(c.save->isEnabled());
}

// Guards the upper end of the skin search: with two skins the last one sits at index 1, and a loop
// that stopped one short would miss it.
TEST_F(TeamEditor, TheLastSkinOfAModelIsSelectedWhenEditingBegins)
{
    load();
    const ModelEntry *male = model(QStringLiteral("male"));
    ASSERT_NE(male, nullptr);
    // With a single skin, the last would also be the first and index 0 would prove nothing.
    ASSERT_GE(male->Skins.size(), 2);
    // Stored in capitals, so the skin is found only if case is ignored.
    m_store.TeamTable()[0].TeamSkin = male->Skins.toList().last().toUpper();
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    EXPECT_EQ(c.teamSkin->currentIndex(), male->Skins.size() - 1);
    // The selection made by the dialog itself does not count as a change by the user.
    EXPECT_FALSE(c.save->isEnabled());
}

// Two different comparisons meet here. "alpha" ticks the bot Alpha, yet the menu finds no bot to
// edit for it, as that lookup respects case.
TEST_F(TeamEditor, MembersAreTickedIgnoringCaseButThePopUpWantsAnExactName)
{
    load();
    m_store.TeamTable()[0].Members = {QStringLiteral("alpha"), QStringLiteral("Bravo"),
                                      QStringLiteral("Gone")};
    auto d = open();
    const Controls c = controls(*d);
    QList<int> opened;
    // The runner is called with each bot editor in place of the usual way of running it, so the
    // test can record the bot's index without a user closing a window.
    d->setBotEditorRunner([&](BotEditorDialog &editor) {
        opened.append(editor.currentBotIndex());
        EXPECT_EQ(editor.findChild<QComboBox *>(QStringLiteral("PlayerList"))->currentIndex(),
                  editor.currentBotIndex());
    });

    // A member without a bot of that exact name opens nothing.
    c.playersList->setCurrentRow(0);
    // setCurrentRow() sends no click, so the signal is emitted by hand; the menu entry takes the
    // member's name in response.
    emit c.playersList->itemClicked(c.playersList->item(0));
    EXPECT_EQ(c.editBot->text(), QStringLiteral("Edit alpha..."));
    // An open pop-up takes mouse and keyboard input, so it is put away before its action is
    // triggered.
    c.editMenu->hide();
    c.editBot->trigger();
    EXPECT_TRUE(opened.isEmpty());

    c.playersList->setCurrentRow(1);
    emit c.playersList->itemClicked(c.playersList->item(1));
    EXPECT_EQ(c.editBot->text(), QStringLiteral("Edit Bravo..."));
    c.editMenu->hide();
    c.editBot->trigger();
    // Bravo is the second bot in the table, hence index 1. The earlier try with "alpha" added
    // nothing.
    EXPECT_EQ(opened, QList<int>{1});

    // A member whose bot is gone stays listed, is not ticked, and the next Save drops it.
    EXPECT_EQ(items(c.playersList), (QStringList{"alpha", "Bravo", "Gone"}));
    c.teamEdit->click();
    EXPECT_EQ(ticked(c.playersCheck), (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 2"));
    // No tick changes here; the click signal alone enables Save, which is disabled right after
    // Edit.
    emit c.playersCheck->itemClicked(c.playersCheck->item(0));
    c.save->click();
    // The members are rebuilt from the ticked bots, so "alpha" is now stored in the bot's own
    // spelling and "Gone" has dropped out.
    EXPECT_EQ(m_store.TeamTable()[0].Members, (QStringList{"Alpha", "Bravo"}));
}

// Both bots are called Alpha, so the member Alpha matches indexes 0 and 1, and the editor is run
// for each in table order.
TEST_F(TeamEditor, DuplicateBotNamesOpenTheEditorOncePerBot)
{
    load();
    m_store.BotTable()[1].BotName = QStringLiteral("Alpha");
    auto d = open();
    const Controls c = controls(*d);
    QList<int> opened;
    d->setBotEditorRunner([&](BotEditorDialog &editor) { opened.append(editor.currentBotIndex()); });
    // The action works from the current row, so no click signal is needed here.
    c.playersList->setCurrentRow(0);
    c.editBot->trigger();
    EXPECT_EQ(opened, (QList<int>{0, 1}));
}

// The limit is checked at Save, not while ticking, and a refusal keeps the dialog in editing mode
// with the ticks in place.
TEST_F(TeamEditor, MoreThanSixtyOneTickedBotsAreRefused)
{
    QByteArray cfg = "[bots]\r\n";
    // Makes one bot more than a team can hold: Bot0 to Bot61, 62 in all.
    for (int i = 0; i < MaxMembers + 1; ++i)
        cfg += "\"Bot" + QByteArray::number(i) + "\" \"male/grunt\" 1 1 1 1 0 0 5\r\n";
    cfg += "[teams]\r\n\"Red\" \"RD\" \"male/grunt\"[\"Bot0\" ]\r\n[view weapons]\r\n";
    load(cfg);
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    for (int i = 0; i < c.playersCheck->count(); ++i)
        c.playersCheck->item(i)->setCheckState(Qt::Checked);
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 62"));
    c.save->click();
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Too many bots on team"));
    EXPECT_TRUE(m_seam.boxes()[0].text.contains(QStringLiteral("61")));
    EXPECT_EQ(m_store.TeamTable()[0].Members, QStringList{QStringLiteral("Bot0")});
    EXPECT_TRUE(d->isEditing());

    // Item 61 is the last of the 62. Unticking it leaves 61, which is still allowed, so the limit
    // itself is included.
    c.playersCheck->item(61)->setCheckState(Qt::Unchecked);
    c.save->click();
    EXPECT_EQ(m_store.TeamTable()[0].Members.size(), MaxMembers);
    EXPECT_FALSE(d->isEditing());
}

// One team is deleted in two rounds: No must leave it alone, Yes must remove it. As it was the
// only one, the dialog then has nothing to show and clears every field.
TEST_F(TeamEditor, DeleteAsksWithNoAsTheDefaultAndBlanksWhenNoneIsLeft)
{
    load();
    auto d = open();
    const Controls c = controls(*d);
    m_seam.answerNo();
    c.teamDel->click();
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Confirm Team Delete"));
    EXPECT_EQ(m_seam.boxes()[0].text, QStringLiteral("You are about to delete Red.  Are you sure?"));
    EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Critical);
    // No is the preset button, so a hasty Enter does not delete the team.
    EXPECT_TRUE(m_seam.boxes()[0].defaultNo);
    EXPECT_EQ(m_store.TeamCount(), 1);

    m_seam.answerYes();
    c.teamDel->click();
    EXPECT_EQ(m_store.TeamCount(), 0);
    EXPECT_EQ(c.teamName->currentIndex(), -1);
    EXPECT_TRUE(c.teamAbbrev->text().isEmpty());
    EXPECT_EQ(c.teamModel->count(), 0);
    EXPECT_EQ(c.teamSkin->count(), 0);
    EXPECT_EQ(c.playersList->count(), 0);
    EXPECT_EQ(c.numberOfTeams->text(), QStringLiteral("Total Teams: 0"));
}

// Names with characters that have a meaning in bots.cfg are held back from the boxes, so the user
// cannot choose a model or skin that the file could not carry.
TEST_F(TeamEditor, ModelsAndSkinsBotsCfgCannotHoldAreNotOffered)
{
    for (const QString &folder : test::nameableHere({"my#model", "st*r", "[x]", "qu\"ote"}))
        m_tree.addSkin(folder, QStringLiteral("grunt"));
    // A bad skin costs only itself: the female folder stays on offer with its other skins.
    m_tree.addSkin(QStringLiteral("female"), QStringLiteral("x#y"))
        .addSkin(QStringLiteral("female"), QStringLiteral("a[b"));
    load();
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    QStringList models = items(c.teamModel);
    // Sorted because the order of the folders is not under test. Capitals sort before small
    // letters, which puts "None" in front of "female".
    models.sort();
    EXPECT_EQ(models,
              (QStringList{QStringLiteral("None"), QStringLiteral("female"), QStringLiteral("male")}));
    choose(c.teamModel, QStringLiteral("female"));
    QStringList skins = items(c.teamSkin);
    skins.sort();
    EXPECT_EQ(skins, (QStringList{QStringLiteral("athena"), QStringLiteral("venus")}));
}

TEST_F(TeamEditor, ABotWhoseNameBotsCfgCannotHoldAsAMemberIsRefusedAtSaveByName)
{
    // Read from the file, the bot's own line stands; as a member of a team
    // without a model its "/" would be taken for the team's model.
    load(QByteArrayLiteral("[bots]\r\n"
                           "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                           "\"A/B\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                           "[teams]\r\n"
                           "\"Blue\" \"BL\" \"\"[\"Alpha\" ]\r\n"
                           "[view weapons]\r\n"));
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    tick(c.playersCheck, QStringLiteral("A/B"), true);
    // Shows that the refusal comes from Save itself and not from a disabled button.
    ASSERT_TRUE(c.save->isEnabled());
    c.save->click();
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Team Configuration"));
    EXPECT_EQ(
        m_seam.boxes()[0].text,
        QStringLiteral("A bot name cannot hold a tab, a line break or any of the characters \" # \\ * /, "
                       "because the bots.cfg file could not be read back.\r\n"
                       "Untick these bots, then save again:\r\nA/B"));
    EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Warning);
    // Still editing, nothing changed.
    expectEditing(c);
    EXPECT_EQ(m_store.TeamTable()[0].Members, QStringList{QStringLiteral("Alpha")});

    tick(c.playersCheck, QStringLiteral("A/B"), false);
    c.save->click();
    expectBrowsing(c);
    // With the tick gone, the team is written just as it was read.
    EXPECT_TRUE(savedBotsCfg().contains("\"Blue\" \"BL\" \"\"[\"Alpha\" ]\r\n"));
}

TEST_F(TeamEditor, MembersEndAtTheFirstEmptySlot)
{
    load();
    // A table filled by code may hold names after an empty slot; they are
    // not members, whichever walk looks.
    m_store.TeamTable()[0].Members = {QStringLiteral("Alpha"), QString(), QStringLiteral("Bravo")};
    auto d = open();
    const Controls c = controls(*d);
    // Index 1 is the empty slot, so the list, the ticks and the count all stop after Alpha;
    // skipping the gap instead would give two members.
    EXPECT_EQ(items(c.playersList), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 1"));
    c.teamEdit->click();
    EXPECT_EQ(ticked(c.playersCheck), QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(c.numberOfPlayers->text(), QStringLiteral("Total Bots on Team: 1"));
    // Cancel gives back the members the team showed.
    c.cancel->click();
    EXPECT_EQ(m_store.TeamTable()[0].Members, QStringList{QStringLiteral("Alpha")});
    EXPECT_EQ(items(c.playersList), QStringList{QStringLiteral("Alpha")});
}

// Red lists Bravo, but the file has no such bot, so saving Red drops the name. Blue, which was not
// edited, keeps its empty model and empty member list.
TEST_F(TeamEditor, AnEditedTeamIsWrittenToBotsCfgByteForByte)
{
    load(QByteArrayLiteral("[bots]\r\n"
                           "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                           "[teams]\r\n"
                           "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n"
                           "\"Blue\" \"BL\" \"\"[]\r\n"
                           "[view weapons]\r\n"
                           "\"male\"\r\n"));
    auto d = open();
    const Controls c = controls(*d);
    c.teamEdit->click();
    choose(c.teamModel, QStringLiteral("female"));
    choose(c.teamSkin, QStringLiteral("athena"));
    c.teamAbbrev->setText(QStringLiteral("R"));
    c.save->click();

    // Bot fields are padded to 14 characters: "Alpha" with its quotes takes 7 and gets 7 spaces, a
    // single digit gets 13, and the last value none. The blank line at the end arises because the
    // weapons text already ends in a line break and the writer adds another.
    const QByteArray expected = "[bots]\r\n"
                                "\"Alpha\"       \"male/grunt\"  3             4             2             7"
                                "             0             1             100\r\n"
                                "[teams]\r\n"
                                "\"Red\" \"R\" \"female/athena\"[\"Alpha\" ]\r\n"
                                "\"Blue\" \"BL\" \"\"[]\r\n"
                                "[view weapons]\r\n"
                                "\"male\"\r\n"
                                "\r\n";
    EXPECT_EQ(savedBotsCfg(), expected);
}

} // namespace
} // namespace kzm
