/*
 * Checks the dialog in which the user tells the program where Quake II is: what its fields show,
 * how browsing or picking a found copy changes the location, what saving stores, and how the list
 * of copies looks and takes keys. A test prepares the profile or marks a first run, and only then
 * builds the dialog, which fills its fields from the location. A choice takes effect in the shared
 * GameLocation at once, while the profile is checked after save(). Boxes go to a scripted seam
 * that gives the queued answers and records what was asked.
 */
#include "profile/ui/GameLocationDialog.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/RowPrinter.h"
#include "support/ScriptedUserSeam.h"
#include "support/TryAssert.h"
#include "support/WindowsFonts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

using namespace kzm;

namespace {

// Members are built in the order declared: the directory, the settings paths in it, then the
// location that uses them, so this order must stay. A dialog is declared after its Fixture and so
// is destroyed first, while the location and the seam it works with still exist.
struct Fixture
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    // The game's paths follow Windows rules whatever system runs the test, hence the backslashes
    // in the expected values. The '/' above goes with the real temporary directory.
    GameLocation location{where, PlatformFlavour::windows()};
    test::ScriptedUserSeam user;

    QString field(GameLocationDialog &d, const char *name)
    {
        // The name must be that of a line edit in the dialog, since the result of the lookup is
        // used unchecked.
        return d.findChild<QLineEdit *>(QLatin1String(name))->text();
    }
    // Writes the two keys straight to the profile file, as an earlier save would have left them.
    // Call it before building the dialog whose fields should show them.
    void storePath(const QString &pth, const QString &exec)
    {
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), pth);
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"), exec);
    }
};

} // namespace

TEST(GameLocationDialog, FirstRunShowsEmptyFieldsThePromptAndNoCloseButton)
{
    Fixture fx;
    // Set before the dialog is built, because the prompt and the missing Close button are already
    // expected right after construction.
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user);
    EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("Browse to locate the Q2 Executable"));
    EXPECT_EQ(fx.field(d, "txtExecutable"), QString());
    EXPECT_EQ(fx.field(d, "txtPathName"), QString());
    // The dialog is never shown here, so isVisible() would be false for every button in it and
    // prove nothing. isHidden() tells that this one was hidden on purpose.
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("cmdClose"))->isHidden());
    d.save();
    EXPECT_TRUE(fx.user.boxes().isEmpty()); // no "Restart KZM" before the profile exists
    // Saved empty; the next load reads them back and shows the prompt again.
    EXPECT_EQ(fx.location.shownPath(), QStringLiteral("Browse to locate the Q2 Executable"));
}

TEST(GameLocationDialog, BrowseCutsTheDirectoryAtTheFirstSeparatorAndFileName)
{
    // A file as the file dialog returns it, with forward slashes, and the two parts it must be
    // split into.
    struct Case
    {
        QString chosen, directory, executable;
    };
    // In the second path the first "\quake2.exe" follows straight after "D:", so the directory is
    // only "D:" although the file lies two levels deeper. In the first path the only match is at
    // the end, which leaves D:\Games\Quake2.
    const Case cases[] = {
        {QStringLiteral("D:/Games/Quake2/quake2.exe"), QStringLiteral("D:\\Games\\Quake2"), QStringLiteral("quake2.exe")},
        {QStringLiteral("D:/quake2.exe/q/quake2.exe"), QStringLiteral("D:"), QStringLiteral("quake2.exe")},
    };
    for (const Case &c : cases) {
        // A new Fixture for each case starts with no recorded boxes, so the count of 1 and the
        // index 0 below refer to this case's browse.
        Fixture fx;
        fx.storePath(QStringLiteral("C:\\q2"), QStringLiteral("quake2.exe"));
        GameLocationDialog d(fx.location, fx.user);
        // Queued before browse(), which asks the seam for a file and goes on with this answer.
        fx.user.answerFile(c.chosen);
        d.browse();
        ASSERT_EQ(fx.user.boxes().size(), 1);
        const auto &box = fx.user.boxes()[0];
        EXPECT_EQ(box.title, QStringLiteral("Open File"));
        // The file dialog starts in the directory stored in the profile, without the executable's
        // name.
        EXPECT_EQ(box.initial, QStringLiteral("C:\\q2"));
        ASSERT_EQ(box.filters.size(), 2);
        EXPECT_EQ(box.filters[0].name, QStringLiteral("Quake II Executable (quake2.exe)"));
        EXPECT_EQ(box.filters[0].patterns, QStringLiteral("*.exe"));
        EXPECT_EQ(box.filters[1].patterns, QStringLiteral("*.*"));
        // The slashes of the chosen path are shown as the backslashes of the Windows flavour.
        EXPECT_EQ(fx.field(d, "txtPath"), QString(c.chosen).replace(QLatin1Char('/'), QLatin1Char('\\')));
        EXPECT_EQ(fx.field(d, "txtPathName"), c.directory);
        EXPECT_EQ(fx.field(d, "txtExecutable"), c.executable);
        EXPECT_EQ(fx.location.directory(), c.directory); // in force while the dialog lives
    }
}

