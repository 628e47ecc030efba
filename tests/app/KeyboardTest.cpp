// The keyboard reaches every action: in each window of the program, opened as
// the user opens it, Tab visits the controls in the order they are laid out
// and comes back round to the first; each access key does its control's
// action; Tab leaves the multi-line boxes; the main window's standard keys.

#include "ProgramInstall.h"

#include "launch/ui/CommandEditorDialog.h"
#include "maps/ui/MapListDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "spawn/ui/SpawnDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace kzm;
using Install = test::ProgramInstall;
using test::child;

namespace {

// Opens one window of the program the way the user does, runs act on it while
// it is open, and closes it.
using Visit = std::function<void(QWidget &)>;
using Opener = std::function<void(Install &, const Visit &)>;

// The opener keeps only the tab's index, so a row can hold it before any Install exists; the
// window is looked up when a test runs it. Tabs count from 0. Unlike the dialog openers it hides
// nothing after act.
Opener mainTab(int tab)
{
    return [tab](Install &in, const Visit &act) {
        in.window().buildEveryTab();
        child<QTabWidget>(&in.window(), "TabStrip")->setCurrentIndex(tab);
        act(in.window());
    };
}

// For dialogs that open without blocking: the click returns, dialogOf then fetches the dialog, and
// act runs on it from outside any dialog loop. dialogOf is a plain function pointer, so a lambda
// passed for it can capture nothing and must return exactly Dialog *. Dialog has to be named in
// the call, because it cannot be deduced from a lambda.
template <typename Dialog> Opener shownBy(const char *button, Dialog *(*dialogOf)(Install &))
{
    return [button, dialogOf](Install &in, const Visit &act) {
        QTest::mouseClick(child<QPushButton>(&in.window(), button), Qt::LeftButton);
        Dialog *dialog = dialogOf(in);
        // A failure here returns from this lambda only: act is skipped, and the test goes on after
        // its call to open.
        ASSERT_NE(dialog, nullptr) << button;
        act(*dialog);
        // This runs even when an ASSERT inside act fails, since that only returns from act.
        dialog->hide();
    };
}

// For dialogs that block while they are open: act runs inside runModal's callback, not after it.
// The optional before runs first on the same open dialog, to bring it into another state. The
// opener copies the two names as pointers, so they must outlive it, as string literals do.
Opener runBy(const char *trigger, bool isMenu, const char *dialog, const Visit &before = nullptr)
{
    return [=](Install &in, const Visit &act) {
        in.runModal(trigger, isMenu, dialog, [&](QDialog &d) {
            // Without a before the std::function is empty, and calling an empty one throws.
            if (before)
                before(d);
            act(d);
        });
    };
}

Opener aboutBox()
{
    return [](Install &in, const Visit &act) {
        bool visited = false;
        // The about box runs its own loop: it is visited from inside it.
        QTimer::singleShot(0, &in.window(), [&] {
            // With no modal window open, or one that is not a QDialog, the cast gives null,
            // visited stays false and the check after the trigger reports it.
            auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!about)
                return;
            act(*about);
            visited = true;
            // Ends the box's own loop; until then the trigger below does not return.
            about->reject();
        });
        // The visit has to be queued before this call, which blocks until the box closes. The
        // lambda can therefore use act and visited by reference: both are still alive while the
        // box is open.
        child<QAction>(&in.window(), "mnuAbout")->trigger();
        EXPECT_TRUE(visited);
    };
}

// The lambda states QDialog * as its return type because a function pointer must match exactly,
// even where the dialog's own class derives from QDialog.
const Opener addMaps =
    shownBy<QDialog>("cmdAddRemMaps", [](Install &in) -> QDialog * { return in.app->maps().addMapDialog(); });
const Opener mapsList = shownBy<QDialog>(
    "cmdEditMapsList", [](Install &in) -> QDialog * { return in.app->maps().mapsListDialog(); });
const Opener dmSpawn =
    shownBy<QDialog>("GamePlay", [](Install &in) -> QDialog * { return in.app->spawnDialogs().dmDialog(); });
