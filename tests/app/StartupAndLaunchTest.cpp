/*
 * Runs the whole program on a temporary game tree and a temporary program directory, and checks
 * what its start, its launches and its saved settings leave behind. A test prepares files and
 * profile values in an Install, starts the program, sets fields and presses the real buttons. The
 * launch starts a separate process, whose working directory, arguments and config are read back
 * from a log, so results are waited for. Message boxes go to a scripted user and dialogs to a
 * runner. What must influence the start (profile, game files, search, dialog handler) has to be in
 * place before the program is started.
 */
#include "app/ui/KzmApplication.h"
#include "support/EightBitText.h"
#include "support/EntryKinds.h"
#include "app/ui/MainWindow.h"
#include "bots/BotsStore.h"
#include "launch/LaunchController.h"
#include "launch/ui/CommandEditorDialog.h"
#include "platform/PlatformFlavour.h"
#include "platform/SystemProcessLauncher.h"
#include "profile/ProfileFile.h"
#include "profile/ToldNames.h"
#include "launch/SavedSets.h"
#include "profile/ui/GameLocationDialog.h"
#include "spawn/SpawnSelection.h"
#include "support/FakeGameLog.h"
#include "support/GameTreeBuilder.h"
#include "support/MapFileBuilder.h"
#include "support/ScriptedUserSeam.h"
#include "support/TryAssert.h"
#include "support/WorkedExamples.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

#include <cstdio>

using namespace kzm;
using kzm::test::FakeGameLog;
using kzm::test::GameTreeBuilder;
using kzm::test::ScriptedUserSeam;

namespace {

// The banner that heads an expected kzm.cfg. Tests compare the whole file as banner, composed
// lines and one closing "\r\n", so a change of one byte here shows in each of them.
const QByteArray kEcho = "echo\r\necho Tarvex Bot Launcher\r\necho by the KZM developers\r\necho\r\n";

// Holds everything one program run touches. The application is declared after the tree, the
// directory, the user and the launcher, so it is destroyed before them.
struct Install
{
    GameTreeBuilder tree;
    QTemporaryDir program;
    ScriptedUserSeam user;
    SystemProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;
    // Object names in the order the dialogs ran, with "+window" added when the main window was
    // visible at that moment: "frmDirBox" during a first start, "frmDirBox+window" when a launch
    // fails later.
    QStringList dialogsRun;
    // Handles each dialog while it is set, not just the next one, and has to settle the dialog
    // itself by saving or rejecting. Left empty, the runner rejects the dialog.
    std::function<void(QDialog &)> onDialog;
    GameFinder::Search findGames; // the copies the game location dialog offers

    // The game is started for real, so the launch is this system's own: its
    // flavour, and the game named as this system runs programs.
    static const PlatformFlavour &flavour() { return PlatformFlavour::host(); }
    static QString gameName() { return flavour().isWindows() ? QStringLiteral("quake2.exe") : QStringLiteral("quake2"); }

    // Without the profile no game path is stored, which makes the next start a first run that asks
    // for the game.
    explicit Install(bool withProfile = true)
    {
        // Two maps, so that a test can move away from q2dm1 and see whether loading brings it
        // back.
        tree.addMaps({QStringLiteral("q2dm1"), QStringLiteral("mymap")});
        tree.addMod(QStringLiteral("tarvex")).addGameExecutable(gameName());
        if (withProfile) {
            profile(QStringLiteral("Path"), QStringLiteral("pth"), tree.gameDirectory());
            profile(QStringLiteral("Path"), QStringLiteral("exec"), gameName());
        }
    }
    QString profilePath() const { return QDir(program.path()).filePath(QStringLiteral("kzm.ini")); }
    void profile(const QString &section, const QString &key, const QString &value)
    {
        WriteProfileValue(profilePath(), section, key, value);
    }
    // May be called again for a second start on the same files. The new application is constructed
    // before the assignment destroys the old one, so a test that must rule out anything but the
    // file carrying settings over resets app first.
    KzmApplication &start()
    {
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, flavour(), program.path(), findGames});
        // Set before start(), because a first run asks for the game from inside it. The dialog is
        // handled directly in this call and is not run modally by the runner.
        app->setDialogRunner([this](QDialog &d) {
            // Noted before the dialog is handled, so the suffix tells the state of the window when
            // the dialog was asked for.
            dialogsRun << d.objectName() + (app->window().isVisible() ? QStringLiteral("+window") : QString());
            if (onDialog)
                onDialog(d);
            else
                d.reject();
        });
        EXPECT_TRUE(app->start());
        // Shown after start() has returned, so a dialog run during start-up is recorded without
        // "+window".
        app->window().show();
        return *app;
    }
    // The log lies with the game, not with the program. A test that points the profile at another
    // tree has to ask for that tree's log instead.
    QString logPath() const { return FakeGameLog::defaultPath(tree.gameDirectory()); }
    void clickLaunch()
    {
        // Goes through the button, so the launch takes the same path as a user's click. A failed
        // ASSERT leaves just this helper, and the calling test goes on.
        auto *launch = app->window().findChild<QPushButton *>(QStringLiteral("cmdLaunch"));
        ASSERT_NE(launch, nullptr);
        QTest::mouseClick(launch, Qt::LeftButton);
    }
};

// The first worked example: a deathmatch on q2dm1, with the fields a whole
// launch also passes through left as the example leaves them.
void setDeathmatchExample(LaunchSettings &s)
{
    // The qualified name is needed: unqualified, the call would find this function again and
    // recurse without end.
    kzm::test::setDeathmatchExample(s);
    s.setText(FieldId::cmbPPT, QString());
    s.setText(FieldId::cmbSetBotFreCli, QString());
    s.setCheck(FieldId::chkClose, 0);
}