TEST(GameLocationDialog, CancelChangesNothingAndCloseDropsABrowsedLocation)
{
    Fixture fx;
    fx.storePath(QStringLiteral("C:\\q2"), QStringLiteral("quake2.exe"));
    {
        GameLocationDialog d(fx.location, fx.user);
        d.browse(); // unscripted: cancelled
        // The field joins the two stored values, C:\q2 and quake2.exe, with a separator, and
        // cancelling has left both alone.
        EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("C:\\q2\\quake2.exe"));
        fx.user.answerFile(QStringLiteral("E:/other/q2.exe"));
        d.browse();
        // With a stored path the dialog may be closed without saving, unlike at the first run.
        EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("cmdClose"))->isHidden());
        d.reject();
    }
    // Read once the dialog is gone: E:\other was in force only while it lived, and the stored
    // values hold again.
    EXPECT_EQ(fx.location.directory(), QStringLiteral("C:\\q2"));
    EXPECT_EQ(fx.location.executable(), QStringLiteral("quake2.exe"));
}

TEST(GameLocationDialog, SaveStoresTheLocationAndAsksForARestart)
{
    Fixture fx;
    fx.storePath(QStringLiteral("C:\\q2"), QStringLiteral("quake2.exe"));
    GameLocationDialog d(fx.location, fx.user);
    fx.user.answerFile(QStringLiteral("D:/Games/Quake2/quake2.exe"));
    d.browse();
    d.save();
    // The file dialog of browse() is recorded too, so the restart message is the last box and not
    // the only one.
    EXPECT_EQ(fx.user.titles().last(), QStringLiteral("Restart KZM"));
    EXPECT_EQ(fx.user.boxes().last().text,
              QStringLiteral("If you have changed the directory you are running Quake 2 from then you should "
                             "restart KZM."));
    // Read from the profile file itself and not from the location object, which had the new
    // directory before anything was saved.
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), QString(), 49),
              QStringLiteral("D:\\Games\\Quake2"));
    EXPECT_EQ(fx.location.shownPath(), QStringLiteral("D:\\Games\\Quake2\\quake2.exe"));
}

TEST(GameLocationDialog, AProfileWithoutAPathSectionShowsTheDefaults)
{
    Fixture fx;
    // Any other section will do: the profile file then exists, but without a Path section. That
    // case shows the default path, not the prompt of a first run.
    WriteProfileValue(fx.where.profileFilePath(), QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("x"));
    GameLocationDialog d(fx.location, fx.user);
    EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("c:\\quake2\\quake2.exe"));
}

TEST(GameLocationDialog, WithNoCopyFoundTheListSaysItLookedAndFoundNone)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user);
    // The isVisible() checks below need the dialog on screen, since a child of a window that is
    // not shown never counts as visible.
    d.show();
    auto *caption = d.findChild<QLabel *>(QStringLiteral("lblFoundGames"));
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    auto *none = d.findChild<QLabel *>(QStringLiteral("lblNoneFound"));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(found, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Found on this computer:"));
    EXPECT_TRUE(caption->isVisible());
    // No search was begun and no copies were handed in, so the dialog shows the outcome of a
    // search that found nothing, not the "Looking" text.
    EXPECT_EQ(none->text(), QStringLiteral("None found in the usual places."));
    EXPECT_TRUE(none->isVisible());
    EXPECT_TRUE(found->isHidden());
    EXPECT_EQ(found->count(), 0);
}