// The button is the one dmSpawn clicks; which spawn dialog it brings up depends on the game type,
// so CTF is chosen before the click. The choice is made on the Install passed in, and each test
// here creates its own.
const Opener ctfSpawn = [](Install &in, const Visit &act) {
    in.app->settings().setChoice(FieldId::optCTF, true);
    shownBy<QDialog>("GamePlay",
                     [](Install &i) -> QDialog * { return i.app->spawnDialogs().ctfDialog(); })(in, act);
};
// chkEditCom is ticked before the click so that cmdLaunch brings up the command editor.
const Opener commandEditor = [](Install &in, const Visit &act) {
    in.app->settings().setCheck(FieldId::chkEditCom, 1);
    shownBy<QDialog>("cmdLaunch", [](Install &i) -> QDialog * { return i.app->editor(); })(in, act);
};
// Given to runBy as its before step: it puts the bots window into editing, where Tab visits the
// fields from PlayerModel to Cancel instead of the list and its buttons.
const Visit startEditing = [](QWidget &d) {
    QTest::mouseClick(child<QPushButton>(&d, "BotEdit"), Qt::LeftButton);
};

// The control a focus stands for: Qt's inner parts (a list's line edit, the
// tab widget's bar) stand for the named control they belong to.
QString controlName(QWidget *w)
{
    // Climbs until it meets a name that is neither empty nor Qt's own. The tab bar, which Qt names
    // qt_tabwidget_tabbar, gives TabStrip; the unnamed line edit of an editable list gives the
    // list's name.
    while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
        w = w->parentWidget();
    // With no focus at all, or no named parent, the text returned matches no control, so a
    // comparison fails and shows it.
    return w ? w->objectName() : QStringLiteral("(nothing)");
}

// ---- Tab order --------------------------------------------------------------

struct TabOrderRow
{
    // Also the last part of the test's name, so it must be unique among the rows and hold only
    // letters and digits.
    const char *window;
    Opener open;
    // Each control stands here once; the return to the first is added by the test. The list must
    // not be empty, because the test starts from its first entry.
    QStringList order; // from the first control the Tab key visits
};

// GoogleTest finds this by the row's type and prints the window's name in its messages; otherwise
// it would dump the row's raw bytes.
void PrintTo(const TabOrderRow &row, std::ostream *os)
{
    *os << row.window;
}

class TabOrder : public ::testing::TestWithParam<TabOrderRow>
{
};

// Presses Tab as many times as the row has names and records the focus before the first press and
// after each. DMSpawn has five names, so six are recorded: TeamsOpt, Botsopt, TeamList, YourTeam,
// Close and TeamsOpt again. A control missing from the chain comes round too early and an extra
// one too late, so both fail the one comparison.
TEST_P(TabOrder, FollowsTheLayoutAndComesBackRound)
{
    const TabOrderRow &row = GetParam();
    Install in;
    row.open(in, [&row](QWidget &window) {
        auto *first = child<QWidget>(&window, row.order.first().toLatin1().constData());
        ASSERT_NE(first, nullptr);
        first->setFocus(Qt::TabFocusReason);
        // The first entry is read back, not assumed, so a control that refuses the focus shows up
        // as a mismatch.
        QStringList visited{controlName(window.focusWidget())};
        for (qsizetype i = 0; i < row.order.size(); ++i) {
            // The key goes to whichever control has the focus now, so the widget is asked for
            // again on every turn.
            QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
            visited << controlName(window.focusWidget());
        }
        EXPECT_EQ(visited, row.order + QStringList{row.order.first()});
    });
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out << QLatin1String(name);
    return out;
}

// These two lists frame every main window row, since the left column and the bottom row stay in
// place whichever tab is shown. BotsTeams thus has 4 + 9 + 3 = 16 stops, and the 16th Tab must
// land on TabStrip again.
const QStringList kLeftColumn = names({"TabStrip", "cmdLaunch", "optDM", "optCTF"});
const QStringList kBottomRow = names({"chkAddBatch", "chkClose", "chkShowCom"});