// Compared as one block, so the order counts as well as the values: "set game" comes first and
// "map" last. The lines end in CRLF on every platform.
const QByteArray kDeathmatchLines =
    "set game tarvex\r\nset deathmatch 1\r\nset timelimit 20\r\nset fraglimit 30\r\nset dmflags 1028\r\n"
    "set skill 2\r\nset bot_auto_skill 1\r\nset maxclients 8\r\nset bot_num 4\r\nset teamplay 0\r\n"
    "set bot_show_connect_info 1\r\nset bot_chat 1\r\nset mapmod_random 0\r\nset view_weapons 0\r\n"
    "set bot_calc_nodes 0\r\nset bot_allow_client_commands 0\r\nset ctf 0\r\nmap q2dm1\r\n";

} // namespace

TEST(StartupAndLaunch, LaunchStartsTheGameInItsDirectoryWithTheComposedConfig)
{
    Install in;
    KzmApplication &app = in.start();
    setDeathmatchExample(app.settings());
    in.clickLaunch();
    // The click returns without waiting for the game to end, so the log is polled until the run
    // shows up.
    const auto runs = FakeGameLog::waitForRuns(in.logPath());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].workingDirectory, in.tree.gameDirectory());
    // kzm.cfg lies in the tarvex folder, so the game has to be set to tarvex before +exec can find
    // the file there.
    EXPECT_EQ(runs[0].arguments, (QStringList{QStringLiteral("+set"), QStringLiteral("game"), QStringLiteral("tarvex"),
                                             QStringLiteral("+exec"), QStringLiteral("kzm.cfg")}));
    // The config is optional in a run, so this must stop the test before the next line
    // dereferences it.
    ASSERT_TRUE(runs[0].config.has_value());
    EXPECT_EQ(*runs[0].config, kEcho + kDeathmatchLines + "\r\n");
    // The settings of the launch are what the next start shows.
    EXPECT_EQ(ReadProfileValue(in.profilePath(), QStringLiteral("Save"), QStringLiteral("timel"), QString(), 49),
              QStringLiteral("20"));
}

TEST(StartupAndLaunch, RunBatchStartsTheGameThroughTheScript)
{
    Install in;
    KzmApplication &app = in.start();
    setDeathmatchExample(app.settings());
    // Sends the launch through a script file written into the mod folder. The run itself must look
    // the same from the game's side, with the game directory as its working directory.
    app.settings().setCheck(FieldId::chkAddBatch, 1);
    in.clickLaunch();
    const auto runs = FakeGameLog::waitForRuns(in.logPath());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].workingDirectory, in.tree.gameDirectory());
    QFile batch(in.tree.path(QStringLiteral("tarvex/") + Install::flavour().launchBatchName));
    ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
    // CALL in a Windows batch file and "." in a POSIX shell both run another script and come back
    // to the line after it. The quote that follows keeps a path with spaces in one piece.
    EXPECT_TRUE(batch.readAll().startsWith(Install::flavour().isWindows() ? "CALL \"" : ". '"));
}

TEST(StartupAndLaunch, EditorAbortWritesNothingAndEditedLinesReachKzmCfg)
{
    Install in;
    KzmApplication &app = in.start();
    setDeathmatchExample(app.settings());
    app.settings().setCheck(FieldId::chkEditCom, 1);
    const QString cfg = in.tree.path(QStringLiteral("tarvex/kzm.cfg"));

    // With chkEditCom on, the click opens the editor instead of launching, and kzm.cfg is not
    // written before the editor's own Launch button is pressed.
    in.clickLaunch();
    ASSERT_NE(app.editor(), nullptr);
    QTest::mouseClick(app.editor()->findChild<QPushButton *>(QStringLiteral("cmdAbort")), Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(cfg));
    // The editor goes away while events are handled, so this waits for it. Without the wait the
    // next round could pick up the aborted editor instead of a new one.
    TRY_ASSERT_TRUE(app.editor() == nullptr);

    in.clickLaunch();
    ASSERT_NE(app.editor(), nullptr);
    // Replaces the composed text completely, so nothing of the settings can reach the file but
    // through these two lines.
    app.editor()->findChild<QPlainTextEdit *>(QStringLiteral("txtConfigLine"))->setPlainText(
        QStringLiteral("set game tarvex\r\nmap mymap\r\n"));
    QTest::mouseClick(app.editor()->findChild<QPushButton *>(QStringLiteral("cmdLaunch")), Qt::LeftButton);
    const auto runs = FakeGameLog::waitForRuns(in.logPath());
    // One run in the log for two clicks on Launch: the aborted round started nothing.
    ASSERT_EQ(runs.size(), 1);
    // The banner was not in the text typed above, yet it is in the file, so it is added after
    // editing, as is the closing blank line.
    EXPECT_EQ(*runs[0].config, kEcho + "set game tarvex\r\nmap mymap\r\n\r\n");
}

TEST(StartupAndLaunch, MissingExecutableIsToldThenTheLocationDialogAndTheProgramStaysOpen)
{
    Install in;
    KzmApplication &app = in.start();
    // Removed after the start, so that start-up still finds a complete install and it is the
    // launch that meets the missing file.
    QFile::remove(in.tree.path(Install::gameName()));
    // Asks for the program to close with a launch. This launch fails, so the request must not be
    // followed, or the user would lose the window along with the error.
    app.settings().setCheck(FieldId::chkClose, 1);
    bool quit = false;
    QObject::connect(&app, &KzmApplication::quitRequested, [&] { quit = true; });
    // Drops what start-up may have run, so the list below holds just the dialogs of this launch.
    in.dialogsRun.clear();
    in.clickLaunch();
    EXPECT_EQ(in.user.titles().last(), QStringLiteral("Error finding executable used to launch Quake 2"));
    // With no onDialog set the runner rejects the location dialog, so the launch ends here with
    // the window still open.
    EXPECT_EQ(in.dialogsRun, QStringList{QStringLiteral("frmDirBox+window")});
    EXPECT_FALSE(quit);
}

