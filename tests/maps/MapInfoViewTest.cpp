/*
 * Checks what is shown about the selected map: two title lines, a CTF label, and a caption, colour
 * and tool tip about its route file. A view is built on a world's settings and reacts when the map
 * or the mod directory changes, so tests set up files, select a map and then read the view. Files
 * that appear later are not noticed until the next such change, and the tool tip waits for a mouse
 * move. The title table, the CTF rule and the route file finder are also tested without a view.
 */
#include "maps/MapsTestWorld.h"

#include "maps/MapInfoView.h"
#include "maps/MapTables.h"
#include "support/EntryKinds.h"
#include "support/GameTreeBuilder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <set>

using namespace kzm;
using kzm::test::MapsTestWorld;

TEST(MapTitles, TheTableHasItsRowsAndKeysInOrder)
{
    const auto rows = mapTitleRows();
    ASSERT_EQ(rows.size(), 119u);
    std::set<QString> keys;
    int keyCount = 0;
    for (const MapTitleRow &row : rows) {
        for (const QString &key : row.keys) {
            // Inserting fails on a repeated key, which would leave two rows claiming the same map.
            EXPECT_TRUE(keys.insert(key).second) << key.toStdString();
            ++keyCount;
        }
        EXPECT_FALSE(row.title.isEmpty());
        EXPECT_FALSE(row.second.isEmpty()) << "a blank second line is one space";
    }
    // One more than the 119 rows, because the row at index 91 carries two names for one map.
    EXPECT_EQ(keyCount, 120);
    EXPECT_EQ(rows.front().keys, QStringList({"match1"}));
    EXPECT_EQ(rows[48].keys, QStringList({"crdm1"}));
    EXPECT_EQ(rows[62].keys, QStringList({"q2ctf5"}));
    EXPECT_EQ(rows[63].keys, QStringList({"lmctf01"}));
    EXPECT_EQ(rows[83].keys, QStringList({"starctf2"}));
    EXPECT_EQ(rows[91].keys, QStringList({"tw2ctf7", "tw2ctf7a"}));
    EXPECT_EQ(rows.back().keys, QStringList({"ra2map8"}));
    // Every built-in and every pack name has a title.
    for (const QString &name : builtInMapNames())
        EXPECT_NE(findMapTitle(name), nullptr) << name.toStdString();
    for (const MapPackDef &def : mapPacks()) {
        for (const QString &name : def.names)
            EXPECT_NE(findMapTitle(name), nullptr) << name.toStdString();
    }
}

TEST(MapTitles, SelectingAMapShowsItsTitleLines)
{
    const struct
    {
        const char *map;
        const char *title;
        const char *second;
    } cases[] = {
        {"match1", "Reckless Abandon", " "},
        {"q2dm8", "WareHouse", " "},
        {"ware2", "Warehouse", " "},
        {"strike", "Outlands", " "},
        {"q2ctf4", "Outlands", " "},
        {"q2ctf4a", "Outlands II", " "},
        {"crdm1", "crdm1", " "},
        {"IKDM1", "IKDM1", " "},
        {"ikdm1", " ", " "},
        {"Fatal2", "Fatality 2", " "},
        {"fatal2", " ", " "},
        {"severed1", "guns and ammo", " "},
        {"lmctf01", "LMCTF01 - THE MELTDOWN", " "},
        {"lmctf05", "LMCTF5 - SHOOT THE RAPIDS", " "},
        {"lmctf19", "THE STAT MACHINE: NEUROTHON", " "},
        {"sctf1", "Toxin Refinery", " "},
        {"ra2map8", "Injury Terminal", " "},
        {"base1", "Outer Base", " "},
        {"nosuchmap", " ", " "},
    };
    MapsTestWorld world;
    // One view serves all the cases, so each selection must replace the lines of the one before.
    // An unknown map blanks both to a single space instead of keeping the old title.
    MapInfoView view(world.settings, world.game, world.flavour);
    for (const auto &c : cases) {
        // The lookup respects letter case: IKDM1 has a title, ikdm1 has none.
        world.select(c.map);
        EXPECT_EQ(view.title1(), QString::fromUtf8(c.title)) << c.map;
        EXPECT_EQ(view.title2(), QString::fromUtf8(c.second)) << c.map;
    }
}

