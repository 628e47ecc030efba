/*
 * Tests the user's own map list and the map pack switches, from a click to the profile file, the
 * offered catalogue and the message boxes. A test writes profile keys, calls buildCatalogue, works
 * on the state that mapList() gives, and compares all three. Keys needed at the start must be
 * written before buildCatalogue, which takes them in. The user seam records the boxes in order, so
 * a test clears it when only later ones matter. The catalogue mostly grows within a run: removed
 * names and switched-off packs stay in it until restart.
 */
#include "support/EightBitText.h"
#include "maps/MapsTestWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::MapsTestWorld;
using Box = kzm::test::ScriptedUserSeam::Box;
using Icon = kzm::UserSeam::Icon;

namespace {

// Uses EXPECT throughout, so a wrong box reports its title, text and icon together.
void expectBox(const Box &box, const QString &title, const QString &text, Icon icon)
{
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, icon);
}

} // namespace

// Slots 1, 2 and 4 are taken, so the name must fill the gap at 3 and leave 5 without a key. The
// list is sorted ignoring case: "Three" comes between "one" and "two", where a plain comparison
// would put its capital first.
TEST(MapList, AddGoesToTheFirstFreeSlotAndIsOfferedAtOnce)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "one");
    world.ini("MapList", "Map2", "two");
    world.ini("MapList", "Map4", "four");
    world.buildCatalogue();
    MapListState &state = world.mapList();
    // Must be made before the click, as a spy counts only what is emitted after it is attached.
    QSignalSpy focus(&state, &MapListState::mapNameFocusRequested);

    state.setMapName("Three");
    state.addMapClicked();

    EXPECT_EQ(world.iniValue("MapList", "Map3"), "Three");
    EXPECT_EQ(world.iniValue("MapList", "Map5"), "<missing>");
    EXPECT_EQ(world.countOf("Three"), 1);
    EXPECT_EQ(state.userMaps(), QStringList({"four", "one", "Three", "two"}));
    ASSERT_EQ(world.user.boxes().size(), 1);
    expectBox(world.user.boxes()[0], "Adding a new map", "Three has been added to the Map drop down list.",
              Icon::Information);
    // After a successful add the field is emptied and asks for the focus once, ready for the next
    // name.
    EXPECT_TRUE(state.mapName().isEmpty());
    EXPECT_EQ(focus.count(), 1);
}

// The profile here is an eight-bit file, and the name holds a character outside its encoding.
// Storing it would change the name, so the add is refused and neither the profile nor the
// catalogue takes it.
TEST(MapList, ANameTheProfileCannotHoldIsNotAddedAndTheUserIsToldWhy)
{
    MapsTestWorld world;
    // Made on Windows: one byte a character, which lacks some characters.
    world.ini("MapList", "Map1", QString::fromUtf8("caf\u00e9"));
    // The byte E9 followed by a line end is not valid UTF-8, so this line keeps the file from
    // being read as UTF-8.
    world.appendToIni("[Notes]\r\nwho=Ren\xe9\r\n");
    world.buildCatalogue();
    MapListState &state = world.mapList();
    const QString name = QLatin1Char('5') + test::unheldByAnEightBitFile();
    state.setMapName(name);
    state.addMapClicked();
    EXPECT_EQ(world.iniValue("MapList", "Map2"), "<missing>");
    EXPECT_EQ(world.countOf(name), 0);
    ASSERT_EQ(world.user.titles(), QStringList({"Map not added"}));
    EXPECT_TRUE(world.user.boxes()[0].text.contains(QLatin1Char('"') + name + QLatin1Char('"')));
    EXPECT_EQ(state.mapName(), name) << "kept for another try";
}

// A typed name the game's map command cannot load is not added, as no such
// name is offered from the disk.
TEST(MapList, ANameTheGameCannotLoadIsNotAddedAndTheUserIsToldWhy)
{
    // One name for each kind of refusal; the last has 55 digits, one more than the longest name
    // accepted. Each gets a new world, so Map1 must be missing every time and the box must be the
    // only one.
    for (const char *name : {"a+b", "dm$1", "*unit", "intro.cin", "0123456789012345678901234567890123456789012345678901234"}) {
        SCOPED_TRACE(name);
        MapsTestWorld world;
        world.buildCatalogue();
        MapListState &state = world.mapList();
        state.setMapName(QString::fromUtf8(name));
        state.addMapClicked();
        EXPECT_EQ(world.iniValue("MapList", "Map1"), "<missing>");
        EXPECT_EQ(world.countOf(QString::fromUtf8(name)), 0);
        ASSERT_EQ(world.user.titles(), QStringList({"Map not added"}));
        EXPECT_TRUE(world.user.boxes()[0].text.startsWith(
            QStringLiteral("The game cannot load a map named \"%1\": ").arg(QString::fromUtf8(name))));
        EXPECT_EQ(state.mapName(), QString::fromUtf8(name)) << "kept for another try";
    }
}

