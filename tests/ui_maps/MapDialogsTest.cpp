/*
 * Drives the map dialogs and the map info labels through clicks, keys and synthetic mouse moves on
 * widgets found by object name, then checks the widgets, the stored ini values, the rotation file
 * and the recorded message boxes. A test first builds its world and seeds settings and files
 * there, because building the catalogue and opening a dialog are what read them. The dialog tests
 * then put a MapsWindow over that world and open a dialog, whose pointer is null until the first
 * opening and again after a close. Closing can finish later than the call that asks for it, so
 * those checks wait.
 */
#include "maps/MapsTestWorld.h"

#include "maps/MapInfoView.h"
#include "maps/RotationList.h"
#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/MapInfoLabels.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "platform/ui/ReadableColours.h"
#include "support/TryAssert.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::MapsTestWorld;

namespace {

// The lookup goes by object name and type together, so a widget of another class under the same
// name counts as missing. That is recorded as a failure but does not end the test: the null
// pointer is still returned, and a caller that needs to stop there must assert on it.
template <typename T> T *child(QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Rows are taken in display order and duplicates are kept, so comparing the result checks sorting
// and insertion position as well as content.
QStringList items(QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The event is delivered synchronously, without touching the real cursor, so a tool tip that the
// widget's move handling sets can be read on the very next line. No button is held, which makes it
// a plain hover.
void mouseMove(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Built from parts of the world, so the world must be declared first: locals are destroyed in
// reverse order, and the dialogs then go before what they were built on.
struct MapsWindow
{
    explicit MapsWindow(MapsTestWorld &world)
        : dialogs(world.settings, world.location, world.game, world.flavour, world.user)
    {
    }
    MapListDialogs dialogs;
};

} // namespace

TEST(AddRemoveMapsDialog, TheCatalogueBuildReadsTheStoredMapsAndPacksThatTheDialogShows)
{
    MapsTestWorld world;
    // The slots used, 2 and 5, leave gaps on purpose of the check: both maps must be found, and
    // the dialog must list Alpha before zeta although zeta has the lower slot.
    world.ini("MapList", "Map2", "zeta");
    world.ini("MapList", "Map5", "Alpha");
    world.ini("Maps", "tw2", "1");
    MapsWindow window(world);
    window.dialogs.DirMaps();
    // DirMaps alone brings in the user's maps and the maps of the enabled pack; no dialog exists
    // yet at this point.
    EXPECT_EQ(world.countOf("zeta"), 1);
    EXPECT_EQ(world.countOf("tw2ctf7a"), 1);
    EXPECT_EQ(window.dialogs.addMapDialog(), nullptr) << "its controls wait for its first opening";

    window.dialogs.showAddMap();
    AddRemoveMapsDialog *dialog = window.dialogs.addMapDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->objectName(), "frmAddMap");
    EXPECT_EQ(dialog->windowTitle(), "Edit Map List");
    EXPECT_EQ(items(child<QListWidget>(dialog, "lstUserMaps")), QStringList({"Alpha", "zeta"}));
    // The first opening shows what DirMaps already read and must not add it again, so both counts
    // stay at 1. A dialog built anew after a close does read the user maps again, as a later test
    // shows.
    EXPECT_EQ(world.countOf("zeta"), 1);
    EXPECT_EQ(world.countOf("tw2ctf7a"), 1);
    const struct
    {
        const char *name;
        const char *caption;
        bool checked;
    } boxes[] = {
        {"chkLMCTFMaps", "Add LMCTF Maps 1-20", false},
        {"chkTW2Maps", "Add ThunderWalker 2 CTF Maps", true},
        {"chkStroggCTFMaps", "Add StroggCTF Maps", false},
        {"chkArenaCTFMaps", "Add Arena CTF Maps", false},
        {"chkAllStar2CTFMaps", "Add Allstar 2 CTF Maps", false},
    };
    // Only tw2 was stored as 1, so only its box may be ticked; packs with no stored value come up
    // clear.
    for (const auto &b : boxes) {
        QCheckBox *box = child<QCheckBox>(dialog, b.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), b.caption);
        EXPECT_EQ(box->isChecked(), b.checked) << b.name;
        EXPECT_TRUE(box->toolTip().startsWith("http")) << b.name;
    }
    EXPECT_EQ(child<QPushButton>(dialog, "cmdAddMap")->text(), "&Add Map");
    EXPECT_EQ(child<QPushButton>(dialog, "cmdRemMapList")->text(), "&Remove Map");
    EXPECT_EQ(child<QPushButton>(dialog, "cmdFinMap")->toolTip(), "Close down add/remove maps");
}

TEST(AddRemoveMapsDialog, AddingRemovingAndCopyingThroughTheControls)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "first");
    MapsWindow window(world);
    window.dialogs.DirMaps();
    window.dialogs.showAddMap();
    AddRemoveMapsDialog *dialog = window.dialogs.addMapDialog();
    ASSERT_TRUE(dialog->isVisible());
    auto *name = child<QLineEdit>(dialog, "txtMapName");
    auto *list = child<QListWidget>(dialog, "lstUserMaps");

    QTest::keyClicks(name, "newmap");
    QTest::mouseClick(child<QPushButton>(dialog, "cmdAddMap"), Qt::LeftButton);
    // Map1 is taken by "first", so the new name lands in the next slot, Map2.
    EXPECT_EQ(world.iniValue("MapList", "Map2"), "newmap");
    EXPECT_EQ(world.user.titles(), QStringList({"Adding a new map"}));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(items(list), QStringList({"first", "newmap"}));
    EXPECT_EQ(world.countOf("newmap"), 1);

    // Adding leaves no row selected, so Remove has nothing to act on and asks for a selection
    // instead of deleting a row.
    QTest::mouseClick(child<QPushButton>(dialog, "cmdRemMapList"), Qt::LeftButton);
    EXPECT_EQ(world.user.titles().last(), "Select a map");

    list->setCurrentRow(0);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdRemMapList"), Qt::LeftButton);
    EXPECT_EQ(world.user.titles().last(), "Removing map");
    // Removing empties the slot of the selected map only; "newmap" is still listed afterwards,
    // while the catalogue entry for "first" outlives its ini value.
    EXPECT_EQ(world.iniValue("MapList", "Map1"), "");
    EXPECT_EQ(items(list), QStringList({"newmap"}));
    EXPECT_EQ(world.countOf("first"), 1) << "the catalogue keeps it for the run";

    // The signal is emitted directly, which spares the test from working out where the row is
    // painted. Double-clicking copies the map's name into the edit field.
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(name->text(), "newmap");
}