// The finder tells the copies as it finds them, the dialog already shown:
// "Looking" until the first, then the list appears and the dialog grows to
// hold it.
TEST(GameLocationDialog, CopiesFoundAfterItOpensAreAddedAndShown)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user);
    d.show();
    // The order is beginSearch(), one addFoundGame() for each copy, then finishFoundGames(). After
    // the first step the list must still be hidden, as it has no rows yet.
    d.beginSearch();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    auto *line = d.findChild<QLabel *>(QStringLiteral("lblNoneFound"));
    ASSERT_NE(found, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(found->isHidden());
    EXPECT_EQ(line->text(), QStringLiteral("Looking in the usual places..."));
    d.addFoundGame({QStringLiteral("D:\\Games\\Quake2\\quake2.exe"), true});
    d.addFoundGame({QStringLiteral("E:\\quake2\\quake2.exe"), false});
    d.finishFoundGames();
    TRY_ASSERT_TRUE(found->isVisible());
    EXPECT_TRUE(line->isHidden());
    ASSERT_EQ(found->count(), 2);
    // The item's data holds the plain path. Its text would not do here, because this copy lacks
    // the mod and its row carries a mark as well.
    EXPECT_EQ(found->item(1)->data(Qt::UserRole).toString(), QStringLiteral("E:\\quake2\\quake2.exe"));
    TRY_ASSERT_TRUE(d.rect().contains(found->geometry()));
    EXPECT_TRUE(found->selectedItems().isEmpty()) << "nothing is picked until the user picks";
}

TEST(GameLocationDialog, AFoundCopyPickedFillsTheFieldsAsBrowseWouldAndSaveStoresIt)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    // The second path has the file's name as a directory too, so picking it shows where the
    // directory is cut: at the first match, after "D:".
    const QList<InstalledGame> copies{{QStringLiteral("D:\\Games\\Quake2\\quake2.exe"), true},
                                  {QStringLiteral("D:\\quake2.exe\\q\\quake2.exe"), true}};
    GameLocationDialog d(fx.location, fx.user, copies);
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_NE(found, nullptr);
    // Copies known at construction are listed as soon as the dialog shows, without a search.
    ASSERT_TRUE(found->isVisible());
    ASSERT_EQ(found->count(), 2);
    EXPECT_EQ(found->item(0)->text(), copies[0].executable);
    EXPECT_EQ(found->item(1)->text(), copies[1].executable);
    EXPECT_TRUE(d.rect().contains(found->geometry()));
    // Nothing is picked until the user picks: the first-run fields stay empty.
    EXPECT_TRUE(found->selectedItems().isEmpty());
    EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("Browse to locate the Q2 Executable"));

    // The directory is cut at the first separator + file name, as Browse cuts it.
    // A click fills the fields and leaves the focus in the list.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualItemRect(found->item(1)).center());
    // The click has to land in the viewport, because visualItemRect() gives its rectangle in
    // viewport coordinates. The fields then show row 1, the row clicked.
    EXPECT_EQ(fx.field(d, "txtPath"), copies[1].executable);
    EXPECT_EQ(fx.field(d, "txtExecutable"), QStringLiteral("quake2.exe"));
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("D:"));
    // Asks the dialog, not the application, for its focus widget, so the answer does not depend on
    // the dialog being the active window.
    EXPECT_EQ(d.focusWidget(), found);

    // Browsing elsewhere takes the highlight off the list.
    fx.user.answerFile(QStringLiteral("E:/other/q2.exe"));
    d.browse();
    EXPECT_TRUE(found->selectedItems().isEmpty());
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("E:\\other"));

    // Selecting the row from code is enough to fill the fields; neither a click nor a key press is
    // needed.
    found->item(0)->setSelected(true);
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("D:\\Games\\Quake2"));
    d.save();
    // A first run asks for no restart. The titles are filtered because browse() above has left its
    // own box in the record.
    EXPECT_TRUE(fx.user.titles().filter(QStringLiteral("Restart KZM")).isEmpty());
    // The copy selected last is what gets stored, not E:\other, which was browsed to before it.
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), QString(), 49),
              QStringLiteral("D:\\Games\\Quake2"));
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"), QString(), 49),
              QStringLiteral("quake2.exe"));
}