// A control added to a window needs its place in that window's row, in layout order. Names such as
// cmdClose and cmdAddMap recur between rows without conflict, because the lookup starts from the
// window just opened. The bots window has two rows, one for the list and one for editing.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, TabOrder,
    ::testing::Values(
        TabOrderRow{"General", mainTab(0),
                    kLeftColumn +
                        names({"cmbMap", "cmdAddRemMaps", "cmdEditMapsList", "chkRandMaps", "cmbFragL",
                               "cmbTimeL", "cmbConfigFiles", "cmbMaxCli", "cmbSetBotFreCli", "txtCliLag"}) +
                        kBottomRow},
        TabOrderRow{"BotsTeams", mainTab(1),
                    kLeftColumn +
                        names({"cmbBotSkill", "chkAutoSkill", "cmbBotNum", "chkTeamPlay", "cmbPPT",
                               "TeamConfig", "BotConfig", "BotFactory", "GamePlay"}) +
                        kBottomRow},
        TabOrderRow{
            "DMFlags", mainTab(2),
            kLeftColumn +
                names({"dmflags_1", "dmflags_2", "dmflags_4", "dmflags_8", "dmflags_16", "dmflags_32",
                       "dmflags_64", "dmflags_128", "dmflags_256", "dmflags_512", "dmflags_1024",
                       "dmflags_2048", "dmflags_4096", "dmflags_8192", "dmflags_16384", "dmflags_6"}) +
                kBottomRow},
        TabOrderRow{"Options", mainTab(3),
                    kLeftColumn +
                        names({"chkVWep", "chkAllowClient", "chkAlCheat", "chkCalcNodes", "chkBotChat",
                               "chkShowConnect", "chkConsoleLog", "chkDedServ", "cmdVWepEditor"}) +
                        kBottomRow},
        TabOrderRow{"Advanced", mainTab(4),
                    kLeftColumn +
                        names({"chkCalcNodes2", "chkShowPaths", "chkBotDebugNodes", "txtBotOptimize",
                               "chkCamMode", "cmbGameDir", "cmdAddGameDir", "chkEditCom", "txtExtraCom"}) +
                        kBottomRow},
        TabOrderRow{
            "AddMaps", addMaps,
            names({"txtMapName", "cmdAddMap", "lstUserMaps", "cmdRemMapList", "chkLMCTFMaps", "chkTW2Maps",
                   "chkStroggCTFMaps", "chkArenaCTFMaps", "chkAllStar2CTFMaps", "cmdFinMap"})},
        TabOrderRow{"MapsList", mapsList,
                    names({"lstCurrentMapsList", "lstTotalMaps", "cmdAddMap", "cmdRemMap", "cmdClear",
                           "cmdOk", "cmdCancel"})},
        TabOrderRow{"DMSpawn", dmSpawn, names({"TeamsOpt", "Botsopt", "TeamList", "YourTeam", "Close"})},
        TabOrderRow{"CTFSpawn", ctfSpawn, names({"TeamsOpt", "Botsopt", "TeamList", "TeamList2", "Close"})},
        TabOrderRow{"CommandEditor", commandEditor,
                    names({"txtCommander", "txtConfigLine", "cmdLaunch", "cmdAbort"})},
        TabOrderRow{"Bots", runBy("BotConfig", false, "frmBots"),
                    names({"PlayerList", "BotNew", "BotEdit", "BotDel", "Closebut"})},
        TabOrderRow{"BotsEditing", runBy("BotConfig", false, "frmBots", startEditing),
                    names({"PlayerModel", "PlayerSkin", "FiringAccuracy", "Aggression", "CombatSkill",
                           "FavoriteWeapon", "AveragePing", "QuadFreak", "Camper", "Cancel"})},
        TabOrderRow{"Teams", runBy("TeamConfig", false, "frmTeams"),
                    names({"TeamName", "Players_List", "TeamNew", "TeamEdit", "TeamDel", "Closebut"})},
        TabOrderRow{"Factory", runBy("BotFactory", false, "frmFactory"),
                    names({"lstFolder", "txtNewBots", "optEasy", "optMedium", "optHard", "chkNoQuadFreaks",
                           "chkNoCampers", "chkNoCTFSkins", "cmdGenerate", "cmdClear", "cmdClose"})},
        TabOrderRow{"VWep", runBy("cmdVWepEditor", false, "frmVWepEditor"),
                    names({"txtVWepModels", "cmdFind", "cmdSave", "cmdClose"})},
        TabOrderRow{"GameLocation", runBy("mnuQ2Dir", true, "frmDirBox"),
                    names({"txtPath", "cmdBrowse", "cmdSave", "cmdClose"})},
        TabOrderRow{"Saves", runBy("mnuSaveAs", true, "frmSaveGames"),
                    names({"txtSaveAsName", "lstSavedGameFiles", "cmdSaveSettings", "cmdLoadSettings",
                           "cmdDeleteSettings", "cmdClose"})},
        TabOrderRow{"About", aboutBox(), names({"lblEmailMe", "lblHomePageURL", "cmdOk"})}),
    [](const ::testing::TestParamInfo<TabOrderRow> &info) { return std::string(info.param.window); });