TEST(MapTitles, BothNamesOfTheSharedRowShowTheSameLines)
{
    const MapTitleRow *a = findMapTitle("tw2ctf7");
    const MapTitleRow *b = findMapTitle("tw2ctf7a");
    // Needed before the comparison, since two failed lookups would both be null and compare equal.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    MapsTestWorld world;
    MapInfoView view(world.settings, world.game, world.flavour);
    world.select("tw2ctf7");
    const QString title = view.title1();
    const QString second = view.title2();
    world.select("tw2ctf7a");
    EXPECT_EQ(view.title1(), title);
    EXPECT_EQ(view.title2(), second);
}

TEST(MapCtf, KnownNamesAndTheLowerCaseMarkerShowTheCtfLabel)
{
    // A name counts when it is in this list or contains "ctf" in lower case. So mylmctf passes by
    // the marker and hog by the list, while Q2CTF1 and Hog pass by neither.
    EXPECT_EQ(knownCtfMapNames().size(), 40);
    EXPECT_EQ(knownCtfMapNames().first(), "2fort5wf");
    EXPECT_EQ(knownCtfMapNames().last(), "zardoz");
    const struct
    {
        const char *map;
        bool ctf;
    } cases[] = {
        {"lmctf07", true}, {"mylmctf", true}, {"q2ctf1", true},   {"Q2CTF1", false},   {"CTFMAP", false},
        {"hog", true},     {"Hog", false},    {"head-on", true},  {"zardoz", true},    {"base1", false},
        {"ctf", true},     {"cTf", false},    {"brenik03", true}, {"brenik05", false}, {"", false},
    };
    MapsTestWorld world;
    MapInfoView view(world.settings, world.game, world.flavour);
    for (const auto &c : cases) {
        EXPECT_EQ(isKnownCtfMap(QString::fromLatin1(c.map)), c.ctf) << c.map;
        // The empty name is checked through the function only and is never selected.
        if (*c.map) {
            world.select(c.map);
            EXPECT_EQ(view.ctfVisible(), c.ctf) << c.map;
        }
    }
}

TEST(MapRoutes, TheRouteLabelFollowsTheRouteFiles)
{
    MapsTestWorld world;
    MapInfoView view(world.settings, world.game, world.flavour);
    // Before any map is picked there is no verdict, so the caption is empty instead of saying that
    // no file was found.
    EXPECT_TRUE(view.routesCaption().isEmpty());
    EXPECT_EQ(view.routesColour(), MapInfoView::Black);

    world.select("x");
    EXPECT_EQ(view.routesCaption(), "No Route File Found");
    EXPECT_EQ(view.routesColour(), 0xFF0000u);

    for (const char *file : {"tarvex/routes/x.rt3", "tarvex/routes/x.rtz"}) {
        // Each extension gets its own world, so a file left from the first round cannot satisfy
        // the second.
        MapsTestWorld w;
        MapInfoView v(w.settings, w.game, w.flavour);
        w.select("x");
        // Made after the pick on purpose, to show that the view does not watch the folder.
        w.touch(file);
        EXPECT_EQ(v.routesCaption(), "No Route File Found") << "not tested again until the map is picked";
        // Moving to another map and back makes the second pick of x a real change of selection.
        w.select("base1");
        w.select("x");
        EXPECT_EQ(v.routesCaption(), "Route File Found") << file;
        EXPECT_EQ(v.routesColour(), 0x008000u) << file;
    }
}

