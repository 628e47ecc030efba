/*
 * Drives the two spawn dialogs through their real widgets and checks the command text and the
 * launcher.cfg that result. A fixture holds a small table of bots and teams, the settings, the
 * selection and the dialog owner, all sharing one scripted seam that records message boxes. Tests
 * open a dialog, mark rows or pick a team, and press Close, which is the step that turns the marks
 * into text in the selection. Writing the file comes afterwards and depends on the game type set
 * at that moment.
 */
#include "spawn/ui/CtfSpawnDialog.h"
#include "spawn/ui/DeathmatchSpawnDialog.h"
#include "spawn/ui/SpawnDialogOwner.h"

#include "bots/BotsStore.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "spawn/SpawnSelection.h"
#include "support/ScriptedUserSeam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kzm {
namespace {

// Builds a team whose abbreviation is the first two characters of its name, so "Alpha" gets "Al".
// Empty members are kept as given, which the empty slot test relies on.
TeamEntry team(const QString &name, const QStringList &members)
{
    TeamEntry t;
    t.TeamName = name;
    t.TeamAbbrev = name.left(2);
    t.Members = members;
    return t;
}

// Counts from 1, not 0: numbered("c", 3) gives c1, c2, c3, so the bot in list row 0 is b1. A count
// of 0 gives an empty list.
QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i);
    return out;
}