// ---- Access keys ------------------------------------------------------------

// An access key as the user presses it: Alt and the letter, where the focus is.
void pressAlt(QWidget &window, Qt::Key key)
{
    // Shortcuts go to the active window only.
    window.activateWindow();
    // On failure this leaves pressAlt only and no key is sent; the caller carries on and then
    // fails on its own check as well.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // When nothing in the window has the focus, the window itself takes the key.
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, key, Qt::AltModifier);
}

struct AccessKeyRow
{
    // Names the test, so it must be unique; a window with several keys has several rows, each with
    // its own label.
    const char *label;
    Opener open;
    Qt::Key key;
    const char *button; // the button the key clicks
};

void PrintTo(const AccessKeyRow &row, std::ostream *os)
{
    *os << row.label;
}

class AccessKey : public ::testing::TestWithParam<AccessKeyRow>
{
};

// Watches the button's clicked signal, so it proves that the key reaches that button, not what the
// button then does.
TEST_P(AccessKey, ClicksItsButton)
{
    const AccessKeyRow &row = GetParam();
    Install in;
    row.open(in, [&row](QWidget &window) {
        auto *button = child<QAbstractButton>(&window, row.button);
        ASSERT_NE(button, nullptr);
        // A disabled button does not answer its access key; checking first gives that reason at
        // once instead of a five second wait.
        ASSERT_TRUE(button->isEnabled());
        // Connected before the key is pressed, so that an immediate click is counted. The count is
        // looked at before wait(), which only notices signals that arrive after it has started.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        pressAlt(window, row.key);
        // The button shows itself pressed for a moment before it clicks.
        EXPECT_TRUE(clicked.count() == 1 || clicked.wait(5000));
    });
}