TEST(StartupAndLaunch, FirstRunAsksForTheGameBeforeTheWindowShows)
{
    Install in(false);
    // Set before start(), which runs the dialog from inside. The cast relies on this being the
    // location dialog; its object name is checked after the start.
    in.onDialog = [&](QDialog &d) {
        auto &dir = static_cast<GameLocationDialog &>(d);
        // The answer has to be queued before browse() asks for a file. save() then takes the
        // directory and the executable from the one path picked.
        in.user.answerFile(in.tree.path(Install::gameName()));
        dir.browse();
        dir.save();
    };
    KzmApplication &app = in.start();
    ASSERT_FALSE(in.dialogsRun.isEmpty());
    // No "+window" in the name: the question came while the main window was still hidden.
    EXPECT_EQ(in.dialogsRun.first(), QStringLiteral("frmDirBox"));
    // As the flavour writes paths: with its own separator.
    EXPECT_EQ(app.location().directory(), Install::flavour().isWindows() ? QDir::toNativeSeparators(in.tree.gameDirectory())
                                                                         : in.tree.gameDirectory());
    // Choosing the game during the first run takes effect in that same run, so no restart is asked
    // for.
    EXPECT_FALSE(in.user.titles().contains(QStringLiteral("Restart KZM")));
    // The defaults of a fresh profile.
    EXPECT_EQ(app.settings().text(FieldId::cmbMap), QStringLiteral("base1"));
    EXPECT_TRUE(app.settings().choice(FieldId::optDM));
    EXPECT_EQ(app.window().windowTitle(), QStringLiteral("Tarvex Bot Launcher - tarvex mod"));
}

// The dialog opens at once, whatever the search waits on (a slow mount, a
// large folder), and fills its list as the copies are found.
TEST(StartupAndLaunch, TheGameLocationDialogOpensBeforeTheSearchEndsAndFillsAsCopiesAreFound)
{
    Install in(false);
    // The two semaphores make the search and the dialog take turns: dialog open and empty, first
    // copy found, first row seen, second copy found, second row seen. Each wait in the search ends
    // after 10 seconds, so a fault fails the test instead of hanging it.
    QSemaphore dialogOpen;
    QSemaphore firstShown;
    const QString first = in.tree.path(Install::gameName());
    const QString second = in.tree.path(QStringLiteral("other/") + Install::gameName());
    in.findGames = [&, first, second](const GameFinder::Found &found, const std::function<bool()> &) {
        // Run on the GUI thread, this would hold the dialog back until it gives up.
        dialogOpen.tryAcquire(1, 10000);
        // The flag beside the path tells whether the bot mod is in that copy. It is false for the
        // second one, whose row must therefore carry the note about the mod.
        found({first, true});
        // Holds the second copy back until the dialog has been seen with exactly one row. Without
        // it both rows could arrive together and filling step by step would go unchecked.
        firstShown.tryAcquire(1, 10000);
        found({second, false});
    };
    // -1 stands for "no dialog opened yet" and doubles as the mark of the first opening; any later
    // value is a row count.
    int rowsWhenOpened = -1;
    QStringList offered;
    in.onDialog = [&](QDialog &d) {
        auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
        ASSERT_NE(found, nullptr);
        // A first run rejected opens the dialog again; the first tells.
        if (rowsWhenOpened >= 0) {
            // Lets a search begun by the repeated dialog run through at once, instead of sitting
            // out its two 10 second waits.
            dialogOpen.release();
            firstShown.release();
            d.reject();
            return;
        }
        // Must be read before dialogOpen is released. Until then the search is blocked, so the
        // count is 0 by construction and not by luck of timing.
        rowsWhenOpened = found->count();
        EXPECT_TRUE(found->isHidden());
        // Nothing found yet is not "none found".
        auto *line = d.findChild<QLabel *>(QStringLiteral("lblNoneFound"));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), QStringLiteral("Looking in the usual places..."));
        dialogOpen.release();
        // Waits with events being handled, since the rows come from a search on another thread and
        // reach the list through the event loop.
        TRY_ASSERT_EQ(found->count(), 1);
        EXPECT_FALSE(found->isHidden());
        firstShown.release();
        TRY_ASSERT_EQ(found->count(), 2);
        for (int row = 0; row < found->count(); ++row)
            offered << found->item(row)->data(Qt::UserRole).toString();
        // The second holds no bot mod: its row says so.
        EXPECT_TRUE(found->item(1)->text().endsWith(QStringLiteral("(Tarvex mod not installed)")));
        d.reject();
    };
    // Built by hand because Install::start() expects start() to succeed. Here the location dialog
    // is rejected, and the result of start() is left unchecked.
    in.app = std::make_unique<KzmApplication>(
        KzmApplication::Services{in.user, in.processes, Install::flavour(), in.program.path(), in.findGames});
    in.app->setDialogRunner([&](QDialog &d) { in.onDialog(d); });
    in.app->start();
    // 0 tells that the dialog opened with an empty list; -1 would mean it never opened.
    EXPECT_EQ(rowsWhenOpened, 0);
    EXPECT_EQ(offered, (QStringList{first, second}));
}