TEST(GameLocationDialog, APosixCopyPickedTakesEverythingBeforeTheFileAsTheDirectory)
{
    // Built by hand because Fixture always uses the Windows flavour.
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    test::ScriptedUserSeam user;
    // The directory that holds the file is itself called quake2. Cutting at the first "/quake2"
    // would give a directory ending in "/Quake 2"; the Posix flavour must keep the last level and
    // end in "/Quake 2/quake2".
    const QString copy = QStringLiteral("/home/ann/.steam/steam/steamapps/common/Quake 2/quake2/quake2");
    GameLocationDialog d(location, user, {{copy, true}});
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_NE(found, nullptr);
    found->item(0)->setSelected(true);
    EXPECT_EQ(location.shownPath(), copy);
    EXPECT_EQ(location.executable(), QStringLiteral("quake2"));
    EXPECT_EQ(location.directory(), QStringLiteral("/home/ann/.steam/steam/steamapps/common/Quake 2/quake2"));
}

// Enter and a double-click take the row: the fields are filled and the focus
// moves on to Save; Enter in the list never presses Browse.
TEST(GameLocationDialog, EnterOrADoubleClickOnARowTakesIt)
{
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "double-click");
        Fixture fx;
        fx.location.setFirstRun(true);
        GameLocationDialog d(fx.location, fx.user,
                             {{QStringLiteral("D:\\A\\quake2.exe"), true}, {QStringLiteral("D:\\B\\quake2.exe"), false}});
        d.show();
        // Keyboard focus goes to a widget of the active window, so the dialog is made active
        // before the list is given the focus.
        QApplication::setActiveWindow(&d);
        auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
        found->setFocus();
        if (enter) {
            // NoUpdate moves the current row without selecting it, so the fields can only be
            // filled by the Enter that follows.
            found->setCurrentRow(1, QItemSelectionModel::NoUpdate);
            QTest::keyClick(found, Qt::Key_Return);
        } else {
            const QPoint at = found->visualItemRect(found->item(1)).center();
            // As the system delivers one: a click, then the double-click.
            QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, at);
            // The single click before it has already filled the fields; what the double-click adds
            // is the move of the focus to Save.
            QTest::mouseDClick(found->viewport(), Qt::LeftButton, {}, at);
        }
        // Enter in a dialog can press a default button. Had it reached Browse, the seam would have
        // recorded a file dialog.
        EXPECT_TRUE(fx.user.boxes().isEmpty()) << "no file dialog or box";
        EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("D:\\B"));
        EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton *>(QStringLiteral("cmdSave")))
            << d.focusWidget()->objectName().toStdString();
        // Exactly row 1 is selected, so Enter has also selected the row it took.
        EXPECT_EQ(found->selectedItems(), QList<QListWidgetItem *>{found->item(1)});
    }
}

TEST(GameLocationDialog, TabFollowsTheLayoutThroughTheListToTheButtons)
{
    Fixture fx;
    // A stored path keeps Close in the dialog; at a first run the button is hidden and would drop
    // out of the order. The copy given below does the same for the list.
    fx.storePath(QStringLiteral("C:\\quake2"), QStringLiteral("quake2.exe"));
    GameLocationDialog d(fx.location, fx.user, {{QStringLiteral("D:\\A\\quake2.exe"), true}});
    d.show();
    QApplication::setActiveWindow(&d);
    d.findChild<QLineEdit *>(QStringLiteral("txtPath"))->setFocus();
    QStringList order;
    // Each pass notes where the focus is and then presses Tab, so the start field is the first
    // entry. Where the fifth Tab leads is not checked.
    for (int i = 0; i < 5; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("txtPath"), QStringLiteral("lstFoundGames"), QStringLiteral("cmdBrowse"),
                                  QStringLiteral("cmdSave"), QStringLiteral("cmdClose")}));
}

// A row shows its path whole where it fits, cut in the middle where it does
// not (the file name stays), and the mark of a copy without the bot mod, whole
// in any case; the tooltip holds the whole path. No row scrolls sideways.
struct RowCase
{
    const char *label;
    QString path;
    bool modInstalled;
    // Whether the path is expected to fit the row as written; false asks for the ellipsis checks
    // instead.
    bool whole;
};

// Makes a failed row show its label instead of the raw bytes of the struct.
void PrintTo(const RowCase &row, std::ostream *out)
{
    *out << row.label;
}