TEST(AddRemoveMapsDialog, PackBoxesRunTheSwitchHandler)
{
    MapsTestWorld world;
    world.ini("Maps", "arena", "1");
    MapsWindow window(world);
    window.dialogs.DirMaps();
    window.dialogs.showAddMap();
    auto *box = child<QCheckBox>(window.dialogs.addMapDialog(), "chkArenaCTFMaps");

    // The stored value is 1, so the box starts ticked and this first click switches the pack off;
    // the second click below switches it on again.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(world.iniValue("Maps", "arena"), "0");
    EXPECT_EQ(world.user.titles(), QStringList({"Arena CTF Maps"}));
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(world.iniValue("Maps", "arena"), "1");
    // One entry comes from DirMaps and one from switching the pack back on. Switching it off took
    // nothing out of the catalogue, and switching it on does not look for entries already there.
    EXPECT_EQ(world.countOf("brenik02"), 2);
}

TEST(AddRemoveMapsDialog, DoneHidesItAndTheFrameDiscardsIt)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "mine");
    world.ini("Maps", "lmctf", "1");
    MapsWindow window(world);
    window.dialogs.DirMaps();
    window.dialogs.showAddMap();
    // A QPointer turns null when its dialog is deleted, which is how the test tells a hidden
    // dialog from a discarded one.
    QPointer<AddRemoveMapsDialog> first = window.dialogs.addMapDialog();
    child<QLineEdit>(first, "txtMapName")->setText("typed");

    // The Done button only hides: the next opening must give the same object, with the typed text
    // intact and the user maps not read a second time.
    QTest::mouseClick(child<QPushButton>(first, "cmdFinMap"), Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    window.dialogs.showAddMap();
    EXPECT_EQ(window.dialogs.addMapDialog(), first.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(child<QLineEdit>(first, "txtMapName")->text(), "typed") << "kept while hidden";
    EXPECT_EQ(world.countOf("mine"), 1);

    // Closing through the window frame destroys the dialog instead. The deletion need not have
    // happened when close() returns, so the next check waits for it.
    first->close();
    TRY_ASSERT_TRUE(first.isNull());
    EXPECT_EQ(window.dialogs.addMapDialog(), nullptr);
    window.dialogs.showAddMap();
    AddRemoveMapsDialog *second = window.dialogs.addMapDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(world.countOf("mine"), 2) << "the user maps are read again";
    // The new dialog starts with the box clear even though the ini still holds 1, and building it
    // must not write that clear state back.
    EXPECT_FALSE(child<QCheckBox>(second, "chkLMCTFMaps")->isChecked());
    EXPECT_EQ(world.iniValue("Maps", "lmctf"), "1");
}

TEST(MapsListDialog, EditsAndWritesTheRotationList)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "q2dm1\r\nq2dm2\r\n");
    // base1 is offered twice and out of order: the right-hand list is sorted but keeps the
    // duplicate, giving base1, base1, base2.
    world.settings.setOffered(FieldId::cmbMap, {"base1", "base2", "base1"});
    MapsWindow window(world);
    window.dialogs.showMapsList();
    QPointer<RotationListDialog> dialog = window.dialogs.mapsListDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "frmMapsList");
    EXPECT_EQ(dialog->windowTitle(), "Edit Maps List");
    auto *current = child<QListWidget>(dialog, "lstCurrentMapsList");
    auto *total = child<QListWidget>(dialog, "lstTotalMaps");
    auto *add = child<QPushButton>(dialog, "cmdAddMap");
    auto *remove = child<QPushButton>(dialog, "cmdRemMap");
    EXPECT_EQ(items(current), QStringList({"q2dm1", "q2dm2"}));
    EXPECT_EQ(items(total), QStringList({"base1", "base1", "base2"}));

    // With q2dm2 (row 1) selected on the left and the first base1 (row 0) on the right, Add
    // inserts before the selected row and the tool tip names both maps.
    current->setCurrentRow(1);
    total->setCurrentRow(0);
    mouseMove(add);
    EXPECT_EQ(add->toolTip(), "Add base1 before q2dm2 in maps list.");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(items(current), QStringList({"q2dm1", "base1", "q2dm2"}));
    // The left selection stays on q2dm2, now row 2, and the right one moves on to row 1. Repeated
    // clicks therefore insert successive maps, in their order, before the same entry.
    EXPECT_EQ(current->currentRow(), 2);
    EXPECT_EQ(total->currentRow(), 1);

    current->setCurrentRow(0);
    mouseMove(remove);
    EXPECT_EQ(remove->toolTip(), "Remove q2dm1 map from the maps list.");
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(items(current), QStringList({"base1", "q2dm2"}));
    // Row 0 stays current after the removal and now holds base1, so repeated clicks remove
    // successive entries.
    EXPECT_EQ(current->currentRow(), 0);

    QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
    // Each entry ends in CR LF and one more empty line closes the file. The file as read had no
    // such line, so a rewrite is not byte for byte the same even for an unchanged list.
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "base1\r\nq2dm2\r\n\r\n");
    TRY_ASSERT_TRUE(dialog.isNull());
    EXPECT_TRUE(world.user.boxes().isEmpty());
}