TEST(StartupAndLaunch, FirstRunOffersTheCopiesFoundAndPickingOneIsBrowsingToIt)
{
    Install in(false);
    // Atomic because the search counts on its own thread while the test reads the number on the
    // GUI thread.
    std::atomic<int> searches = 0;
    const QString game = in.tree.path(Install::gameName());
    in.findGames = [&searches, game](const GameFinder::Found &found, const std::function<bool()> &) {
        ++searches;
        found({game, true});
    };
    QStringList offered;
    in.onDialog = [&](QDialog &d) {
        auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
        ASSERT_NE(found, nullptr);
        // Filled as the search off the GUI thread finds them.
        TRY_ASSERT_EQ(found->count(), 1);
        for (int row = 0; row < found->count(); ++row)
            offered << found->item(row)->data(Qt::UserRole).toString();
        // Selecting the row takes the place of browse(): save() then works from the selected copy,
        // with no file question asked of the user.
        found->item(0)->setSelected(true);
        static_cast<GameLocationDialog &>(d).save();
    };
    KzmApplication &app = in.start();
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(offered, QStringList{in.tree.path(Install::gameName())});
    EXPECT_EQ(app.location().directory(), Install::flavour().isWindows() ? QDir::toNativeSeparators(in.tree.gameDirectory())
                                                                         : in.tree.gameDirectory());
    // The stored executable is the file name alone; its folder is kept apart as the directory.
    EXPECT_EQ(app.location().executable(), Install::gameName());
    EXPECT_TRUE(in.user.boxes().isEmpty()) << in.user.titles().join(QStringLiteral(", ")).toStdString();
}

namespace {

// Saves the settings as they stand as the set of that name, as the saved
// sets dialog's Save does.
void saveSet(KzmApplication &app, ScriptedUserSeam &user, const QString &name)
{
    // Works on the application's own settings, location and settings file, so the set is found by
    // the running program without a restart.
    SavedSets sets(app.settings(), app.location(), app.settingsLocation(), user);
    QStringList list;
    sets.save(name, list);
    // save() fills the list with the sets that now exist. Exactly one name also proves that the
    // install held no sets before.
    ASSERT_EQ(list, QStringList{name});
}

} // namespace

TEST(StartupAndLaunch, ASetNamedForTheStartLoadsAsItsMenuEntryAndItsLaunchStartsTheGame)
{
    Install in;
    KzmApplication &app = in.start();
    setDeathmatchExample(app.settings());
    saveSet(app, in.user, QStringLiteral("Evening"));
    // Both fields are moved off the saved values first; otherwise the checks after loading would
    // pass even if nothing had been loaded.
    app.settings().setText(FieldId::cmbMap, QStringLiteral("mymap"));
    app.settings().setText(FieldId::cmbTimeL, QStringLiteral("5"));

    // The lookup ignores case and gives back the name as it was saved; a name with no set gives no
    // value.
    EXPECT_EQ(app.savedSetNamed(QStringLiteral("evening")), QStringLiteral("Evening"));
    EXPECT_EQ(app.savedSetNamed(QStringLiteral("morning")), std::nullopt);

    app.startWithSavedSet(QStringLiteral("Evening"), false);
    EXPECT_EQ(app.settings().text(FieldId::cmbMap), QStringLiteral("q2dm1"));
    EXPECT_EQ(app.settings().text(FieldId::cmbTimeL), QStringLiteral("20"));
    EXPECT_TRUE(FakeGameLog::read(in.logPath()).isEmpty()) << "a set loaded without --launch started the game";

    // Changed once more, so the launch below must load the set again. If it used the settings as
    // they stand, kzm.cfg would say "set timelimit 5" instead of 20.
    app.settings().setText(FieldId::cmbTimeL, QStringLiteral("5"));
    app.startWithSavedSet(QStringLiteral("Evening"), true);
    const auto runs = FakeGameLog::waitForRuns(in.logPath());
    ASSERT_EQ(runs.size(), 1);
    ASSERT_TRUE(runs[0].config.has_value());
    EXPECT_EQ(*runs[0].config, kEcho + kDeathmatchLines + "\r\n");
}

TEST(StartupAndLaunch, ASetLaunchedForTheStartMakesTheLaunchButtonsChecks)
{
    Install in;
    KzmApplication &app = in.start();
    setDeathmatchExample(app.settings());
    // Set before saving, so the wish to close is part of the set and comes back when the set is
    // loaded.
    app.settings().setCheck(FieldId::chkClose, 1);
    saveSet(app, in.user, QStringLiteral("Evening"));
    // Removed after the set was saved and before it is launched. The named set must then meet the
    // same error, the same dialog and the same refusal to quit as a click on the button.
    ASSERT_TRUE(QFile::remove(in.tree.path(Install::gameName())));
    bool quit = false;
    QObject::connect(&app, &KzmApplication::quitRequested, [&] { quit = true; });
    in.dialogsRun.clear();

    app.startWithSavedSet(QStringLiteral("Evening"), true);

    ASSERT_FALSE(in.user.titles().isEmpty());
    EXPECT_EQ(in.user.titles().last(), QStringLiteral("Error finding executable used to launch Quake 2"));
    EXPECT_EQ(in.dialogsRun, QStringList{QStringLiteral("frmDirBox+window")});
    EXPECT_FALSE(quit);
}

TEST(StartupAndLaunch, ASetLaunchedForTheStartWithItsEditorOnShowsTheEditorFirst)
{
    Install in;
    KzmApplication &app = in.start();
    setDeathmatchExample(app.settings());
    // Has to be on before the set is saved, since loading the set decides whether the editor
    // shows.
    app.settings().setCheck(FieldId::chkEditCom, 1);
    saveSet(app, in.user, QStringLiteral("Evening"));
    app.startWithSavedSet(QStringLiteral("Evening"), true);
    ASSERT_NE(app.editor(), nullptr);
    // With the editor open the game must not have run yet; it is the editor's Launch button below
    // that starts it.
    EXPECT_TRUE(FakeGameLog::read(in.logPath()).isEmpty());
    QTest::mouseClick(app.editor()->findChild<QPushButton *>(QStringLiteral("cmdLaunch")), Qt::LeftButton);
    EXPECT_EQ(FakeGameLog::waitForRuns(in.logPath()).size(), 1);
}