// Starts each test with three bots (b1 to b3) and three teams of 2, 1 and 3 members, with
// deathmatch as the game type. The expected totals and row numbers below follow from these tables
// unless a test replaces them.
class SpawnDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // This folder has the same name as the game directory setting below, and launcherCfg()
        // reads the written file from it.
        QDir().mkpath(dir.filePath(QStringLiteral("tarvex")));
        selection.setGameDirectory([this] { return dir.path(); });
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
        // Deathmatch is the default for writing launcher.cfg, so a test that wants the CTF text in
        // the file must set optCTF before it calls WriteLauncherCfg().
        settings.setChoice(FieldId::optDM, true);

        QList<BotEntry> bots;
        for (const QString &name : numbered(QStringLiteral("b"), 3)) {
            BotEntry bot;
            bot.BotName = name;
            bots << bot;
        }
        store.setTables(bots,
                        {team(QStringLiteral("Alpha"), {QStringLiteral("a1"), QStringLiteral("a2")}),
                         team(QStringLiteral("Bravo"), {QStringLiteral("b1")}),
                         team(QStringLiteral("Charlie"), numbered(QStringLiteral("c"), 3))},
                        QString());
    }

    // Shows the dialog and then asks the owner for its pointer. Fetch it anew after anything that
    // makes the owner drop its dialogs, because an earlier pointer then no longer refers to the
    // current one. The checks are not fatal, so a null pointer is reported but still returned.
    QDialog *open(bool ctf)
    {
        dialogs.show(ctf);
        // Both branches are cast because the conditional operator needs a common type, and the two
        // dialog classes are different ones.
        QDialog *d =
            ctf ? static_cast<QDialog *>(dialogs.ctfDialog()) : static_cast<QDialog *>(dialogs.dmDialog());
        EXPECT_NE(d, nullptr);
        EXPECT_TRUE(d && d->isVisible());
        return d;
    }

    // Finds a widget by type and object name, so the names used in the tests are part of what the
    // dialogs must keep. A miss is reported with the name, yet null is still returned and the
    // caller's next use of it would crash.
    template <typename T> T *child(QDialog *d, const char *name)
    {
        T *w = d->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Changes the check state directly on the item. The list signals the change at once, so by the
    // time this returns the dialog may have refused it and cleared the mark again; follow with
    // marked() when the outcome matters.
    void mark(QDialog *d, const char *list, int row, bool on = true)
    {
        child<QListWidget>(d, list)->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    bool marked(QDialog *d, const char *list, int row)
    {
        return child<QListWidget>(d, list)->item(row)->checkState() == Qt::Checked;
    }

    QString labelText(QDialog *d, const char *name) { return child<QLabel>(d, name)->text(); }

    void pickYourTeam(QDialog *d, const QString &name)
    {
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. It is therefore emitted by hand, after the index is in place, so that the
        // dialog reacts as it would to a real pick.
        auto *box = child<QComboBox>(d, "YourTeam");
        const int index = box->findText(name);
        // Leaves only this helper on failure; the calling test carries on without a team picked.
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void clickClose(QDialog *d) { QTest::mouseClick(child<QPushButton>(d, "Close"), Qt::LeftButton); }

    QByteArray launcherCfg()
    {
        QFile f(dir.filePath(QStringLiteral("tarvex/launcher.cfg")));
        // The marker text keeps an absent file apart from one that exists but is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Order matters from here down: each object is built from those above it, and destruction runs
    // in reverse, so the dialogs go before the store, selection and settings they were given.
    QTemporaryDir dir;
    test::ScriptedUserSeam seam;
    BotsStore store{seam, PlatformFlavour::posix()};
    LaunchSettings settings;
    SpawnSelection selection{store, settings, PlatformFlavour::posix()};
    SpawnDialogOwner dialogs{store, selection, settings, seam, nullptr};
};

TEST_F(SpawnDialogsTest, DeathmatchDialogOpensInTeamsModeWithTheStoresNames)
{
    QDialog *d = open(false);
    EXPECT_EQ(d->objectName(), QStringLiteral("frmLaunch"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Spawn Specific Bots/Teams"));
    EXPECT_TRUE(d->isModal());
    EXPECT_TRUE(child<QRadioButton>(d, "TeamsOpt")->isChecked());
    EXPECT_EQ(child<QRadioButton>(d, "TeamsOpt")->text(), QStringLiteral("Specific Teams"));
    EXPECT_EQ(child<QRadioButton>(d, "Botsopt")->text(), QStringLiteral("Specific Bots"));
    auto *teams = child<QListWidget>(d, "TeamList");
    auto *bots = child<QListWidget>(d, "BotList");
    EXPECT_TRUE(teams->isVisible());
    EXPECT_FALSE(bots->isVisible());
    EXPECT_FALSE(bots->isEnabled());
    ASSERT_EQ(teams->count(), 3);
    EXPECT_EQ(teams->item(2)->text(), QStringLiteral("Charlie"));
    EXPECT_EQ(bots->count(), 3);
    auto *yours = child<QComboBox>(d, "YourTeam");
    EXPECT_TRUE(yours->isEditable());
    // Three teams plus a last entry that is a single blank. The edit text nevertheless starts out
    // truly empty, not as that blank.
    ASSERT_EQ(yours->count(), 4);
    EXPECT_EQ(yours->itemText(3), QStringLiteral(" "));
    EXPECT_EQ(yours->currentText(), QString());
    EXPECT_EQ(labelText(d, "lblYourTeam"), QStringLiteral("Your Team:"));
    EXPECT_EQ(labelText(d, "lblSelectedTotal"), QStringLiteral("0/3"));
    auto *close = child<QPushButton>(d, "Close");
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close"));
    EXPECT_TRUE(close->isDefault());
}

TEST_F(SpawnDialogsTest, DeathmatchTeamsBecomeAJoinLineAndATeamsLine)
{
    QDialog *d = open(false);
    pickYourTeam(d, QStringLiteral("Alpha"));
    // Alpha has a1 and a2. Your own team has its own total, separate from that of the opposing
    // teams.
    EXPECT_EQ(labelText(d, "lblYSelBotTotal"), QStringLiteral("2 bots"));
    mark(d, "TeamList", 1);
    mark(d, "TeamList", 2);
    EXPECT_EQ(labelText(d, "lblSelectedTotal"), QStringLiteral("2/3"));
    // Bravo's 1 member plus Charlie's 3; Alpha is not included.
    EXPECT_EQ(labelText(d, "lblSelBotTotal"), QStringLiteral("4 bots"));
    clickClose(d);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(selection.DMSpawnCommand(), QStringLiteral("cmd join Alpha\r\nsv teams Bravo Charlie"));
    ASSERT_TRUE(selection.WriteLauncherCfg());
    // The command itself has no line end after its last line; writing the file adds one.
    EXPECT_EQ(launcherCfg(), QByteArray("cmd join Alpha\r\nsv teams Bravo Charlie\r\n"));
    EXPECT_TRUE(seam.boxes().isEmpty());
}

TEST_F(SpawnDialogsTest, DeathmatchEmptyCases)
{
    // Your team chosen, nothing marked: no text at all.
    QDialog *d = open(false);
    pickYourTeam(d, QStringLiteral("Alpha"));
    clickClose(d);
    EXPECT_EQ(selection.DMSpawnCommand(), QString());
    ASSERT_TRUE(selection.WriteLauncherCfg());
    // An empty command still produces a file, holding nothing but the line end that writing adds.
    EXPECT_EQ(launcherCfg(), QByteArray("\r\n"));

    // No own team, one team marked: the join line keeps its blank.
    d = open(false);
    // The dialog was closed with Alpha picked and is reused, so the name has to be cleared to get
    // the case without an own team.
    child<QComboBox>(d, "YourTeam")->setEditText(QString());
    mark(d, "TeamList", 1);
    clickClose(d);
    EXPECT_EQ(selection.DMSpawnCommand(), QStringLiteral("cmd join \r\nsv teams Bravo"));
}

TEST_F(SpawnDialogsTest, DeathmatchBotsModeSwapsTheListsAndKeepsTheTeamMarks)
{
    QDialog *d = open(false);
    mark(d, "TeamList", 0);
    child<QRadioButton>(d, "Botsopt")->click();
    EXPECT_TRUE(child<QRadioButton>(d, "Botsopt")->isChecked());
    EXPECT_FALSE(child<QListWidget>(d, "TeamList")->isVisible());
    EXPECT_FALSE(child<QComboBox>(d, "YourTeam")->isVisible());
    EXPECT_FALSE(child<QLabel>(d, "lblYourTeam")->isVisible());
    EXPECT_FALSE(child<QLabel>(d, "lblSelBotTotal")->isVisible());
    EXPECT_FALSE(child<QLabel>(d, "lblYSelBotTotal")->isVisible());
    EXPECT_TRUE(child<QListWidget>(d, "BotList")->isVisible());
    EXPECT_TRUE(child<QListWidget>(d, "BotList")->isEnabled());
    // The total follows the visible list: the team marked above is no longer counted, although its
    // mark is kept.
    EXPECT_EQ(labelText(d, "lblSelectedTotal"), QStringLiteral("0/3"));
    mark(d, "BotList", 0);
    mark(d, "BotList", 1);
    EXPECT_EQ(labelText(d, "lblSelectedTotal"), QStringLiteral("2/3"));
    clickClose(d);
    // Only the list of the current mode goes into the text, so the marked Alpha does not appear.
    EXPECT_EQ(selection.DMSpawnCommand(), QStringLiteral("sv bots b1 b2"));

    d = open(false);
    // The reopened dialog is still in bots mode, so the teams have to be brought back before their
    // total shows again.
    child<QRadioButton>(d, "TeamsOpt")->click();
    EXPECT_TRUE(marked(d, "TeamList", 0));
    EXPECT_EQ(labelText(d, "lblSelectedTotal"), QStringLiteral("1/3"));
}

TEST_F(SpawnDialogsTest, DeathmatchRefusesYourTeamAsAnOpponentAndTheReverse)
{
    QDialog *d = open(false);
    pickYourTeam(d, QStringLiteral("Alpha"));
    mark(d, "TeamList", 0);
    ASSERT_EQ(seam.boxes().size(), 1);
    EXPECT_EQ(seam.boxes()[0].title, QStringLiteral("Team already taken"));
    EXPECT_EQ(seam.boxes()[0].text, QStringLiteral("Alpha is already selected as your Team."));
    EXPECT_EQ(seam.boxes()[0].icon, UserSeam::Icon::Information);
    // The refusal undoes the mark just made, and the total goes back with it.
    EXPECT_FALSE(marked(d, "TeamList", 0));
    EXPECT_EQ(labelText(d, "lblSelectedTotal"), QStringLiteral("0/3"));

    mark(d, "TeamList", 1);
    pickYourTeam(d, QStringLiteral("Bravo"));
    ASSERT_EQ(seam.boxes().size(), 2);
    EXPECT_EQ(seam.boxes()[1].title, QStringLiteral("Team already taken"));
    EXPECT_EQ(seam.boxes()[1].text, QStringLiteral("Bravo is already selected as an opposing Team."));
    // In this direction the pick is what gets undone: the name is cleared and its total drops to
    // 0, while Bravo stays marked as an opponent.
    EXPECT_EQ(child<QComboBox>(d, "YourTeam")->currentText(), QString());
    EXPECT_EQ(labelText(d, "lblYSelBotTotal"), QStringLiteral("0 bots"));
    EXPECT_TRUE(marked(d, "TeamList", 1));

    pickYourTeam(d, QStringLiteral("Charlie"));
    EXPECT_EQ(labelText(d, "lblYSelBotTotal"), QStringLiteral("3 bots"));
    // The extra letter leaves a text that matches no team, so the count must follow typing as well
    // as picking.
    QTest::keyClicks(child<QComboBox>(d, "YourTeam")->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(labelText(d, "lblYSelBotTotal"), QStringLiteral("0 bots"));
}

TEST_F(SpawnDialogsTest, CaptureTheFlagDialogHasBothSides)
{
    QDialog *d = open(true);
    EXPECT_EQ(d->objectName(), QStringLiteral("frmCTFLaunch"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Spawn Specific Bots/Teams for CTF game"));
    for (const char *name : {"TeamList", "TeamList2"})
        EXPECT_TRUE(child<QListWidget>(d, name)->isVisible()) << name;
    for (const char *name : {"BotList", "BotList2"}) {
        EXPECT_FALSE(child<QListWidget>(d, name)->isVisible()) << name;
        EXPECT_FALSE(child<QListWidget>(d, name)->isEnabled()) << name;
        EXPECT_EQ(child<QListWidget>(d, name)->count(), 3);
    }
    EXPECT_EQ(labelText(d, "lblRedTeam"), QStringLiteral("Red Team"));
    EXPECT_EQ(labelText(d, "lblBlueTeam"), QStringLiteral("Blue Team"));
    EXPECT_EQ(labelText(d, "lblRedSelectedTotal"), QStringLiteral("0/3"));
    EXPECT_EQ(labelText(d, "lblBlueSelectedTotal"), QStringLiteral("0/3"));
    EXPECT_EQ(
        labelText(d, "lblExplain"),
        QStringLiteral("Pick the Teams or Bots you want to join the game. When Quake starts you'll have the "
                       "option of joining either the red or the blue team."));
    EXPECT_TRUE(child<QPushButton>(d, "Close")->isDefault());
    // Nothing marked: no text.
    clickClose(d);
    EXPECT_EQ(selection.CTFSpawnCommand(), QString());
}

TEST_F(SpawnDialogsTest, CaptureTheFlagTeamsPutTheirMembersTenToALine)
{
    // Tables are replaced before the dialog is opened, so its lists are filled from the new ones.
    // Twelve members are enough to pass the limit of ten: the red side needs a line of 10 and a
    // second of 2.
    store.setTables({},
                    {team(QStringLiteral("Reds"), numbered(QStringLiteral("a"), 12)),
                     team(QStringLiteral("Blues"), numbered(QStringLiteral("b"), 2))},
                    QString());
    QDialog *d = open(true);
    mark(d, "TeamList", 0);
    mark(d, "TeamList2", 1);
    // One marked out of the two teams now in the store, whereas the bot total counts members.
    EXPECT_EQ(labelText(d, "lblRedSelectedTotal"), QStringLiteral("1/2"));
    EXPECT_EQ(labelText(d, "lblRedSelBotTotal"), QStringLiteral("12 bots"));
    EXPECT_EQ(labelText(d, "lblBlueSelBotTotal"), QStringLiteral("2 bots"));
    clickClose(d);
    EXPECT_EQ(selection.CTFSpawnCommand(),
              QStringLiteral(
                  "sv redbots a1 a2 a3 a4 a5 a6 a7 a8 a9 a10\r\nsv redbots a11 a12\r\nsv bluebots b1 b2"));
    // The fixture starts in deathmatch, and WriteLauncherCfg() writes the text of the current
    // type; without this the CTF lines would not reach the file.
    settings.setChoice(FieldId::optCTF, true);
    ASSERT_TRUE(selection.WriteLauncherCfg());
    EXPECT_EQ(
        launcherCfg(),
        QByteArray(
            "sv redbots a1 a2 a3 a4 a5 a6 a7 a8 a9 a10\r\nsv redbots a11 a12\r\nsv bluebots b1 b2\r\n"));
}

TEST_F(SpawnDialogsTest, MembersEndAtTheFirstEmptySlotInCountsAndLines)
{
    // A team read from a file keeps no slot after an empty one; a table
    // filled by code may, and the dialogs walk it no further.
    QList<BotEntry> bots;
    QList<TeamEntry> teams;
    QString vwep;
    // The call gives a false result here and still delivers team T in the list, where it is row 0
    // for the marks below.
    ASSERT_FALSE(parseBotsCfg("[bots]\r\n[teams]\r\n\"T\" \"A\" \"male/grunt\" [\"a\" \"\" \"b\"]\r\n", bots,
                              teams, vwep));
    // U has a gap in the middle and V begins with one, so U counts 1 member (c) and V counts none,
    // although d and e are present.
    teams.append(team(QStringLiteral("U"), {QStringLiteral("c"), QString(), QStringLiteral("d")}));
    teams.append(team(QStringLiteral("V"), {QString(), QStringLiteral("e")}));
    store.setTables({}, teams, QString());

    QDialog *d = open(false);
    pickYourTeam(d, QStringLiteral("T"));
    EXPECT_EQ(labelText(d, "lblYSelBotTotal"), QStringLiteral("1 bots"));
    mark(d, "TeamList", 1);
    mark(d, "TeamList", 2);
    // U gives 1 and V gives 0.
    EXPECT_EQ(labelText(d, "lblSelBotTotal"), QStringLiteral("1 bots"));

    d = open(true);
    mark(d, "TeamList", 0);
    // V is marked on the red side but adds neither a bot to the count nor a name to the line,
    // leaving just T's a.
    mark(d, "TeamList", 2);
    mark(d, "TeamList2", 1);
    EXPECT_EQ(labelText(d, "lblRedSelBotTotal"), QStringLiteral("1 bots"));
    EXPECT_EQ(labelText(d, "lblBlueSelBotTotal"), QStringLiteral("1 bots"));
    clickClose(d);
    EXPECT_EQ(selection.CTFSpawnCommand(), QStringLiteral("sv redbots a\r\nsv bluebots c"));
    settings.setChoice(FieldId::optCTF, true);
    ASSERT_TRUE(selection.WriteLauncherCfg());
    EXPECT_EQ(launcherCfg(), QByteArray("sv redbots a\r\nsv bluebots c\r\n"));
}

TEST_F(SpawnDialogsTest, CaptureTheFlagOneRedBotGivesAnEmptyBlueLine)
{
    QDialog *d = open(true);
    child<QRadioButton>(d, "Botsopt")->click();
    EXPECT_TRUE(child<QListWidget>(d, "BotList")->isVisible());
    EXPECT_FALSE(child<QListWidget>(d, "TeamList2")->isVisible());
    EXPECT_FALSE(child<QLabel>(d, "lblRedSelBotTotal")->isVisible());
    mark(d, "BotList", 0);
    EXPECT_EQ(labelText(d, "lblRedSelectedTotal"), QStringLiteral("1/3"));
    EXPECT_EQ(labelText(d, "lblBlueSelectedTotal"), QStringLiteral("0/3"));
    clickClose(d);
    // Once either side has a mark, both lines are written. The blue one ends right after the
    // keyword, without the trailing blank that the deathmatch join line keeps.
    EXPECT_EQ(selection.CTFSpawnCommand(), QStringLiteral("sv redbots b1\r\nsv bluebots"));
}

TEST_F(SpawnDialogsTest, CaptureTheFlagRefusesTheSameTeamOrBotOnBothSides)
{
    QDialog *d = open(true);
    mark(d, "TeamList", 2);
    // The later mark loses: the blue one is taken back and the red one made first stays.
    mark(d, "TeamList2", 2);
    ASSERT_EQ(seam.boxes().size(), 1);
    EXPECT_EQ(seam.boxes()[0].title, QStringLiteral("Team already taken"));
    EXPECT_EQ(seam.boxes()[0].text, QStringLiteral("Charlie is already selected to be on the Red Team."));
    EXPECT_TRUE(marked(d, "TeamList", 2));
    EXPECT_FALSE(marked(d, "TeamList2", 2));
    EXPECT_EQ(labelText(d, "lblBlueSelectedTotal"), QStringLiteral("0/3"));

    child<QRadioButton>(d, "Botsopt")->click();
    // Blue is marked first this time, so the bot check is exercised in the opposite direction to
    // the team check above.
    mark(d, "BotList2", 1);
    mark(d, "BotList", 1);
    ASSERT_EQ(seam.boxes().size(), 2);
    EXPECT_EQ(seam.boxes()[1].title, QStringLiteral("Bot already taken"));
    EXPECT_EQ(seam.boxes()[1].text, QStringLiteral("b2 is already selected to be on the Blue Team."));
    EXPECT_FALSE(marked(d, "BotList", 1));
    EXPECT_TRUE(marked(d, "BotList2", 1));
}

TEST_F(SpawnDialogsTest, ReopeningKeepsTheMarksUntilTheStoreGainsAnEntry)
{
    QDialog *d = open(true);
    mark(d, "TeamList", 0);
    clickClose(d);
    QDialog *again = open(true);
    // Close only hides the dialog; the same object comes back, which is how the marks survive.
    EXPECT_EQ(again, d);
    EXPECT_TRUE(marked(again, "TeamList", 0));
    clickClose(again);

    BotEntry added;
    added.BotName = QStringLiteral("newbie");
    // A change in the store makes the owner drop both dialogs, so d and again must not be used
    // past this point.
    ASSERT_TRUE(store.addBot(added));
    EXPECT_EQ(dialogs.ctfDialog(), nullptr);
    EXPECT_EQ(dialogs.dmDialog(), nullptr);
    QDialog *fresh = open(true);
    EXPECT_FALSE(marked(fresh, "TeamList", 0));
    // The three bots of the fixture plus the new one, which is placed last.
    EXPECT_EQ(child<QListWidget>(fresh, "BotList")->count(), 4);
    EXPECT_EQ(child<QListWidget>(fresh, "BotList")->item(3)->text(), QStringLiteral("newbie"));
    // The text from the last Close stays.
    EXPECT_EQ(selection.CTFSpawnCommand(), QStringLiteral("sv redbots a1 a2\r\nsv bluebots"));
}

TEST_F(SpawnDialogsTest, DeletingAnEntryAlsoRebuildsTheLists)
{
    QDialog *d = open(true);
    mark(d, "TeamList", 2);
    // Removes Alpha, so Charlie moves up from row 2 to row 1. A mark kept by row number would now
    // point at nothing, and the lists are rebuilt instead.
    store.DeleteTeam(0);
    EXPECT_EQ(dialogs.ctfDialog(), nullptr);
    QDialog *fresh = open(true);
    EXPECT_EQ(child<QListWidget>(fresh, "TeamList")->count(), 2);
    mark(fresh, "TeamList", 1);
    clickClose(fresh);
    EXPECT_EQ(selection.CTFSpawnCommand(), QStringLiteral("sv redbots c1 c2 c3\r\nsv bluebots"));
}

TEST_F(SpawnDialogsTest, ClosingThroughTheWindowFrameDiscardsTheMarksAndKeepsTheText)
{
    QDialog *d = open(false);
    child<QRadioButton>(d, "Botsopt")->click();
    mark(d, "BotList", 2);
    clickClose(d);
    ASSERT_EQ(selection.DMSpawnCommand(), QStringLiteral("sv bots b3"));

    d = open(false);
    // Bot b3 is still marked from the first round and the dialog is still in bots mode. Pressing
    // Close now would have put b1 into the text too.
    mark(d, "BotList", 0);
    // Unlike the Close button, this path makes the owner drop the dialog, and the text of the last
    // real Close is left alone.
    d->close();
    EXPECT_EQ(dialogs.dmDialog(), nullptr);
    EXPECT_EQ(selection.DMSpawnCommand(), QStringLiteral("sv bots b3"));
    QDialog *fresh = open(false);
    // The new dialog is back in teams mode as well, so the choice of mode is lost together with
    // the marks.
    EXPECT_TRUE(child<QRadioButton>(fresh, "TeamsOpt")->isChecked());
    EXPECT_FALSE(marked(fresh, "BotList", 0));
    EXPECT_FALSE(marked(fresh, "BotList", 2));

    // Escape leaves the dialog open.
    QTest::keyClick(fresh, Qt::Key_Escape);
    EXPECT_TRUE(fresh->isVisible());
}

TEST_F(SpawnDialogsTest, GamePlayOpensTheDialogOfTheCurrentGameType)
{
    settings.setChoice(FieldId::optCTF, true);
    // Without an argument the owner takes the game type from the settings, and it creates just the
    // dialog it needs: the deathmatch one is still null below.
    dialogs.show();
    ASSERT_NE(dialogs.ctfDialog(), nullptr);
    EXPECT_TRUE(dialogs.ctfDialog()->isVisible());
    EXPECT_EQ(dialogs.dmDialog(), nullptr);
    clickClose(dialogs.ctfDialog());

    settings.setChoice(FieldId::optDM, true);
    dialogs.show();
    ASSERT_NE(dialogs.dmDialog(), nullptr);
    EXPECT_TRUE(dialogs.dmDialog()->isVisible());
    clickClose(dialogs.dmDialog());

    settings.setChoice(FieldId::optDM, false);
    // Both dialogs exist by now, merely hidden. Dropping them first means the null checks below
    // prove that show() creates nothing when no game type is chosen.
    dialogs.discard();
    dialogs.show();
    EXPECT_EQ(dialogs.dmDialog(), nullptr);
    EXPECT_EQ(dialogs.ctfDialog(), nullptr);
}

TEST_F(SpawnDialogsTest, NamesThatCannotBeQuotedAreLeftOutAndTheUserIsTold)
{
    BotEntry odd;
    // A quote inside the name cannot be carried in a quoted word, while a blank can: the second
    // bot comes out as "Sir Bot" in quotes.
    odd.BotName = QStringLiteral("say \"hi\"");
    BotEntry spaced;
    spaced.BotName = QStringLiteral("Sir Bot");
    store.setTables({odd, spaced}, {}, QString());
    QDialog *d = open(false);
    child<QRadioButton>(d, "Botsopt")->click();
    mark(d, "BotList", 0);
    mark(d, "BotList", 1);
    clickClose(d);
    EXPECT_EQ(selection.DMSpawnCommand(), QStringLiteral("sv bots \"Sir Bot\""));
    // One box for the one name left out; the name with the blank causes none.
    ASSERT_EQ(seam.boxes().size(), 1);
    EXPECT_TRUE(seam.boxes()[0].text.contains(QStringLiteral("say \"hi\"")));
}

} // namespace
} // namespace kzm