// Duplicates are sought among the stored slots and with case told apart. A built-in name is
// therefore accepted, as is MyMap beside mymap, and only an exact repeat is refused.
TEST(MapList, AddAcceptsBuiltInsAndOtherLetterCasesButRefusesAStoredName)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "mymap");
    world.buildCatalogue();
    MapListState &state = world.mapList();

    state.setMapName("q2dm1"); // a built-in name is not a user map
    state.addMapClicked();
    // The built-in entry and the user's own both stay in the catalogue, hence 2.
    EXPECT_EQ(world.countOf("q2dm1"), 2);
    EXPECT_EQ(world.iniValue("MapList", "Map2"), "q2dm1");

    state.setMapName("MyMap");
    state.addMapClicked();
    EXPECT_EQ(world.iniValue("MapList", "Map3"), "MyMap");

    // Drops the boxes of the two adds, so the count below is that of the refusal alone.
    world.user.clear();
    const QByteArray before = world.iniBytes();
    state.setMapName("mymap");
    state.addMapClicked();
    ASSERT_EQ(world.user.boxes().size(), 1);
    expectBox(world.user.boxes()[0], "Map already exists on list",
              "mymap is already in the Map drop down list.", Icon::Warning);
    // A repeated name is cleared from the field, unlike a name refused as unloadable or for want
    // of a free slot.
    EXPECT_TRUE(state.mapName().isEmpty());
    EXPECT_EQ(world.iniBytes(), before);
    EXPECT_EQ(world.countOf("mymap"), 1);
    EXPECT_EQ(state.userMaps(), QStringList({"mymap", "MyMap", "q2dm1"}));
}

// The slot is filled after the state has read the list, so the state's own copy does not know
// "byhand". The add must look at the profile again: it refuses that name, and then puts "next"
// into slot 2 and not over slot 1.
TEST(MapList, AddComparesWithTheSlotsAsTheyAreNow)
{
    MapsTestWorld world;
    world.buildCatalogue();
    MapListState &state = world.mapList();
    world.ini("MapList", "Map1", "byhand"); // changed behind the dialog's back
    state.setMapName("byhand");
    state.addMapClicked();
    ASSERT_EQ(world.user.boxes().size(), 1);
    EXPECT_EQ(world.user.boxes()[0].title, "Map already exists on list");

    state.setMapName("next");
    state.addMapClicked();
    EXPECT_EQ(world.iniValue("MapList", "Map2"), "next");
}

// The field starts empty, so the click must end before any box or write. The count of 53 is that
// of a world without maps added.
TEST(MapList, AnEmptyNameDoesNothing)
{
    MapsTestWorld world;
    world.buildCatalogue();
    const QByteArray before = world.iniBytes();
    world.mapList().addMapClicked();
    EXPECT_TRUE(world.user.boxes().isEmpty());
    EXPECT_EQ(world.iniBytes(), before);
    EXPECT_EQ(world.maps().size(), 53);
}

// All 30 slots are filled in one batch, m1 to m30, before the catalogue is built. With no slot
// free the profile must stay the same byte for byte.
TEST(MapList, TheThirtyFirstMapIsRefused)
{
    MapsTestWorld world;
    ProfileBatch batch(world.iniPath());
    for (int slot = 1; slot <= 30; ++slot)
        batch.write("MapList", QStringLiteral("Map%1").arg(slot), QStringLiteral("m%1").arg(slot));
    ASSERT_TRUE(batch.commit());
    world.buildCatalogue();
    MapListState &state = world.mapList();
    const QByteArray before = world.iniBytes();

    state.setMapName("extra");
    state.addMapClicked();
    ASSERT_EQ(world.user.boxes().size(), 1);
    expectBox(world.user.boxes()[0], "Map limit has been reached",
              "The Map add limit has been reached. Please remove some maps before you add more.",
              Icon::Warning);
    EXPECT_EQ(world.iniBytes(), before);
    EXPECT_EQ(world.countOf("extra"), 0);
    // The name stays in the field, so the user can remove a map and add this one without typing it
    // again.
    EXPECT_EQ(state.mapName(), "extra");
}