TEST(StartupAndLaunch, SavedSettingsComeBackAtTheNextStart)
{
    Install in;
    {
        KzmApplication &app = in.start();
        setDeathmatchExample(app.settings());
        app.settings().setText(FieldId::txtExtraCom, QStringLiteral("+set in_initjoy 0"));
        app.settings().setCheck(FieldId::dmflags_6, 1);
        app.saveSettings();
        // Destroys the first application before the second is built, so what comes back can have
        // travelled through kzm.ini alone.
        in.app.reset();
    }
    KzmApplication &again = in.start();
    EXPECT_EQ(again.settings().text(FieldId::cmbMap), QStringLiteral("q2dm1"));
    EXPECT_EQ(again.settings().text(FieldId::cmbTimeL), QStringLiteral("20"));
    EXPECT_EQ(again.settings().text(FieldId::txtExtraCom), QStringLiteral("+set in_initjoy 0"));
    EXPECT_EQ(again.settings().check(FieldId::dmflags_6), 1);
    // The example's flags make 1028 and dmflags_6 adds 32768, together 33796, the number expected
    // in the command line below. The total is worked out anew from the restored fields.
    EXPECT_EQ(again.controller().dmFlagsTotal(), 1028 + 32768);
    EXPECT_TRUE(again.window().commandLine().contains(QStringLiteral("+set dmflags 33796")));
}

TEST(StartupAndLaunch, AMapFromAPackageIsOfferedSavedAndShowsTheTitleItsFileGives)
{
    Install in;
    // The "\\n" in the title is a backslash and an n, as a map file writes a line break, and
    // splits the title over two labels. The second map differs from the loose mymap by case alone
    // and must not be offered as another map.
    in.tree.addFile(QStringLiteral("baseq2/pak0.pak"),
                    test::PakBytes({{"maps/packed.bsp", test::BspWithMessage("Packed Place\\nby Someone")},
                                    {"maps/MYMAP.bsp", test::BspWithMessage("Not listed twice")}}));
    // The title is read in the background, and the label holds a single space until then. The loop
    // handles events for up to 10 seconds and then returns whatever is there, so a title that
    // never comes fails the comparison.
    const auto labelsAfterTheRead = [](KzmApplication &app) {
        auto *title = app.window().findChild<QLabel *>(QStringLiteral("lblMapNames"));
        auto *second = app.window().findChild<QLabel *>(QStringLiteral("lblMapNames2"));
        EXPECT_TRUE(title && second);
        QElapsedTimer waited;
        waited.start();
        while (title && title->text() == QStringLiteral(" ") && waited.elapsed() < 10000)
            QTest::qWait(5);
        return std::pair{title ? title->text() : QString(), second ? second->text() : QString()};
    };
    {
        KzmApplication &app = in.start();
        auto *box = app.window().findChild<QComboBox *>(QStringLiteral("cmbMap"));
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->findText(QStringLiteral("packed")), 0);
        // Of two names that differ by case, one entry is left, spelled as the loose file in the
        // maps folder and not as in the package.
        EXPECT_EQ(app.settings().offered(FieldId::cmbMap).count(QStringLiteral("mymap")), 1);
        EXPECT_EQ(app.settings().offered(FieldId::cmbMap).count(QStringLiteral("MYMAP")), 0);
        // Picked from the list, as the user does.
        const int packed = box->findText(QStringLiteral("packed"));
        // Setting the index from code does not make Qt send activated, which it keeps for a choice
        // by the user, so the signal is emitted by hand after it.
        box->setCurrentIndex(packed);
        emit box->activated(packed);
        EXPECT_EQ(app.settings().text(FieldId::cmbMap), QStringLiteral("packed"));
        EXPECT_EQ(labelsAfterTheRead(app),
                  std::pair(QStringLiteral("Packed Place"), QStringLiteral("by Someone")));
        app.saveSettings();
        in.app.reset();
    }
    KzmApplication &again = in.start();
    EXPECT_EQ(again.settings().text(FieldId::cmbMap), QStringLiteral("packed"));
    // Nothing is picked in this second run: the title must be read for the stored map as part of
    // the start.
    EXPECT_EQ(labelsAfterTheRead(again),
              std::pair(QStringLiteral("Packed Place"), QStringLiteral("by Someone")));
}

TEST(StartupAndLaunch, CameraWarningShowsDuringStartUpWhenTheStoredSettingsAskForIt)
{
    Install in;
    // Both values are written before start(), as the warning comes from the stored settings and
    // not from a change the user makes.
    in.profile(QStringLiteral("Save"), QStringLiteral("camon"), QStringLiteral("1"));
    in.profile(QStringLiteral("Save"), QStringLiteral("fragl"), QStringLiteral("30"));
    in.start();
    EXPECT_TRUE(in.user.titles().contains(QStringLiteral("Camera Mode Warning")));
}