// Where a route file is looked for and what counts as one: the caption and
// its colour when the map is picked.
struct RouteCase
{
    const char *label;
    const char *made;       // below the game directory
    bool directory = false; // made as a folder, not a file
    const char *map;
    // Cases name this only when it differs. The designated initialisers below must follow the
    // order of these fields, though fields with a default may be left out.
    const char *modDirectory = "tarvex";
    bool found;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RouteCase. Failures then show the label instead of raw bytes.
void PrintTo(const RouteCase &c, std::ostream *out)
{
    *out << c.label;
}

class RouteFileCase : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P(RouteFileCase, TheCaptionSaysWhetherTheMapHasOne)
{
    const RouteCase &c = GetParam();
    MapsTestWorld world;
    if (c.directory)
        world.mkdir(QString::fromLatin1(c.made));
    else
        world.touch(QString::fromLatin1(c.made));
    // Set before the view exists, so the verdict read below comes from picking the map and not
    // from a directory change.
    world.settings.setText(FieldId::cmbGameDir, QString::fromLatin1(c.modDirectory));
    MapInfoView view(world.settings, world.game, world.flavour);
    world.select(c.map);
    EXPECT_EQ(view.routesCaption(), c.found ? "Route File Found" : "No Route File Found");
    EXPECT_EQ(view.routesColour(), c.found ? 0x008000u : 0xFF0000u);
}

// The table covers both extensions, a folder with a route file's name, a path whose every part
// differs in case, and one file tried with and without its own mod chosen.
const RouteCase kRouteCases[] = {
    {.label = "AnRt3File", .made = "tarvex/routes/x.rt3", .map = "x", .found = true},
    {.label = "AnRtzFile", .made = "tarvex/routes/x.rtz", .map = "x", .found = true},
    {.label = "ADirectoryNamedLikeOne",
     .made = "tarvex/routes/x.rtz",
     .directory = true,
     .map = "x",
     .found = false},
    {.label = "ARouteFileOfAnyLetterCase", .made = "Tarvex/Routes/Q2DM1.RTZ", .map = "q2dm1", .found = true},
    {.label = "AnotherModsRouteFile", .made = "ctf/routes/q2ctf1.rtz", .map = "q2ctf1", .found = false},
    {.label = "TheCurrentModsRouteFile",
     .made = "ctf/routes/q2ctf1.rtz",
     .map = "q2ctf1",
     .modDirectory = "ctf",
     .found = true},
};

INSTANTIATE_TEST_SUITE_P(EveryPlace, RouteFileCase, ::testing::ValuesIn(kRouteCases),
                         [](const ::testing::TestParamInfo<RouteCase> &info) {
                             // GoogleTest uses the label as part of the test name, so labels must
                             // be unique and made of letters, digits or underscores.
                             return std::string(info.param.label);
                         });

TEST(MapRoutes, OnlyTheCurrentModDirectoryCountsAndAChangeRetests)
{
    MapsTestWorld world;
    world.touch("ctf/routes/q2ctf1.rtz");
    MapInfoView view(world.settings, world.game, world.flavour);
    world.select("q2ctf1");
    EXPECT_EQ(view.routesCaption(), "No Route File Found");

    // Attached after the map is picked, so it counts only what the directory change sends out.
    QSignalSpy spy(&view, &MapInfoView::changed);
    world.settings.setText(FieldId::cmbGameDir, "ctf");
    EXPECT_EQ(view.routesCaption(), "Route File Found");
    // One change of directory sends one signal, and no new pick is needed for the retest.
    EXPECT_EQ(spy.count(), 1);
    world.settings.setText(FieldId::cmbGameDir, "tarvex");
    EXPECT_EQ(view.routesCaption(), "No Route File Found");
}

TEST(MapRoutes, ARouteFileOfAnotherCaseAddedLaterIsFoundAtTheNextPick)
{
    MapsTestWorld world;
    // The routes folder already exists at the first pick, so a listing remembered from then would
    // miss the file added next.
    world.touch("tarvex/routes/other.rtz");
    MapInfoView view(world.settings, world.game, world.flavour);
    world.select("dm7");
    EXPECT_EQ(view.routesCaption(), "No Route File Found");
    world.touch("tarvex/routes/DM7.RT3");
    world.select("base1");
    world.select("dm7");
    EXPECT_EQ(view.routesCaption(), "Route File Found");
    // With the real file gone, only a folder of a matching name is left, and the verdict must go
    // back to not found.
    QFile::remove(world.gamePath("tarvex/routes/DM7.RT3"));
    world.mkdir("tarvex/routes/Dm7.rtz"); // a directory is no route file
    world.select("base1");
    world.select("dm7");
    EXPECT_EQ(view.routesCaption(), "No Route File Found");
}

// Runs the finder against each shared kind of directory entry; the kind itself says whether it
// counts as a file.
class RouteFileEntry : public ::testing::TestWithParam<test::EntryCase>
{
};

// "Exists and is not a directory", whatever the letter case: a link to a file
// is that file, a dangling link is no route file.
TEST_P(RouteFileEntry, IsFoundOnlyWhenItIsAFile)
{
    for (const char *extension : {".rtz", ".rt3"}) {
        SCOPED_TRACE(extension);
        test::GameTreeBuilder tree;
        test::makeEntry(tree, QStringLiteral("tarvex/routes/q2dm1") + QLatin1String(extension), GetParam());
        // The finder is used directly with the POSIX flavour, whatever platform the test runs on.
        RouteFileFinder finder(PlatformFlavour::posix());
        EXPECT_EQ(finder.exists(tree.gameDirectory(), QStringLiteral("tarvex"), QStringLiteral("q2dm1")),
                  GetParam().isFile());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RouteFileEntry, ::testing::ValuesIn(test::entryCases()),
                         test::entryCaseName);

TEST(MapRoutes, ARoutesFolderReachedThroughALinkIsLookedIn)
{
    if (!test::kCanMakeLinks)
        GTEST_SKIP() << "no links are made here";
    test::GameTreeBuilder tree;
    // The tarvex folder has to exist before a link can be made inside it.
    tree.addFile(QStringLiteral("shared/routes/q2dm1.rtz"), "route").addDirectory(QStringLiteral("tarvex"));
    // QFile::link takes the target first and the new link second. The link is spelled Routes, so
    // this also covers a folder name in another case.
    ASSERT_TRUE(
        QFile::link(tree.path(QStringLiteral("shared/routes")), tree.path(QStringLiteral("tarvex/Routes"))));
    RouteFileFinder finder(PlatformFlavour::posix());
    EXPECT_TRUE(finder.exists(tree.gameDirectory(), QStringLiteral("tarvex"), QStringLiteral("q2dm1")));
    // A map without a file in the linked folder must still fail, which shows that the contents are
    // looked at and not just the link.
    EXPECT_FALSE(finder.exists(tree.gameDirectory(), QStringLiteral("tarvex"), QStringLiteral("q2dm2")));
}

TEST(MapRoutes, TheToolTipFollowsTheCaptionOnMouseMoves)
{
    MapsTestWorld world;
    MapInfoView view(world.settings, world.game, world.flavour);
    // With no caption yet, a mouse move has nothing to turn into a tip.
    view.routesMouseMoved();
    EXPECT_TRUE(view.routesToolTip().isEmpty()) << "unchanged before the first test";

    world.select("x");
    EXPECT_TRUE(view.routesToolTip().isEmpty()) << "set only when the mouse moves";
    view.routesMouseMoved();
    EXPECT_EQ(view.routesToolTip(), "Dynamic node creation will be turned on when Tarvex starts.");

    // Here the file exists before the pick, so the caption is right at once while the tip still
    // holds the text for x until the next move.
    world.touch("tarvex/routes/y.rt3");
    world.select("y");
    EXPECT_EQ(view.routesToolTip(), "Dynamic node creation will be turned on when Tarvex starts.");
    view.routesMouseMoved();
    EXPECT_EQ(view.routesToolTip(),
              "The route file for this map was located. However, it may not be fully routed.");
}

TEST(MapInfo, SelectingAMapRunsTheReactionsAfterEarlierListeners)
{
    MapsTestWorld world;
    QStringList seen;
    // A listener connected first (the command composer) sees the old labels.
    QObject::connect(&world.settings, &LaunchSettings::changed, [&](FieldId id) {
        if (id == FieldId::cmbMap)
            seen << QStringLiteral("command");
    });
    // Qt calls slots in the order they were connected. Building the view before the listener above
    // would reverse the order checked here.
    MapInfoView view(world.settings, world.game, world.flavour);
    QObject::connect(&view, &MapInfoView::changed, [&] { seen << view.title1(); });
    world.select("q2dm1");
    // At least two entries are needed because index 1 is read below; the view may signal more than
    // once.
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.first(), "command");
    // The title is already the new one when the view signals, so a listener can read it straight
    // away.
    EXPECT_EQ(seen.at(1), "The Edge");
    EXPECT_TRUE(view.ctfVisible() == false);
    EXPECT_EQ(view.routesCaption(), "No Route File Found");
}