// Two clicks on Remove: the first finds no maps at all, the second finds one map but no selection.
// The boxes are cleared between them, so the one checked belongs to the second.
TEST(MapList, RemoveRefusesAnEmptyListOrNoSelection)
{
    MapsTestWorld world;
    world.buildCatalogue();
    MapListState &state = world.mapList();
    state.removeMapClicked();
    state.setMapName("kept");
    state.addMapClicked();
    world.user.clear();
    const QByteArray before = world.iniBytes();
    // An index of -1 stands for no selection, the same value that a removal leaves behind.
    state.selectUserMap(-1);
    state.removeMapClicked();

    ASSERT_EQ(world.user.boxes().size(), 1);
    expectBox(world.user.boxes()[0], "Select a map", "Select a map from the list before removing.",
              Icon::Critical);
    EXPECT_EQ(world.iniBytes(), before);
    EXPECT_EQ(state.userMaps(), QStringList({"kept"}));
}

TEST(MapList, RemoveOnAnEmptyListSaysThereAreNoMaps)
{
    MapsTestWorld world;
    world.buildCatalogue();
    world.mapList().removeMapClicked();
    ASSERT_EQ(world.user.boxes().size(), 1);
    expectBox(world.user.boxes()[0], "No maps", "No maps to remove from list.", Icon::Critical);
}

// Two slots hold the same name and a third holds it in another case. Removal matches with case
// told apart, clears each matching slot and shows one box for each, but takes a single row from
// the shown list.
TEST(MapList, RemoveClearsEverySlotHoldingTheNameAndTheCatalogueKeepsIt)
{
    MapsTestWorld world;
    world.ini("MapList", "Map3", "twice");
    world.ini("MapList", "Map9", "twice");
    world.ini("MapList", "Map4", "Twice");
    world.buildCatalogue();
    MapListState &state = world.mapList();
    // The names are equal when case is ignored, so they keep the order of their slots: 3, 4, 9.
    ASSERT_EQ(state.userMaps(), QStringList({"twice", "Twice", "twice"}));
    const qsizetype before = world.maps().size();

    state.selectUserMap(0);
    state.removeMapClicked();

    ASSERT_EQ(world.user.boxes().size(), 2);
    for (const Box &box : world.user.boxes())
        expectBox(box, "Removing map", "twice will be removed on restart.", Icon::Information);
    // The key stays with an empty value; a key that is not there would read "<missing>".
    EXPECT_EQ(world.iniValue("MapList", "Map3"), "");
    EXPECT_EQ(world.iniValue("MapList", "Map9"), "");
    EXPECT_EQ(world.iniValue("MapList", "Map4"), "Twice");
    // Only the selected row has gone. The second "twice" is still shown, although its slot is
    // already empty.
    EXPECT_EQ(state.userMaps(), QStringList({"Twice", "twice"}));
    EXPECT_EQ(state.selectedUserMap(), -1);
    // Nothing leaves the catalogue within the run, which is why the box speaks of a restart.
    EXPECT_EQ(world.maps().size(), before);
}

// The other half of removal: the name is still offered until the restart, and the catalogue built
// after it no longer has it, as its slot is empty.
TEST(MapList, RemovedNamesAreGoneAtTheNextStart)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "gone");
    world.buildCatalogue();
    world.mapList().selectUserMap(0);
    world.mapList().removeMapClicked();
    EXPECT_EQ(world.countOf("gone"), 1);

    world.restart();
    world.buildCatalogue();
    EXPECT_EQ(world.countOf("gone"), 0);
}

// The index is that of the sorted list and not of the slot: "b" in slot 1 and "a" in slot 2 are
// shown as a, b, so index 1 gives "b".
TEST(MapList, DoubleClickCopiesTheUserMapIntoTheName)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "b");
    world.ini("MapList", "Map2", "a");
    world.buildCatalogue();
    QSignalSpy spy(&world.mapList(), &MapListState::mapNameChanged);
    world.mapList().copyUserMap(1);
    EXPECT_EQ(world.mapList().mapName(), "b");
    EXPECT_EQ(spy.count(), 1);
    // An index past the end is ignored and leaves the name as it was.
    world.mapList().copyUserMap(5);
    EXPECT_EQ(world.mapList().mapName(), "b");
}

// The name is stored and offered whole when added, and cut when the list is next read: of its 54
// characters the first 49 come back. The whole name remains in the catalogue beside the cut one.
TEST(MapList, ALongNameIsStoredWholeAndReadBackCut)
{
    // The longest the game loads, longer than the 49 characters read back.
    const QString longName = QString(54, QLatin1Char('x'));
    MapsTestWorld world;
    world.buildCatalogue();
    world.mapList().setMapName(longName);
    world.mapList().addMapClicked();
    EXPECT_EQ(world.iniValue("MapList", "Map1"), longName);
    EXPECT_EQ(world.countOf(longName), 1);

    world.discardMapList();
    // Called for its effect: with the old state discarded, this makes a new one, which reads the
    // slots again.
    world.mapList();
    EXPECT_EQ(world.countOf(longName.left(49)), 1);
}