TEST(StartupAndLaunch, WithoutABotsFileTheBotEditorsStayDisabled)
{
    Install in;
    KzmApplication &app = in.start();
    // The buttons are on the Bots/Teams tab, built when it is first chosen.
    app.window().findChild<QTabWidget *>(QStringLiteral("TabStrip"))->setCurrentIndex(1);
    // Install adds no bots file, so none of these editors has anything to work on. Each is looked
    // up as a plain QWidget, which is enough to ask whether it is enabled.
    for (const char *name : {"TeamConfig", "BotConfig", "BotFactory", "GamePlay"}) {
        auto *b = app.window().findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
}

namespace {

void appendToFile(const QString &path, const QByteArray &bytes)
{
    // Opened without text translation, so a byte such as 0xE9 and each CRLF reach the file exactly
    // as given.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. A check that something is absent would then
    // pass, so pair it with one for content that must be there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file whose name is the bytes given, which need not be valid UTF-8.
void putRawNamedFile(const QString &directory, const QByteArray &rawName)
{
    // Joined as bytes and opened through the C library, because a QString cannot carry a name that
    // is not valid UTF-8 through to the file system unchanged.
    const QByteArray path = QFile::encodeName(directory) + '/' + rawName;
    FILE *f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr) << path.toStdString();
    std::fclose(f);
}

} // namespace

TEST(StartupAndLaunch, FilesMadeOnWindowsComeBackByteForByteAfterALaunch)
{
    Install in;
    // Accented names as single bytes, as a Windows editor saves them.
    in.tree.addBotsCfg("[bots]\r\n\"Ren\xe9\" \"male/grunt\" 3 4 2 7 0 1 100\r\n[teams]\r\n"
                       "\"\xc9quipe\" \"E\" \"male/grunt\" [\"Ren\xe9\"]\r\n[view weapons]\r\n\"male\"\r\n");
    in.tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"));
    appendToFile(in.profilePath(), "[Notes]\r\nwho=Ren\xe9\r\n");
    KzmApplication &app = in.start();
    // Stops the test before the table is indexed, should the bot not have been read.
    ASSERT_EQ(app.bots().BotCount(), 1);
    EXPECT_EQ(app.bots().BotTable()[0].BotName, QString::fromUtf8("Ren\u00e9"));
    // The name leaves the program a second way here: as a spawn command written to launcher.cfg at
    // the launch.
    app.spawn().setDMSpawnCommand(QString::fromUtf8("sv bots Ren\u00e9"));
    setDeathmatchExample(app.settings());
    in.clickLaunch();
    ASSERT_EQ(FakeGameLog::waitForRuns(in.logPath()).size(), 1);

    const QByteArray bots = fileBytes(in.tree.path(QStringLiteral("tarvex/BOTS.CFG")));
    EXPECT_TRUE(bots.startsWith("[bots]\r\n\"Ren\xe9\" ")) << bots.toStdString();
    // The spacing differs from the input: no blank before the bracket, one before its end. So the
    // launch did write the file again, and the single-byte names survived that and not just a file
    // left alone.
    EXPECT_TRUE(bots.contains("\"\xc9quipe\" \"E\" \"male/grunt\"[\"Ren\xe9\" ]\r\n")) << bots.toStdString();
    // These three bytes are the UTF-8 form of U+FFFD, the character that takes the place of bytes
    // that could not be decoded.
    EXPECT_FALSE(bots.contains("\xef\xbf\xbd"));
    // The bot mod matches the spawned names against bots.cfg byte for byte.
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("tarvex/launcher.cfg"))), "sv bots Ren\xe9\r\n");
    // kzm.ini took the launch's settings and kept the rest as it was.
    const QByteArray ini = fileBytes(in.profilePath());
    EXPECT_TRUE(ini.contains("[Notes]\r\nwho=Ren\xe9\r\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("timel=20\r\n"));

    // Text the file cannot hold is refused, and the file stays as it was.
    const QByteArray before = fileBytes(in.tree.path(QStringLiteral("tarvex/BOTS.CFG")));
    const QString unheld = QString::fromUtf8("Ren\u00e9 ") + test::unheldByAnEightBitFile();
    // Puts the name straight into the table, past the bot editor, so that it is the saving that
    // has to refuse it.
    app.bots().BotTable()[0].BotName = unheld;
    // Forgets earlier boxes, so the one counted below can come from this save alone.
    in.user.clear();
    app.saveEditorChanges();
    ASSERT_EQ(in.user.boxes().size(), 1);
    EXPECT_TRUE(in.user.boxes()[0].text.contains(QLatin1Char('"') + unheld + QLatin1Char('"')))
        << in.user.boxes()[0].text.toStdString();
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("tarvex/BOTS.CFG"))), before);
}

// A name the system's text files cannot carry, by one rule on both
// platforms: on POSIX bytes that are not UTF-8, on Windows letters outside the
// ANSI code page (a map named in Polish on a Western system).
struct UncarriedName
{
    const char *folder; // under the game, or "" for the program's directory
    QByteArray posixRaw;
    const char16_t *windowsName;
    const char *posixShown;
};

// One row for each list the names could turn up in: maps, config files and saved sets. The raw
// literals are split after the escapes because a hex escape takes all hex digits that follow, and
// the "ba" of "bad" would become part of it.
const UncarriedName kUncarriedNames[] = {
    {.folder = "baseq2/maps", .posixRaw = "\xff\xfe" "bad.bsp", .windowsName = u"\u0142\u00f3d\u017a.bsp",
     .posixShown = "\\xFF\\xFEbad.bsp"},
    {.folder = "tarvex", .posixRaw = "\xff" "cfg.cfg", .windowsName = u"\u6a21\u578b.cfg",
     .posixShown = "\\xFFcfg.cfg"},
    {.folder = "", .posixRaw = "\xff" "bad.kzm", .windowsName = u"\u03a9.kzm", .posixShown = "\\xFFbad.kzm"},
};