class FoundRow : public ::testing::TestWithParam<RowCase>
{
};

TEST_P(FoundRow, ShowsThePathWholeOrCutInTheMiddleWithTheFullPathAsTooltip)
{
    const RowCase &row = GetParam();
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    test::ScriptedUserSeam user;
    GameLocationDialog d(location, user, {{row.path, row.modInstalled}});
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_EQ(found->count(), 1);
    const QListWidgetItem *item = found->item(0);
    const QString text = item->text();
    const QString mark = QStringLiteral("(Tarvex mod not installed)");
    // The mark must be there exactly when the mod is missing, so a stray mark on a complete copy
    // fails as well.
    EXPECT_EQ(text.endsWith(mark), !row.modInstalled) << text.toStdString();
    // Takes off the mark, then trims the space left between it and the path.
    // "/home/ann/quake2/quake2" followed by a space and the mark becomes the bare path again.
    const QString shownPath = row.modInstalled ? text : text.left(text.size() - mark.size()).trimmed();
    if (row.whole) {
        EXPECT_EQ(shownPath, row.path);
    } else {
        EXPECT_NE(shownPath, row.path);
        // 0x2026 is the ellipsis character. It must lie inside the path, as the next two checks
        // ask for the path's own beginning and end to be left.
        EXPECT_TRUE(shownPath.contains(QChar(0x2026))) << shownPath.toStdString();
        EXPECT_TRUE(shownPath.endsWith(QStringLiteral("/quake2"))) << shownPath.toStdString();
        EXPECT_TRUE(shownPath.startsWith(QStringLiteral("/home/"))) << shownPath.toStdString();
    }
    EXPECT_TRUE(item->toolTip().startsWith(row.path)) << item->toolTip().toStdString();
    // For a copy without the mod the tooltip has to say more than the path; with the mod it is the
    // path and nothing else.
    EXPECT_EQ(item->toolTip() == row.path, row.modInstalled);
    // What is drawn fits the row: nothing is scrolled to or cut by the view.
    EXPECT_LE(found->fontMetrics().horizontalAdvance(text), found->viewport()->width());
    EXPECT_FALSE(found->horizontalScrollBar()->isVisible());
    // A hidden bar could still leave a range that keys or code might scroll through; a maximum of
    // 0 means there is none.
    EXPECT_EQ(found->horizontalScrollBar()->maximum(), 0);
}

// Long enough that the row must cut it. A path used with whole set to false has to start with
// "/home/" and end in "/quake2", as the test asks for both ends.
const QString kSteamCopy =
    QStringLiteral("/home/ann/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/Quake 2/quake2");

// Both lengths are run with and without the mod, because the mark takes width from the path and
// must itself stay whole beside a cut one.
INSTANTIATE_TEST_SUITE_P(
    GameLocationDialog, FoundRow,
    ::testing::Values(RowCase{.label = "ShortWithMod", .path = QStringLiteral("/home/ann/quake2/quake2"), .modInstalled = true, .whole = true},
                      RowCase{.label = "ShortWithoutMod", .path = QStringLiteral("/home/ann/quake2/quake2"), .modInstalled = false, .whole = true},
                      RowCase{.label = "LongSteamWithMod", .path = kSteamCopy, .modInstalled = true, .whole = false},
                      RowCase{.label = "LongSteamWithoutMod", .path = kSteamCopy, .modInstalled = false, .whole = false}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.label); });

TEST(GameLocationDialog, ACopyWithoutTheModIsStillPickedAsBrowseWould)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user, {{QStringLiteral("D:\\GOG Games\\Quake II\\quake2.exe"), false}});
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    // The directory and file name must come from the copy's own path, not from the row's text,
    // which also carries the mark of the missing mod.
    found->item(0)->setSelected(true);
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("D:\\GOG Games\\Quake II"));
    EXPECT_EQ(fx.field(d, "txtExecutable"), QStringLiteral("quake2.exe"));
}

