/*
 * Checks how the map list is put together from the scanned maps folder, the built-in names, the
 * user's numbered slots and the map packs that are switched on. Most tests prepare a world's files
 * and ini entries first, then build the catalogue once and compare the resulting list. The list is
 * ordered without regard to letter case, and names that tie keep the order in which their sources
 * were added, which several tests use to make that order visible. The last tests work on the
 * catalogue directly, adding names in bulk and handing it a folder scan begun earlier.
 */
#include "maps/MapsTestWorld.h"

#include "maps/MapTables.h"

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::MapsTestWorld;

namespace {

QStringList sortedIgnoringCase(QStringList names)
{
    // The stable sort keeps names that differ only in case in their incoming order, as the
    // catalogue does, so the expected lists can be compared exactly.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

} // namespace

TEST(MapCatalogue, BuiltInNamesAreTheFiftyThreeInTheirOrder)
{
    // The slices below are by position: match1 is at 0, the q2dm maps at 1 to 8, the q2ctf maps at
    // 9 to 13, and boss2 is last at 52.
    const QStringList &names = builtInMapNames();
    ASSERT_EQ(names.size(), 53);
    EXPECT_EQ(names.first(), "match1");
    EXPECT_EQ(names.mid(1, 8),
              QStringList({"q2dm1", "q2dm2", "q2dm3", "q2dm4", "q2dm5", "q2dm6", "q2dm7", "q2dm8"}));
    EXPECT_EQ(names.mid(9, 5), QStringList({"q2ctf1", "q2ctf2", "q2ctf3", "q2ctf4", "q2ctf5"}));
    EXPECT_EQ(names.mid(14, 8),
              QStringList({"base1", "base2", "base3", "train", "bunk1", "ware1", "ware2", "jail1"}));
    EXPECT_EQ(names.mid(28, 6), QStringList({"mine1", "mine2", "mine3", "mine4", "fact1", "fact2"}));
    EXPECT_EQ(names.last(), "boss2");
    // A set drops repeats, so a size of 53 proves that no name occurs twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 53);
}

TEST(MapCatalogue, AnEmptyOrMissingTreeGivesExactlyTheBuiltInNames)
{
    // A folder without maps and a folder that does not exist must give the same list, and neither
    // may put up a box.
    for (bool withMapsDirectory : {true, false}) {
        MapsTestWorld world;
        if (withMapsDirectory)
            world.mkdir("baseq2/maps");
        world.buildCatalogue();
        EXPECT_EQ(world.maps(), sortedIgnoringCase(builtInMapNames())) << withMapsDirectory;
        EXPECT_TRUE(world.user.boxes().isEmpty());
        EXPECT_TRUE(world.settings.text(FieldId::cmbMap).isEmpty()) << "the catalogue build selects nothing";
    }
}

TEST(MapCatalogue, ALooseFileBesideABuiltInIsListedBesideIt)
{
    MapsTestWorld world;
    world.touch("baseq2/maps/Q2DM1.bsp");
    world.buildCatalogue();
    const QStringList maps = world.maps();
    // The 53 built-in names plus one: names that differ only in case are not merged.
    EXPECT_EQ(maps.size(), 54);
    // The lookup is case-sensitive, so it finds the scanned spelling and not the built-in one.
    const qsizetype scanned = maps.indexOf("Q2DM1");
    ASSERT_GE(scanned, 0);
    // Scanned files come first, so the loose file sorts just before the built-in.
    EXPECT_EQ(maps.at(scanned + 1), "q2dm1");
}

TEST(MapCatalogue, UserMapsJoinInSlotOrderAndDuplicatesStay)
{
    MapsTestWorld world;
    world.touch("baseq2/maps/Q2DM3.bsp");
    world.ini("MapList", "Map2", "q2dm3");
    world.ini("MapList", "Map7", "mymap");
    // Slot 30 is still read while slot 31 is ignored, which fixes the upper end of the range.
    world.ini("MapList", "Map30", "q2dm3");
    world.ini("MapList", "Map31", "ignored");
    world.buildCatalogue();

    // One built-in copy plus slots 2 and 30; the scanned Q2DM3 is spelled differently and is not
    // counted.
    EXPECT_EQ(world.countOf("q2dm3"), 3);
    EXPECT_EQ(world.countOf("mymap"), 1);
    EXPECT_EQ(world.countOf("ignored"), 0);
    // The tie order shows the source order: the scanned file first.
    EXPECT_EQ(world.maps().mid(world.maps().indexOf("Q2DM3"), 4),
              QStringList({"Q2DM3", "q2dm3", "q2dm3", "q2dm3"}));
    ASSERT_TRUE(world.state);
    // This list is sorted and leaves out empty slots, while the slots as read keep their
    // positions: Map2 is at index 1, Map7 at index 6, and the unset Map1 is an empty string at
    // index 0.
    EXPECT_EQ(world.state->userMaps(), QStringList({"mymap", "q2dm3", "q2dm3"}));
    EXPECT_EQ(world.state->slotsAsRead()[1], "q2dm3");
    EXPECT_EQ(world.state->slotsAsRead()[6], "mymap");
    EXPECT_TRUE(world.state->slotsAsRead()[0].isEmpty());
}

TEST(MapCatalogue, PackSwitchesAddTheirNames)
{
    struct Case
    {
        const char *key;
        // Number of names the pack adds to the 53 built-in ones.
        int added;
        QStringList present;
        // Near misses that pin down the numbering, such as one past the last map, or lmctf1 where
        // the pack pads to lmctf01.
        QStringList absent;
    };
    const Case cases[] = {
        {"allstar2", 7, {"as2m1", "as2m7"}, {"as2m8", "as2m0"}},
        {"lmctf", 20, {"lmctf01", "lmctf09", "lmctf20"}, {"lmctf1", "lmctf21"}},
        {"tw2", 9, {"tw2ctf1", "tw2ctf6", "tw2ctf7a", "tw2ctf8", "tw2ctf9"}, {"tw2ctf7"}},
        {"strogg", 6, {"sctf1", "sctf6"}, {"sctf7"}},
        {"arena", 4, {"brenik01", "brenik04"}, {"brenik1", "brenik05"}},
    };
    for (const Case &c : cases) {
        // A new world for each case, so that one pack's names do not add to the next count.
        MapsTestWorld world;
        world.ini("Maps", c.key, "1");
        world.buildCatalogue();
        EXPECT_EQ(world.maps().size(), 53 + c.added) << c.key;
        // Exactly one copy also shows that the pack name does not repeat a built-in one.
        for (const QString &name : c.present)
            EXPECT_EQ(world.countOf(name), 1) << c.key << " " << name.toStdString();
        for (const QString &name : c.absent)
            EXPECT_EQ(world.countOf(name), 0) << c.key << " " << name.toStdString();
        // Only the pack under test may be on. The key is a plain character pointer, so it is
        // wrapped to compare the text and not the address.
        for (const MapPackDef &def : mapPacks())
            EXPECT_EQ(world.state->packChecked(def.pack), QLatin1String(def.key) == QLatin1String(c.key))
                << def.key;
    }
}

TEST(MapCatalogue, SwitchedOnPacksAreWrittenBackAsOneAtStartUp)
{
    MapsTestWorld world;
    // Quoted by hand: the value reads as 1 and a rewrite drops the quotes.
    QFile ini(world.iniPath());
    // Appending keeps whatever the ini already holds.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Maps]\r\narena=\"1\"\r\nallstar2=\"1\"\r\nlmctf=0\r\n");
    // Closing flushes the buffered text, which must be on disk before the build reads it.
    ini.close();

    world.buildCatalogue();
    // Arena brings 4 names and allstar2 brings 7; lmctf is 0 and adds none.
    EXPECT_EQ(world.maps().size(), 53 + 11);
    const QByteArray bytes = world.iniBytes();
    EXPECT_TRUE(bytes.contains("arena=1\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("allstar2=1\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\"1\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("lmctf=0\r\n"));
    EXPECT_FALSE(bytes.contains("tw2=")) << "a switch that is off is not written";
    EXPECT_TRUE(world.state->packAdded(MapPack::Arena));
    EXPECT_TRUE(world.state->packAdded(MapPack::AllStar2));
    EXPECT_FALSE(world.state->packAdded(MapPack::TW2));
    EXPECT_TRUE(world.user.boxes().isEmpty());
}

TEST(MapCatalogue, OnlyTheNumberOneSwitchesAPackOn)
{
    // The "2" and "-1" show that a non-zero number is not enough, and the empty value that a key
    // being present is not enough.
    for (const char *value : {"0", "2", "yes", "", "-1"}) {
        MapsTestWorld world;
        world.ini("Maps", "strogg", value);
        world.buildCatalogue();
        EXPECT_EQ(world.maps().size(), 53) << value;
        EXPECT_EQ(world.iniValue("Maps", "strogg"), QString::fromLatin1(value)) << "left as it was";
        EXPECT_TRUE(world.user.boxes().isEmpty());
    }
}

TEST(MapCatalogue, SourcesJoinInOrderScannedBuiltInUserThenPacks)
{
    MapsTestWorld world;
    // Three sources spell one name in different cases. The spellings tie in the sort, so their
    // order in the list is the order of the sources.
    world.touch("baseq2/maps/AS2M1.bsp");
    world.ini("MapList", "Map1", "As2m1");
    world.ini("Maps", "allstar2", "1");
    world.buildCatalogue();
    const QStringList maps = world.maps();
    const qsizetype first = maps.indexOf("AS2M1");
    ASSERT_GE(first, 0);
    EXPECT_EQ(maps.mid(first, 3), QStringList({"AS2M1", "As2m1", "as2m1"}));
}

TEST(MapCatalogue, AddingManyNamesAtOnceOrdersThemAsAddingThemOneByOne)
{
    const QStringList first{"base1", "Base1", "q2dm1", "zeta", "Äther", "alpha"};
    const QStringList second{"BASE1", "q2DM1", "aLpha", "äther", "mid",
                             "base1", "",      "Zeta",  "ctf_x", "ctf-x"};
    MapsTestWorld batch;
    MapsTestWorld single;
    batch.catalogue.appendAll(first);
    // The second batch goes into a list that already has names, so ties between old and new
    // entries are covered as well as ties within a batch.
    batch.catalogue.appendAll(second);
    for (const QString &name : first + second)
        single.catalogue.append(name);
    EXPECT_EQ(batch.maps(), single.maps());
    // All 16 names remain, the repeats and the empty one included.
    EXPECT_EQ(batch.maps().size(), first.size() + second.size());
}

// The scan of the maps folder begun ahead (start-up begins it while the
// window is built) gives the build its names only when it is of the folder
// the build lists; of another (the game moved meanwhile) the folder is listed
// again. Either way it is used once.
TEST(MapCatalogueScanAhead, TheBuildListsItsOwnFolderWhateverWasScannedAhead)
{
    for (const bool sameFolder : {true, false}) {
        SCOPED_TRACE(sameFolder ? "the same folder" : "another folder");
        MapsTestWorld world;
        world.touch(QStringLiteral("baseq2/maps/here.bsp"));
        QTemporaryDir elsewhere;
        QDir().mkpath(elsewhere.filePath(QStringLiteral("baseq2/maps")));
        QFile there(elsewhere.filePath(QStringLiteral("baseq2/maps/there.bsp")));
        ASSERT_TRUE(there.open(QIODevice::WriteOnly));
        there.close();
        const QString scanned =
            (sameFolder ? world.gameDir() : elsewhere.path()) + QStringLiteral("/baseq2/maps");
        world.catalogue.takeBaseMapsScan(MapCatalogue::startBaseMapsScan(scanned, world.flavour));
        const QStringList names = world.catalogue.scanBaseMaps();
        // If the scan of the other folder were used by mistake, this would be "there".
        EXPECT_EQ(names, QStringList{QStringLiteral("here")});
        // Used once: the next scan lists the folder again.
        world.touch(QStringLiteral("baseq2/maps/later.bsp"));
        QStringList again = world.catalogue.scanBaseMaps();
        // Sorted because the order of a raw folder listing is not part of what is checked.
        again.sort();
        EXPECT_EQ(again, (QStringList{QStringLiteral("here"), QStringLiteral("later")}));
    }
}