TEST(StartupAndLaunch, FileNamesTheTextFilesCannotCarryAreLeftOutAndToldOnce)
{
    Install in;
    QStringList shownNames;
    for (const UncarriedName &n : kUncarriedNames) {
        // An empty folder name stands for the program's own directory, where the saved sets are
        // looked for.
        const QString folder = *n.folder ? in.tree.path(QLatin1String(n.folder)) : in.program.path();
        if (test::kPosixHost) {
            putRawNamedFile(folder, n.posixRaw);
            shownNames << QLatin1String(n.posixShown);
        } else {
            const QString name = QString::fromUtf16(n.windowsName);
            // The Windows half makes sense just where the code page lacks these letters. On a
            // system that has them the test stops here with the reason, instead of failing later
            // for no clear cause.
            ASSERT_FALSE(test::filesCanHold(name)) << "this system's code page holds " << name.toStdString();
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
            shownNames << name;
        }
    }
    // A name that can be carried, beside one that cannot: leaving one out must not cost the rest
    // of the list.
    in.tree.addFile(QStringLiteral("tarvex/good.cfg"));
    KzmApplication &app = in.start();
    // Handles events still waiting after the start, so that a box shown from the event loop is
    // there before the titles are read.
    QCoreApplication::processEvents();

    const QStringList maps = app.settings().offered(FieldId::cmbMap);
    EXPECT_TRUE(maps.contains(QStringLiteral("q2dm1")));
    const QStringList configs = app.settings().offered(FieldId::cmbConfigFiles);
    EXPECT_TRUE(configs.contains(QStringLiteral("good")));
    // U+FFFD in an offered name would mean it was listed in a damaged form, which no longer leads
    // to the file.
    for (const QStringList &list : {maps, configs})
        for (const QString &name : list)
            EXPECT_FALSE(name.contains(QChar(0xfffd))) << name.toStdString();
    for (const QAction *entry : app.window().findChildren<QAction *>())
        EXPECT_FALSE(entry->text().contains(QChar(0xfffd))) << entry->objectName().toStdString();
    // The lists give names without their extension, so the dot is added to compare them: an entry
    // "\xFFcfg" would match the start of "\xFFcfg.cfg" and fail.
    for (const QStringList &list : {maps, configs, app.savedSetNames()})
        for (const QString &name : list)
            for (const QString &shown : shownNames)
                EXPECT_FALSE(shown.startsWith(name + QLatin1Char('.'))) << name.toStdString();

    const QStringList titles = in.user.titles();
    // One box for all three names, although they come from three different lists. Titles and boxes
    // run in parallel, so the index of the title finds the text.
    ASSERT_EQ(titles.count(QStringLiteral("Names left out")), 1) << titles.join(u',').toStdString();
    const QString told = in.user.boxes()[titles.indexOf(QStringLiteral("Names left out"))].text;
    for (const QString &shown : shownNames)
        EXPECT_TRUE(told.contains(shown)) << told.toStdString();
    // The reason is this system's: bytes that are not UTF-8, or letters the
    // code page has not.
    EXPECT_EQ(told.contains(QStringLiteral("UTF-8")), test::kPosixHost) << told.toStdString();

    // Listed again (the Saves menu lists the sets each time it opens), they
    // are not told again.
    app.window().findChild<QTabWidget *>(QStringLiteral("TabStrip"))->setCurrentIndex(4);
    // Choosing the game directory and opening the Saves menu twice give the program fresh reasons
    // to list the same folders.
    app.settings().setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    emit app.window().savesMenuAboutToShow();
    emit app.window().savesMenuAboutToShow();
    QCoreApplication::processEvents();
    EXPECT_EQ(in.user.titles().count(QStringLiteral("Names left out")), 1);
    // A name left out later, in this run, is told in a box of its own.
    QString later;
    if (test::kPosixHost) {
        putRawNamedFile(in.program.path(), "\xfe" "later.kzm");
        later = QStringLiteral("\\xFElater.kzm");
    } else {
        later = QString::fromUtf8("\u0142ater.kzm"); // no code page of a Western system holds it
        QFile f(QDir(in.program.path()).filePath(later));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.fileName().toStdString();
    }
    emit app.window().savesMenuAboutToShow();
    QCoreApplication::processEvents();
    // The count is two because the new name got a second box. That box must hold the new name
    // without repeating those told before.
    ASSERT_EQ(in.user.titles().count(QStringLiteral("Names left out")), 2);
    EXPECT_TRUE(in.user.boxes().back().text.contains(later));
    EXPECT_FALSE(in.user.boxes().back().text.contains(QLatin1String("\\xFFbad.kzm")));
}

TEST(StartupAndLaunch, NamesTheConsoleCannotCarryAreLeftOutOfTheListsAndTold)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "Windows file names hold no double quote and no line break";
    Install in;
    // Two names that must pass, with an accent and a vertical tab, and two that must not. Names
    // are written between double quotes on a line of their own, so a quote or a line break inside
    // one would end it early and leave the rest to be read as something else.
    for (const char *map : {"zo\u00eb.bsp", "vt\x0bquit.bsp", "say\"hi.bsp", "a\nquit.bsp"})
        in.tree.addFile(QStringLiteral("baseq2/maps/") + QString::fromUtf8(map));
    in.tree.addFile(QStringLiteral("tarvex/x\"y.cfg"));
    in.tree.addFile(QStringLiteral("tarvex/caf\u00e9.cfg"));
    KzmApplication &app = in.start();
    QCoreApplication::processEvents();

    const QStringList maps = app.settings().offered(FieldId::cmbMap);
    EXPECT_TRUE(maps.contains(QStringLiteral("zo\u00eb")));
    EXPECT_TRUE(maps.contains(QStringLiteral("vt\x0bquit")));
    EXPECT_FALSE(maps.contains(QStringLiteral("say\"hi")));
    EXPECT_FALSE(maps.contains(QStringLiteral("a\nquit")));
    const QStringList configs = app.settings().offered(FieldId::cmbConfigFiles);
    EXPECT_TRUE(configs.contains(QStringLiteral("caf\u00e9")));
    EXPECT_FALSE(configs.contains(QStringLiteral("x\"y")));

    const QStringList titles = in.user.titles();
    ASSERT_EQ(titles.count(QStringLiteral("Names left out")), 1) << titles.join(u',').toStdString();
    const QString told = in.user.boxes()[titles.indexOf(QStringLiteral("Names left out"))].text;
    // The line break is told as "\x0A", so the name stays on one line in the box, while the quote
    // is shown as it is.
    for (const char *shown : {"say\"hi.bsp", "a\\x0Aquit.bsp", "x\"y.cfg"})
        EXPECT_TRUE(told.contains(QLatin1String(shown))) << told.toStdString();

    // The names offered reach kzm.cfg whole, quoted.
    app.settings().setText(FieldId::cmbMap, QStringLiteral("vt\x0bquit"));
    app.settings().setText(FieldId::cmbConfigFiles, QStringLiteral("caf\u00e9"));
    // The vertical tab stands inside the quotes unchanged; the quotes keep the name one argument.
    EXPECT_TRUE(app.controller().configLine().contains(QStringLiteral("map \"vt\x0bquit\"\r\n")));
    EXPECT_TRUE(app.controller().configLine().contains(QStringLiteral("exec \"caf\u00e9.cfg\"\r\n")));
}