// Follows one pack through on, off and on. Switching off writes "0" and forgets that the pack was
// added, but leaves its names in the catalogue. The next switch on therefore appends them all
// again without looking for them, and sctf1 goes from 1 to 2.
TEST(MapList, APackSwitchedOffAndOnAgainAddsItsNamesTwice)
{
    MapsTestWorld world;
    world.buildCatalogue();
    MapListState &state = world.mapList();

    state.setPackChecked(MapPack::Strogg, true);
    EXPECT_EQ(world.countOf("sctf1"), 1);
    EXPECT_EQ(world.iniValue("Maps", "strogg"), "1");
    EXPECT_TRUE(world.user.boxes().isEmpty());

    state.setPackChecked(MapPack::Strogg, false);
    EXPECT_EQ(world.iniValue("Maps", "strogg"), "0");
    EXPECT_FALSE(state.packAdded(MapPack::Strogg));
    ASSERT_EQ(world.user.boxes().size(), 1);
    expectBox(world.user.boxes()[0], "StroggCTF Maps",
              "The StroggCTF maps will be removed the next time you restart KZM.", Icon::Information);
    EXPECT_EQ(world.countOf("sctf1"), 1) << "names stay for the run";

    state.setPackChecked(MapPack::Strogg, true);
    EXPECT_EQ(world.countOf("sctf1"), 2);
    EXPECT_EQ(world.countOf("sctf6"), 2);
    EXPECT_EQ(world.iniValue("Maps", "strogg"), "1");
    EXPECT_TRUE(state.packAdded(MapPack::Strogg));
}

// Each pack starts switched on in the profile, so unchecking it is a real change. The texts are
// written out in full, since the title and the sentence do not follow from the key: tw2 is shown
// as ThunderWalker 2 CTF.
TEST(MapList, EveryPackHasItsOwnOffBox)
{
    const struct
    {
        MapPack pack;
        const char *key;
        const char *title;
        const char *text;
    } cases[] = {
        {MapPack::LMCTF, "lmctf", "LMCTF Maps",
         "The LMCTF maps will be removed the next time you restart KZM."},
        {MapPack::TW2, "tw2", "ThunderWalker 2 CTF Maps",
         "The ThunderWalker 2 CTF maps will be removed the next time you restart KZM."},
        {MapPack::Arena, "arena", "Arena CTF Maps",
         "The Arena CTF maps will be removed the next time you restart KZM."},
        {MapPack::AllStar2, "allstar2", "Allstar 2 CTF Maps",
         "The Allstar 2 CTF maps will be removed the next time you restart KZM."},
    };
    for (const auto &c : cases) {
        MapsTestWorld world;
        world.ini("Maps", c.key, "1");
        world.buildCatalogue();
        world.mapList().setPackChecked(c.pack, false);
        EXPECT_EQ(world.iniValue("Maps", c.key), "0") << c.key;
        ASSERT_EQ(world.user.boxes().size(), 1) << c.key;
        expectBox(world.user.boxes()[0], c.title, c.text, Icon::Information);
    }
}

// A new state over the same catalogue treats its two sources differently. User maps are read and
// appended again without a check, so "mine" is offered twice. The pack switches start unchecked
// although the profile still says "1", and the pack's names stay at one copy from the first build.
TEST(MapList, RecreatingTheDialogRereadsUserMapsAndForgetsThePacks)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "mine");
    world.ini("Maps", "tw2", "1");
    world.buildCatalogue();
    EXPECT_EQ(world.countOf("mine"), 1);

    world.discardMapList();
    MapListState &again = world.mapList();
    EXPECT_EQ(world.countOf("mine"), 2);
    EXPECT_EQ(again.userMaps(), QStringList({"mine"}));
    for (const MapPackDef &def : mapPacks()) {
        EXPECT_FALSE(again.packChecked(def.pack)) << def.key;
        EXPECT_FALSE(again.packAdded(def.pack)) << def.key;
    }
    EXPECT_EQ(world.iniValue("Maps", "tw2"), "1") << "the switches are not re-read or written";
    EXPECT_EQ(world.countOf("tw2ctf1"), 1);
}

// The settings are first pointed at another file. Building the catalogue must bring them back to
// the profile, or the slot written there would not be found.
TEST(MapList, CreatingTheDialogPointsTheSettingsAtTheProfile)
{
    MapsTestWorld world;
    world.ini("MapList", "Map1", "fromini");
    world.location.pointAt(world.gamePath("elsewhere.kzm"));
    world.buildCatalogue();
    EXPECT_EQ(world.location.settingsFilePath(), world.iniPath());
    EXPECT_EQ(world.countOf("fromini"), 1);
}