// Its parent, the main window, is not shown yet at the first run: the dialog
// is placed on the screen's middle, not over that hidden window's corner.
TEST(GameLocationDialog, OpensCentredOnTheScreen)
{
    for (const bool parentShown : {false, true}) {
        SCOPED_TRACE(parentShown ? "parent shown" : "parent hidden");
        Fixture fx;
        fx.location.setFirstRun(true);
        QWidget parent;
        // Placed in the screen's corner, so a dialog centred over its parent would land far from
        // the middle of the screen and fail.
        parent.setGeometry(0, 0, 200, 150);
        if (parentShown)
            parent.show();
        GameLocationDialog d(fx.location, fx.user, {}, &parent);
        d.show();
        const QRect screen = d.screen()->availableGeometry();
        // The distance is the sideways and vertical offsets added together: 2 pixels off in each
        // direction still passes, 3 and 2 do not. The small margin leaves room for rounding.
        EXPECT_LE((d.frameGeometry().center() - screen.center()).manhattanLength(), 4)
            << d.frameGeometry().center().x() << "," << d.frameGeometry().center().y();
    }
}

namespace {

// The label's lines as its word wrap lays them out at its width and font.
QStringList shownLines(const QLabel &label)
{
    // Repeats the wrapping with a layout of its own, since QLabel has no call that gives its
    // lines. The text, font and width must therefore all be the label's.
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // createLine() gives an invalid line once the text is used up, which ends the loop. Each line
    // needs its width before the next is created, because the width decides how much text it
    // takes.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        // Trimming drops the run of spaces that stands at the break between the lines.
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A platform's rules and the example path its label must show. The flavour is held by pointer, so
// it has to outlive the tests.
struct ExampleRow
{
    const char *label;
    const PlatformFlavour *flavour;
    QString example;
};

using kzm::test::PrintTo;

class FolderLabel : public ::testing::TestWithParam<ExampleRow>
{
};

// At the platform's font, the Windows fonts, and narrower, wider and larger ones.
TEST_P(FolderLabel, ShowsThePlatformsExampleOnItsSecondLine)
{
    // Kept so that it can be put back at the end: QApplication::setFont acts on the whole
    // application and would change the layout in later tests.
    const QFont platformFont = QApplication::font();
    QList<QFont> fonts{platformFont};
    for (const auto &[family, points] : {std::pair{"DejaVu Sans", 7}, std::pair{"DejaVu Serif", 12},
                                         std::pair{"DejaVu Sans Mono", 10}, std::pair{"DejaVu Sans", 16}})
        fonts << QFont(QLatin1String(family), points);
    for (const test::WindowsFont &windows : test::windowsFonts())
        fonts << windows.font();
    for (const QFont &font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        // Set before the dialog is built, so that its layout is made with this font from the
        // start.
        QApplication::setFont(font);
        QTemporaryDir program;
        SettingsLocation where{program.path(), GetParam().flavour->separator};
        GameLocation location{where, *GetParam().flavour};
        test::ScriptedUserSeam user;
        GameLocationDialog d(location, user);
        d.show();
        auto *folder = d.findChild<QLabel *>(QStringLiteral("lblFolder"));
        ASSERT_NE(folder, nullptr);
        // The label's text has no line break in it, only a run of spaces before the example. The
        // two lines come from word wrap alone, so they depend on the label's width and font.
        EXPECT_EQ(
            folder->text(),
            QStringLiteral("Browse to find the location of the file you use to start Quake II.           ") +
                GetParam().example);
        // The whole sentence has to fit on the first line in each font. If the label were too
        // narrow, the sentence would wrap early and the example would end up on a later line.
        EXPECT_EQ(
            shownLines(*folder),
            (QStringList{QStringLiteral("Browse to find the location of the file you use to start Quake II."),
                         GetParam().example}));
        // The height the wrapped text needs must not exceed the label's own.
        EXPECT_LE(folder->heightForWidth(folder->width()), folder->height()) << "a line is cut off";
        EXPECT_TRUE(d.rect().contains(folder->geometry()));
    }
    QApplication::setFont(platformFont);
}

INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, FolderLabel,
    ::testing::Values(ExampleRow{"Windows", &PlatformFlavour::windows(),
                                 QStringLiteral("( c:\\quake2\\quake2.exe )")},
                      ExampleRow{"Posix", &PlatformFlavour::posix(), QStringLiteral("( ~/quake2/quake2 )")}),
    [](const ::testing::TestParamInfo<ExampleRow> &info) { return std::string(info.param.label); });

} // namespace