// What an earlier start told is kept with the settings and not told again.
TEST(StartupAndLaunch, NamesLeftOutAtAnEarlierStartAreNotToldAgain)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "file names here are UTF-16, which every name fits";
    Install in;
    const QString maps = in.tree.path(QStringLiteral("baseq2/maps"));
    putRawNamedFile(maps, "\xff" "told.bsp");
    // Plays the part of the earlier start: the call returns the names not yet told and notes them
    // in the profile. The entry is the full path with the bad byte written as "\xFF", the form the
    // start has to arrive at for the name to count as told.
    ASSERT_EQ(toldnames::takeNew(in.profilePath(), {maps + QStringLiteral("/\\xFFtold.bsp")}).size(), 1);
    in.start();
    QCoreApplication::processEvents();
    EXPECT_EQ(in.user.titles().count(QStringLiteral("Names left out")), 0)
        << in.user.titles().join(u',').toStdString();
}

TEST(StartupAndLaunch, AGameDirectoryOfAnyLengthStaysUsable)
{
    // Longer than the 49 characters other stored values keep, as Steam's
    // usual place is; and longer than Windows' old 260-character limit.
    const QString segment = QStringLiteral("a folder name of fifty characters, or close to it");
    // The second folder is six segments of 49 characters with five slashes, 299 in all, so it
    // passes 260 before the rest of the path is even added.
    for (const QString &folder :
         {QStringLiteral("Steam/steamapps/common/Quake 2 with a name well past fifty characters"),
          QStringLiteral("Steam/steamapps/common/") + QStringList(6, segment).join(QLatin1Char('/'))}) {
        SCOPED_TRACE(folder.size());
        // A fresh install for each length, so nothing stored or told in one round can help the
        // next.
        Install in;
        GameTreeBuilder longTree(folder);
        longTree.addMaps({QStringLiteral("q2dm1")});
        longTree.addMod(QStringLiteral("tarvex")).addGameExecutable(Install::gameName());
        ASSERT_GT(longTree.gameDirectory().size(), 60);
        // Replaces the path the constructor stored. The install's own tree still exists but plays
        // no part in this round.
        in.profile(QStringLiteral("Path"), QStringLiteral("pth"), longTree.gameDirectory());
        KzmApplication &app = in.start();
        EXPECT_EQ(app.location().directory(), longTree.gameDirectory());
        EXPECT_FALSE(in.user.titles().contains(QStringLiteral("Error finding Tarvex directory")));
        EXPECT_TRUE(app.settings().offered(FieldId::cmbMap).contains(QStringLiteral("q2dm1")));
        setDeathmatchExample(app.settings());
        in.clickLaunch();
        // Checked before the early way out below, so on Windows the long folder still proves that
        // the program itself can write there.
        EXPECT_TRUE(QFileInfo::exists(longTree.path(QStringLiteral("tarvex/kzm.cfg"))));
        // Windows makes no folder past 260 characters the working folder of
        // a new process (nor could the game work in one); the files above
        // are all the program's own part there.
        if (Install::flavour().isWindows() && longTree.gameDirectory().size() >= 260)
            continue;
        const auto runs = FakeGameLog::waitForRuns(FakeGameLog::defaultPath(longTree.gameDirectory()));
        ASSERT_EQ(runs.size(), 1) << in.user.titles().join(u',').toStdString();
        EXPECT_EQ(runs[0].workingDirectory, longTree.gameDirectory());
    }
}

// A large collection of models is no lock-out: the start tells what was left
// out, the window shows, and the bot editor offers the models taken.
TEST(StartupAndLaunch, MoreModelFoldersThanTheTableHoldsAreToldAndTheProgramGoesOn)
{
    Install in;
    in.tree.addBotsCfg("[bots]\r\n\"Alpha\" \"m000/grunt\" 3 4 2 7 0 1 100\r\n[teams]\r\n[view weapons]\r\n");
    // Runs up to and including MaxModelFolders, which makes one folder more than the limit. The
    // numbers are padded to three digits, so sorting by name gives the order of counting and m000,
    // the model the bot uses, comes first.
    for (int i = 0; i <= MaxModelFolders; ++i)
        in.tree.addPlayerModel(QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0')));
    KzmApplication &app = in.start();
    EXPECT_TRUE(app.window().isVisible());
    // The exact list, not just a search in it: the limit must be the one thing told, with no error
    // about the bots file following from it.
    EXPECT_EQ(in.user.titles(), QStringList{QStringLiteral("Model limit exceeded")});
    EXPECT_EQ(app.bots().ModelCount(), MaxModels);
    EXPECT_TRUE(app.bots().wasLoaded());
    auto *bots = app.window().findChild<QAction *>(QStringLiteral("mnuGotoBots"));
    ASSERT_NE(bots, nullptr);
    EXPECT_TRUE(bots->isEnabled());

    // The next start does not tell the same folders again; one more is told.
    in.user.clear();
    // Starts again on the same profile and folders, so silence here means that what was told is
    // remembered from one run to the next.
    in.start();
    EXPECT_TRUE(in.user.boxes().isEmpty()) << in.user.titles().join(u',').toStdString();
    in.tree.addPlayerModel(QStringLiteral("zzz"));
    in.start();
    // One folder added to a set already told brings the box back, so the memory is of the folders
    // and not of the limit having been told once.
    EXPECT_EQ(in.user.titles(), QStringList{QStringLiteral("Model limit exceeded")});
}