// Letters are unique within a window, not across the program: C is Close in the factory and Cancel
// in the maps list, so Clear answers to L in both. BotsCancel needs startEditing first, because
// Cancel belongs to the editing state.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, AccessKey,
    ::testing::Values(
        AccessKeyRow{"MainMaps", mainTab(0), Qt::Key_M, "cmdAddRemMaps"},
        AccessKeyRow{"MainMapsList", mainTab(0), Qt::Key_L, "cmdEditMapsList"},
        AccessKeyRow{"MainFactory", mainTab(1), Qt::Key_C, "BotFactory"},
        AccessKeyRow{"AddMapsAdd", addMaps, Qt::Key_A, "cmdAddMap"},
        AccessKeyRow{"AddMapsRemove", addMaps, Qt::Key_R, "cmdRemMapList"},
        AccessKeyRow{"AddMapsDone", addMaps, Qt::Key_D, "cmdFinMap"},
        AccessKeyRow{"MapsListClear", mapsList, Qt::Key_L, "cmdClear"},
        AccessKeyRow{"MapsListOk", mapsList, Qt::Key_O, "cmdOk"},
        AccessKeyRow{"MapsListCancel", mapsList, Qt::Key_C, "cmdCancel"},
        AccessKeyRow{"DMSpawnClose", dmSpawn, Qt::Key_C, "Close"},
        AccessKeyRow{"CTFSpawnClose", ctfSpawn, Qt::Key_C, "Close"},
        AccessKeyRow{"BotsNew", runBy("BotConfig", false, "frmBots"), Qt::Key_N, "BotNew"},
        AccessKeyRow{"BotsEdit", runBy("BotConfig", false, "frmBots"), Qt::Key_E, "BotEdit"},
        AccessKeyRow{"BotsDelete", runBy("BotConfig", false, "frmBots"), Qt::Key_D, "BotDel"},
        AccessKeyRow{"BotsClose", runBy("BotConfig", false, "frmBots"), Qt::Key_O, "Closebut"},
        AccessKeyRow{"BotsCancel", runBy("BotConfig", false, "frmBots", startEditing), Qt::Key_C, "Cancel"},
        AccessKeyRow{"TeamsEdit", runBy("TeamConfig", false, "frmTeams"), Qt::Key_E, "TeamEdit"},
        AccessKeyRow{"FactoryGenerate", runBy("BotFactory", false, "frmFactory"), Qt::Key_G, "cmdGenerate"},
        AccessKeyRow{"FactoryClear", runBy("BotFactory", false, "frmFactory"), Qt::Key_L, "cmdClear"},
        AccessKeyRow{"FactoryClose", runBy("BotFactory", false, "frmFactory"), Qt::Key_C, "cmdClose"},
        AccessKeyRow{"VWepFind", runBy("cmdVWepEditor", false, "frmVWepEditor"), Qt::Key_F, "cmdFind"},
        AccessKeyRow{"VWepSave", runBy("cmdVWepEditor", false, "frmVWepEditor"), Qt::Key_S, "cmdSave"},
        AccessKeyRow{"VWepClose", runBy("cmdVWepEditor", false, "frmVWepEditor"), Qt::Key_C, "cmdClose"},
        AccessKeyRow{"GameLocationBrowse", runBy("mnuQ2Dir", true, "frmDirBox"), Qt::Key_B, "cmdBrowse"},
        AccessKeyRow{"GameLocationClose", runBy("mnuQ2Dir", true, "frmDirBox"), Qt::Key_C, "cmdClose"},
        AccessKeyRow{"SavesSave", runBy("mnuSaveAs", true, "frmSaveGames"), Qt::Key_S, "cmdSaveSettings"},
        AccessKeyRow{"SavesLoad", runBy("mnuSaveAs", true, "frmSaveGames"), Qt::Key_L, "cmdLoadSettings"},
        AccessKeyRow{"SavesDelete", runBy("mnuSaveAs", true, "frmSaveGames"), Qt::Key_D, "cmdDeleteSettings"},
        AccessKeyRow{"SavesClose", runBy("mnuSaveAs", true, "frmSaveGames"), Qt::Key_C, "cmdClose"}),
    [](const ::testing::TestParamInfo<AccessKeyRow> &info) { return std::string(info.param.label); });

// No two controls a window shows at once share an access key: Qt would only
// move the focus between them and do neither's action.
QStringList sharedAccessKeys(QWidget &window)
{
    // Maps each key to the first control found with it. Later ones are reported against that first
    // one: if A, B and C all use Alt+C, the result is "Alt+C A/B" and "Alt+C A/C".
    QHash<QKeySequence, QString> owners;
    QStringList shared;
    const auto take = [&](const QString &caption, const QString &name) {
        // "&Quit" gives Alt+Q; a caption without a marked letter gives an empty sequence and is
        // passed over, or all such captions would seem to clash.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (key.isEmpty())
            return;
        if (owners.contains(key))
            shared << key.toString() + QLatin1Char(' ') + owners.value(key) + QLatin1Char('/') + name;
        else
            owners.insert(key, name);
    };
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Controls on tabs not in front are hidden and disabled ones do not answer, so neither can
        // clash. The window() test leaves out dialogs that are children of this window, since
        // their keys work in their own window.
        if (!w->isVisibleTo(&window) || !w->isEnabled() || w->window() != &window)
            continue;
        // A label's access key works only through its buddy, so a label without one is ignored
        // whatever its caption holds.
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            take(button->text(), controlName(w));
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            take(label->text(), controlName(w));
    }
    // Menu titles are actions, not buttons or labels, so the loop above misses them, yet their Alt
    // keys compete with the controls'. Entries inside a menu are left out: their letters count
    // only while that menu is open.
    if (auto *main = qobject_cast<QMainWindow *>(&window))
        for (QAction *menu : main->menuBar()->actions())
            take(menu->text(), menu->objectName());
    return shared;
}