TEST(MapsListDialog, CancelAndClearWithoutOkWriteNothing)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "keep\r\n");
    MapsWindow window(world);
    window.dialogs.showMapsList();
    QPointer<RotationListDialog> dialog = window.dialogs.mapsListDialog();
    // Clear empties the list on screen only. Since Cancel follows, the file must keep its old
    // content.
    QTest::mouseClick(child<QPushButton>(dialog, "cmdClear"), Qt::LeftButton);
    EXPECT_EQ(child<QListWidget>(dialog, "lstCurrentMapsList")->count(), 0);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    TRY_ASSERT_TRUE(dialog.isNull());
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "keep\r\n");

    window.dialogs.showMapsList();
    dialog = window.dialogs.mapsListDialog();
    EXPECT_EQ(items(child<QListWidget>(dialog, "lstCurrentMapsList")), QStringList({"keep"}))
        << "every opening reads the file afresh";
}

TEST(MapsListDialog, AFailedOkIsReportedWithTheFileAndTheDialogStays)
{
    MapsTestWorld world;
    // Nothing creates this directory in the world, so the list opens without complaint and only
    // the write on OK can fail.
    world.settings.setText(FieldId::cmbGameDir, "missingmod");
    MapsWindow window(world);
    window.dialogs.showMapsList();
    QPointer<RotationListDialog> dialog = window.dialogs.mapsListDialog();
    QTest::mouseClick(child<QPushButton>(dialog, "cmdOk"), Qt::LeftButton);
    ASSERT_EQ(world.user.boxes().size(), 1);
    const auto &box = world.user.boxes()[0];
    EXPECT_EQ(box.icon, UserSeam::Icon::Critical);
    const QString named =
        "KZM could not write " + QDir::toNativeSeparators(world.gamePath("missingmod/MAPS.TXT")) + ": ";
    // The text after the colon is not fixed here, so the test checks the path exactly and then
    // only that some reason follows it.
    EXPECT_TRUE(box.text.startsWith(named)) << box.text.toStdString();
    EXPECT_GT(box.text.size(), named.size()) << "and the reason";
    // Pending events are run first, so that a close or hide still in the queue would show up in
    // the two checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
}