struct WindowRow
{
    const char *window;
    Opener open;
};

void PrintTo(const WindowRow &row, std::ostream *os)
{
    *os << row.window;
}

class AccessKeys : public ::testing::TestWithParam<WindowRow>
{
};

TEST_P(AccessKeys, AreNotSharedWithinAWindow)
{
    Install in;
    GetParam().open(in, [](QWidget &window) { EXPECT_EQ(sharedAccessKeys(window), QStringList()); });
}

// Each tab is a row of its own because hidden controls are skipped: a tab's keys are compared with
// the menus and the surrounding controls only while it is in front.
INSTANTIATE_TEST_SUITE_P(
    EveryWindow, AccessKeys,
    ::testing::Values(WindowRow{"General", mainTab(0)}, WindowRow{"BotsTeams", mainTab(1)},
                      WindowRow{"DMFlags", mainTab(2)}, WindowRow{"Options", mainTab(3)},
                      WindowRow{"Advanced", mainTab(4)}, WindowRow{"AddMaps", addMaps},
                      WindowRow{"MapsList", mapsList}, WindowRow{"DMSpawn", dmSpawn},
                      WindowRow{"CTFSpawn", ctfSpawn}, WindowRow{"CommandEditor", commandEditor},
                      WindowRow{"Bots", runBy("BotConfig", false, "frmBots")},
                      WindowRow{"BotsEditing", runBy("BotConfig", false, "frmBots", startEditing)},
                      WindowRow{"Teams", runBy("TeamConfig", false, "frmTeams")},
                      WindowRow{"Factory", runBy("BotFactory", false, "frmFactory")},
                      WindowRow{"VWep", runBy("cmdVWepEditor", false, "frmVWepEditor")},
                      WindowRow{"GameLocation", runBy("mnuQ2Dir", true, "frmDirBox")},
                      WindowRow{"Saves", runBy("mnuSaveAs", true, "frmSaveGames")},
                      WindowRow{"About", aboutBox()}),
    [](const ::testing::TestParamInfo<WindowRow> &info) { return std::string(info.param.window); });

// Edit (Alt+E) in the bot and team editors puts the focus on the first field,
// not on the next button Qt finds once Edit is disabled.
TEST(Keyboard, EditPutsTheFocusOnTheFirstField)
{
    // The button that opens each editor, and the field that must have the focus after Edit.
    const std::pair<const char *, const char *> editors[] = {{"BotConfig", "PlayerModel"},
                                                             {"TeamConfig", "TeamAbbrev"}};
    for (const auto &[button, first] : editors) {
        SCOPED_TRACE(button);
        Install in;
        // The window's name follows from the first letter: BotConfig opens frmBots, and TeamConfig
        // opens frmTeams. Another editor beginning with neither case in mind would fall to
        // frmTeams.
        runBy(button, false, button[0] == 'B' ? "frmBots" : "frmTeams")(in, [first](QWidget &editor) {
            pressAlt(editor, Qt::Key_E);
            // The button clicks a moment after the key, so the focus may not have moved yet;
            // qWaitFor polls until it has or the time runs out. The name printed on failure is
            // where the focus ended up.
            EXPECT_TRUE(controlName(editor.focusWidget()) == QLatin1String(first) || QTest::qWaitFor([&] {
                            return controlName(editor.focusWidget()) == QLatin1String(first);
                        }))
                << controlName(editor.focusWidget()).toStdString();
        });
    }
}