TEST(MapInfoLabels, TheLabelsShowTheSelectedMap)
{
    MapsTestWorld world;
    // Only q2ctf1 gets a route file, so selecting it and then q2dm1 covers both states of the
    // route label.
    world.touch("tarvex/routes/q2ctf1.rtz");
    MapInfoView view(world.settings, world.game, world.flavour);
    QWidget page;
    auto *names = new QLabel(&page);
    auto *names2 = new QLabel(&page);
    auto *ctf = new QLabel(&page);
    auto *routes = new QLabel(&page);
    // The title labels are of fixed size, as the main window places them.
    names->setGeometry(8, 40, 174, 14);
    names2->setGeometry(8, 54, 174, 14);
    MapInfoLabels labels(view, names, names2, ctf, routes);
    // isVisible() is false for any child of a hidden page, so without this the CTF label could
    // never be seen to appear.
    page.show();
    EXPECT_EQ(ctf->text(), "  CTF Map!");
    EXPECT_FALSE(ctf->isVisible());
    // The status colour, as readable on the background as a caption must be.
    EXPECT_EQ(ctf->palette().color(QPalette::WindowText),
              readableOn(QColor(255, 0, 0), ctf->palette().color(QPalette::Window)));
    EXPECT_EQ(names->toolTip(), "Name of the map in the map drop down box.");
    EXPECT_TRUE(routes->text().isEmpty());
    EXPECT_TRUE(routes->toolTip().isEmpty());

    world.select("q2ctf1");
    EXPECT_EQ(names->text(), "McKinley Revival");
    // A name that fits on the first label leaves a single space in the second, not an empty
    // string.
    EXPECT_EQ(names2->text(), " ");
    EXPECT_TRUE(ctf->isVisible());
    EXPECT_EQ(routes->text(), "Route File Found");
    // The status colour, as readable on the background as a caption must be.
    EXPECT_EQ(routes->palette().color(QPalette::WindowText),
              readableOn(QColor(0, 128, 0), routes->palette().color(QPalette::Window)));
    mouseMove(routes);
    EXPECT_EQ(routes->toolTip(),
              "The route file for this map was located. However, it may not be fully routed.");

    world.select("q2dm1");
    EXPECT_FALSE(ctf->isVisible());
    EXPECT_EQ(routes->text(), "No Route File Found");
    // The status colour, as readable on the background as a caption must be.
    EXPECT_EQ(routes->palette().color(QPalette::WindowText),
              readableOn(QColor(255, 0, 0), routes->palette().color(QPalette::Window)));
    mouseMove(routes);
    EXPECT_EQ(routes->toolTip(), "Dynamic node creation will be turned on when Tarvex starts.");

    QTest::mouseClick(names, Qt::LeftButton);
    EXPECT_EQ(names->text(), "The Edge");
}

// Taking the keyboard focus, a list makes its first row current without
// highlighting it, as a list given focus by Tab does: no button may act on it.
TEST(MapDialogs, ARowMadeCurrentWithoutAHighlightIsNotSelected)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "a1\r\nb2\r\nc3\r\n");
    world.ini("MapList", "Map1", "aaa");
    MapsWindow window(world);
    window.dialogs.DirMaps();

    window.dialogs.showMapsList();
    RotationListDialog *rotation = window.dialogs.mapsListDialog();
    ASSERT_NE(rotation, nullptr);
    auto *current = child<QListWidget>(rotation, "lstCurrentMapsList");
    auto *total = child<QListWidget>(rotation, "lstTotalMaps");
    // NoUpdate moves the current row without touching the selection: currentRow() is now 0 while
    // no row is selected, so code that goes by the current row alone would wrongly act on a1.
    current->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // The plain setter also selects the item, so here only the left list lacks a selection.
    total->setCurrentItem(total->findItems("base1", Qt::MatchExactly).first());
    auto *remove = child<QPushButton>(rotation, "cmdRemMap");
    mouseMove(remove);
    // The two spaces are where the map's name would stand; with nothing selected it is empty.
    EXPECT_EQ(remove->toolTip(), "Remove  map from the maps list.");
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(items(current), QStringList({"a1", "b2", "c3"}));
    auto *add = child<QPushButton>(rotation, "cmdAddMap");
    mouseMove(add);
    // Without a selected row to insert before, the text drops its "before" part and the map goes
    // to the end.
    EXPECT_EQ(add->toolTip(), "Add base1 map to maps list.");
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(items(current), QStringList({"a1", "b2", "c3", "base1"})) << "appended: nothing was selected";
    QTest::mouseClick(child<QPushButton>(rotation, "cmdCancel"), Qt::LeftButton);

    window.dialogs.showAddMap();
    AddRemoveMapsDialog *maps = window.dialogs.addMapDialog();
    ASSERT_NE(maps, nullptr);
    auto *userMaps = child<QListWidget>(maps, "lstUserMaps");
    // The same state in the other dialog: Remove must ask for a selection and leave Map1 alone.
    userMaps->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::mouseClick(child<QPushButton>(maps, "cmdRemMapList"), Qt::LeftButton);
    EXPECT_EQ(world.user.titles().last(), "Select a map");
    EXPECT_EQ(world.iniValue("MapList", "Map1"), "aaa");
}