// The multi-line boxes pass Tab on: it moves the focus and types nothing.
TEST(Keyboard, TabLeavesEveryMultiLineBox)
{
    struct Box
    {
        Opener open;
        const char *box;
        bool editable; // a box the user types into, which must stay as it was
    };
    // The command editor appears twice, once for each of its boxes, and each row starts from a new
    // Install.
    const Box boxes[] = {
        {runBy("BotFactory", false, "frmFactory"), "txtNewBots", true},
        {runBy("cmdVWepEditor", false, "frmVWepEditor"), "txtVWepModels", true},
        {commandEditor, "txtCommander", true},
        {commandEditor, "txtConfigLine", true},
        {mainTab(0), "txtComLine", false},
    };
    for (const Box &row : boxes) {
        SCOPED_TRACE(row.box);
        Install in;
        // Brings up the command line in the main window, where the last row's txtComLine lies,
        // before the row's window is opened.
        child<QAction>(&in.window(), "mnuShowCurrentCommand_0")->trigger();
        row.open(in, [&row](QWidget &window) {
            auto *box = child<QPlainTextEdit>(&window, row.box);
            ASSERT_NE(box, nullptr);
            // A QPlainTextEdit by default types a tab character, so an unchanged text is checked
            // as well as the moved focus.
            const QString before = box->toPlainText();
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Tab);
            // Only that the focus left the box; where it goes is the tab order test's concern.
            EXPECT_NE(window.focusWidget(), box);
            EXPECT_EQ(box->toPlainText(), before);
        });
    }
}

// The about box's links take the focus by Tab and open with Enter or Space.
TEST(Keyboard, AboutLinksFollowFromTheKeyboard)
{
    Install in;
    aboutBox()(in, [&in](QWidget &about) {
        auto *email = child<QLabel>(&about, "lblEmailMe");
        auto *home = child<QLabel>(&about, "lblHomePageURL");
        email->setFocus(Qt::TabFocusReason);
        QTest::keyClick(email, Qt::Key_Return);
        // Tab reaching the second link also shows that Enter left the focus on the first.
        QTest::keyClick(email, Qt::Key_Tab);
        EXPECT_EQ(about.focusWidget(), home);
        QTest::keyClick(home, Qt::Key_Space);
        // Compared once, after both keys, so the order counts and an extra or missing address
        // fails. The mail link's caption is a bare address that gains its mailto: prefix when
        // opened, while the home page's is opened as it stands.
        EXPECT_EQ(in.user.opened(), (QStringList{QStringLiteral("mailto:") + email->text(), home->text()}));
        EXPECT_TRUE(about.isVisible()); // Enter on a link is not the OK button's
    });
}

// Ctrl+Q quits and the platform's standard keys save, without a caption changed.
TEST(Keyboard, StandardKeysQuitAndSave)
{
    Install in;
    MainWindow &window = in.window();
    auto *quit = child<QAction>(&window, "mnuFileQuit");
    auto *save = child<QAction>(&window, "mnuSave");
    EXPECT_EQ(quit->text(), QStringLiteral("&Quit"));
    EXPECT_EQ(save->text(), QStringLiteral("S&ave Settings"));
    // Ctrl+Q is asked for by itself because the platform's own list for Quit may be empty, as on
    // Windows, and the loop below would then check nothing.
    EXPECT_TRUE(quit->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    for (const QKeySequence &key : QKeySequence::keyBindings(QKeySequence::Quit))
        EXPECT_TRUE(quit->shortcuts().contains(key)) << key.toString().toStdString();
    // Stricter than for Quit: the whole list must match, in order and with no further key.
    EXPECT_EQ(save->shortcuts(), QKeySequence::keyBindings(QKeySequence::Save));

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy saved(&window, &MainWindow::saveSettingsRequested);
    // Save is tried before Quit, because Quit hides the window and its shortcuts need an active
    // one.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 1);
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
