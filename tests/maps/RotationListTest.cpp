/*
 * Checks how a mod's map rotation, kept in MAPS.TXT, is read, edited and written back. The first
 * test runs the parser and the serialiser on bytes alone; the others drive a RotationListEditor
 * over a MapsTestWorld made for the test. Opening the editor loads the list from the chosen mod
 * directory, selecting, adding, removing and clearing change it in memory, and ok writes it out.
 * Files, the mod setting and the offered maps are therefore put in place before the editor is
 * made, and the file is read back after ok.
 */
#include "maps/MapsTestWorld.h"
#include "support/EightBitText.h"
#include "support/EntryKinds.h"

#include "maps/RotationList.h"
#include "platform/ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kzm;
using kzm::test::MapsTestWorld;

// Line ends may be CR LF, LF or a lone CR, and empty lines are dropped, but spaces and tabs within
// a line are kept. Writing uses CR LF throughout, so it is the text of the entries that comes back
// byte for byte, not the original line ends.
TEST(MapsListFormat, ReadsNonEmptyLinesWholeAndWritesThemBackByteForByte)
{
    // A byte order mark is a character of the line: the file is UTF-8, on
    // Windows too.
    const QString withMark = QChar(0xfeff) + QStringLiteral("q2dm1");
    const struct
    {
        QByteArray file;
        QStringList entries;
        // CR LF after each entry and one more at the end: two entries give q2dm1, q2dm2 and a
        // blank line, and no entries give a lone CR LF. Parsing drops that blank line again, so
        // saving repeatedly does not make the file grow.
        QByteArray written;
    } cases[] = {
        {"q2dm1\r\n\r\nq2dm2\r\n", {"q2dm1", "q2dm2"}, "q2dm1\r\nq2dm2\r\n\r\n"},
        {"q2dm1\r\nq2dm2\r\n\r\n", {"q2dm1", "q2dm2"}, "q2dm1\r\nq2dm2\r\n\r\n"},
        {"", {}, "\r\n"},
        {"\r\n", {}, "\r\n"},
        {"  spaced\r\n", {"  spaced"}, "  spaced\r\n\r\n"},
        {"last", {"last"}, "last\r\n\r\n"},
        {"unix\nlines\n", {"unix", "lines"}, "unix\r\nlines\r\n\r\n"},
        {"old\rmac\r", {"old", "mac"}, "old\r\nmac\r\n\r\n"},
        {"tab\tinside \r\n", {"tab\tinside "}, "tab\tinside \r\n\r\n"},
        // A file made on Windows: its bytes are its characters. (Windows
        // reads it in its ANSI code page.)
        {"caf\xe9\r\nq2dm1\r\n", {test::readOnThisPlatform("caf\xe9", false), "q2dm1"}, "caf\xe9\r\nq2dm1\r\n\r\n"},
        {"caf\xc3\xa9\r\n", {test::readOnThisPlatform("caf\xc3\xa9", true)}, "caf\xc3\xa9\r\n\r\n"},
        // One byte that is not UTF-8 makes the whole file one byte a character.
        {"caf\xc3\xa9\r\n\xff\r\n", {test::readOnThisPlatform("caf\xc3\xa9", false), test::readOnThisPlatform("\xff", false)},
         "caf\xc3\xa9\r\n\xff\r\n\r\n"},
        {"\xef\xbb\xbfq2dm1\r\n", {withMark}, "\xef\xbb\xbfq2dm1\r\n\r\n"},
    };
    for (const auto &c : cases) {
        const mapslist::ReadList read = mapslist::parse(c.file);
        EXPECT_EQ(read.entries, c.entries) << c.file.toStdString();
        // The encoding found by parse has to travel with the entries: the same é is one byte in
        // one case and two in another, and the text alone no longer tells which.
        const QByteArray written = mapslist::serialise(read.entries, read.encoding);
        EXPECT_EQ(written, c.written) << c.file.toStdString();
        EXPECT_EQ(mapslist::parse(written).entries, read.entries);
    }
    // Empty entries are left out here as well, but unlike serialise this adds no closing blank
    // line.
    EXPECT_EQ(mapslist::okText({"a", "", "b"}), "a\r\nb\r\n");
}

namespace {

// Opens the editor as it is made, so a test that needs a file or setting at opening must prepare
// it first. The world is passed by reference and is declared before the editor in the tests, so it
// outlives it.
struct Editor
{
    explicit Editor(MapsTestWorld &world) : editor(world.settings, world.game, world.flavour)
    {
        editor.open();
    }
    RotationListEditor editor;
};

} // namespace

// The first Ok moves the blank line from between the entries to the end; after that the bytes must
// stay the same. A second editor is made so that the list comes from the file again and not from
// memory.
TEST(MapsList, OpeningAndOkLeaveTheFileByteForByte)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "q2dm1\r\n\r\nq2dm2\r\n");
    {
        Editor e(world);
        EXPECT_EQ(e.editor.currentMaps(), QStringList({"q2dm1", "q2dm2"}));
        EXPECT_EQ(e.editor.path(), world.gamePath("tarvex/MAPS.TXT"));
        ASSERT_TRUE(e.editor.ok());
    }
    const QByteArray once = world.read("tarvex/MAPS.TXT");
    EXPECT_EQ(once, "q2dm1\r\nq2dm2\r\n\r\n");
    {
        Editor e(world);
        ASSERT_TRUE(e.editor.ok());
    }
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), once);
}

TEST(MapsList, AListMadeOnWindowsKeepsItsBytesAndRefusesNamesItCannotHold)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "caf\xe9\r\nq2dm1\r\n");
    const QString cyrillic = QString::fromUtf8("\u043a\u0430\u0440\u0442\u0430");
    world.settings.setOffered(FieldId::cmbMap, {QString::fromUtf8("d\u00e9j\u00e0"), cyrillic});
    Editor e(world);
    EXPECT_EQ(e.editor.currentMaps(), QStringList({QString::fromUtf8("caf\u00e9"), "q2dm1"}));
    // Names the file's encoding holds go in its bytes.
    e.editor.selectTotal(0);
    // No entry of the list is selected, so the map is appended. Its é and à go out as the single
    // bytes E9 and E0, matching the é already in the file.
    e.editor.add();
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "caf\xe9\r\nq2dm1\r\nd\xe9j\xe0\r\n\r\n");
    // One it has no bytes for is refused, naming it, and nothing is written.
    e.editor.selectTotal(1);
    e.editor.add();
    QString error;
    EXPECT_FALSE(e.editor.ok(&error));
    EXPECT_TRUE(error.contains(QLatin1Char('"') + cyrillic + QLatin1Char('"'))) << error.toStdString();
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "caf\xe9\r\nq2dm1\r\nd\xe9j\xe0\r\n\r\n");
}

TEST(MapsList, ClearThenOkLeavesOnlyALineEnd)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "a\r\nb\r\n");
    Editor e(world);
    // Selected first so that clear has a selection to reset; index 1 would otherwise point past
    // the end of the empty list.
    e.editor.selectCurrent(1);
    e.editor.clear();
    EXPECT_TRUE(e.editor.currentMaps().isEmpty());
    EXPECT_EQ(e.editor.currentSelection(), -1);
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "\r\n");
}

TEST(MapsList, AMissingFileStartsEmptyAndOkCreatesIt)
{
    MapsTestWorld world;
    // Only the file is missing. The folder has to be there, as ok fails when the mod directory
    // does not exist.
    world.mkdir("tarvex");
    Editor e(world);
    EXPECT_TRUE(e.editor.currentMaps().isEmpty());
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "\r\n");
}

TEST(MapsList, TheFileInTheChosenModDirectoryIsUsedWhateverItsLetterCase)
{
    MapsTestWorld world;
    world.touch("ctf/maps.txt", "  lead\r\nq2ctf1\r\n");
    world.settings.setText(FieldId::cmbGameDir, "ctf");
    Editor e(world);
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"  lead", "q2ctf1"}));
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(world.read("ctf/maps.txt"), "  lead\r\nq2ctf1\r\n\r\n");
    // Where the file system ignores case, the names' case is not the file's.
    QStringList files = QDir(world.gamePath("ctf")).entryList(QDir::Files, QDir::Name);
    if (test::fileSystemIgnoresCase())
        std::transform(files.begin(), files.end(), files.begin(), [](const QString &f) { return f.toLower(); });
    files.sort();
    // Exactly these two names: a separate MAPS.TXT written beside maps.txt would show up as a
    // third on a file system that tells them apart.
    EXPECT_EQ(files, QStringList({"maps.txt", "maps.txt.bak"}))
        << "the existing file is replaced, whatever its letter case, and kept beside it";
}

TEST(MapsList, OkKeepsAListWrittenByHandAsItsBackupOnce)
{
    MapsTestWorld world;
    // The comment line is an entry like any other and survives the save. The LF line ends make the
    // first Ok change the bytes, which is what calls for a backup.
    const QByteArray byHand = "// evening rotation\nq2dm1\nq2dm2\n";
    world.touch("tarvex/MAPS.TXT", byHand);
    {
        Editor e(world);
        ASSERT_TRUE(e.editor.ok());
    }
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "// evening rotation\r\nq2dm1\r\nq2dm2\r\n\r\n");
    EXPECT_EQ(world.read("tarvex/MAPS.TXT.bak"), byHand);
    // "Ok" again writes the same bytes: the hand-made list stays the backup.
    {
        Editor e(world);
        ASSERT_TRUE(e.editor.ok());
    }
    EXPECT_EQ(world.read("tarvex/MAPS.TXT.bak"), byHand);
}

TEST(MapsList, AFailedWriteLeavesTheFileAndGivesTheReason)
{
    MapsTestWorld world;
    // This directory is not created in the world, so opening finds no list and the write has
    // nowhere to go.
    world.settings.setText(FieldId::cmbGameDir, "nosuchmod");
    Editor e(world);
    QString error;
    EXPECT_FALSE(e.editor.ok(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(world.read("nosuchmod/MAPS.TXT"), "<missing>");
}

// A list that could not be read looks empty in the editor, and writing that out would wipe what is
// there. The fault from opening is therefore kept, and ok refuses with the same text.
TEST(MapsList, AListThatIsThereButCannotBeReadIsToldAndNeverReplaced)
{
    struct Row
    {
        const char *what;
        const char *mod;
        // Prepares the case and returns whether that worked; the test stops on false, as the fault
        // it looks for would not arise.
        std::function<bool(MapsTestWorld &)> make;
        const char *reason;
    };
    const Row rows[] = {
        {"a folder", "tarvex", [](MapsTestWorld &w) { return QDir().mkpath(w.gamePath("tarvex/MAPS.TXT")); },
         "a folder"},
        {"a file over the bound", "tarvex",
         [](MapsTestWorld &w) {
             w.mkdir("tarvex");
             QFile f(w.gamePath("tarvex/MAPS.TXT"));
             // One byte over the largest size accepted. resize sets the length without the test
             // having to build that much content.
             return f.open(QIODevice::WriteOnly) && f.resize(MaxTextFileBytes + 1);
         },
         "at most 64 MB"},
        {"a mod outside the game", "../outside", [](MapsTestWorld &w) { return QDir().mkpath(w.gamePath("tarvex")); },
         "one folder directly inside the game directory"},
    };
    for (const Row &row : rows) {
        MapsTestWorld world;
        ASSERT_TRUE(row.make(world)) << row.what;
        world.settings.setText(FieldId::cmbGameDir, QString::fromLatin1(row.mod));
        const QFileInfo before(world.gamePath(QStringLiteral("tarvex/MAPS.TXT")));
        Editor e(world);
        EXPECT_TRUE(e.editor.readFault().contains(QLatin1String(row.reason))) << row.what;
        EXPECT_TRUE(e.editor.currentMaps().isEmpty()) << row.what;
        QString error;
        EXPECT_FALSE(e.editor.ok(&error)) << row.what;
        EXPECT_EQ(error, e.editor.readFault()) << row.what;
        const QFileInfo after(world.gamePath(QStringLiteral("tarvex/MAPS.TXT")));
        EXPECT_EQ(after.size(), before.size()) << row.what;
        EXPECT_FALSE(QFileInfo::exists(world.gamePath(QStringLiteral("../outside/MAPS.TXT")))) << row.what;
    }
}

TEST(MapsList, TheCatalogueIsListedWithItsDuplicates)
{
    MapsTestWorld world;
    // The world already offers q2dm3, so naming it in the ini as well makes it appear twice, and
    // the editor must show both.
    world.ini("MapList", "Map1", "q2dm3");
    world.buildCatalogue();
    Editor e(world);
    EXPECT_EQ(e.editor.totalMaps(), world.maps());
    EXPECT_EQ(e.editor.totalMaps().count("q2dm3"), 2);
    EXPECT_EQ(e.editor.totalSelection(), -1);
}

// Inserting base1 at index 1 pushes q2dm2 to 2, and the selection moves with it, so the next map
// lands after base1. After three adds the order is base1, base2, base3 and the selection is 4. The
// catalogue selection advances from 0 and stops at 2, so a further add repeats base3.
TEST(MapsList, AddInsertsBeforeTheSelectedEntryAndMovesTheCatalogueOn)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "q2dm1\r\nq2dm2\r\n");
    world.settings.setOffered(FieldId::cmbMap, {"base1", "base2", "base3"});
    Editor e(world);
    e.editor.selectCurrent(1);
    e.editor.selectTotal(0);
    EXPECT_EQ(e.editor.addToolTip(), "Add base1 before q2dm2 in maps list.");
    e.editor.add();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"q2dm1", "base1", "q2dm2"}));
    EXPECT_EQ(e.editor.currentSelection(), 2);
    EXPECT_EQ(e.editor.totalSelection(), 1);

    e.editor.add();
    e.editor.add();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"q2dm1", "base1", "base2", "base3", "q2dm2"}));
    EXPECT_EQ(e.editor.currentSelection(), 4);
    EXPECT_EQ(e.editor.totalSelection(), 2) << "the last catalogue map stays selected";
    e.editor.add();
    EXPECT_EQ(e.editor.currentMaps().count("base3"), 2);
}

// The first add has nothing to insert before, so it appends and selects index 0. The second then
// inserts before that entry, giving base2, base1 with base1 still selected, now at 1.
TEST(MapsList, AddToAnEmptyListAppendsAndThenInsertsAtTheTop)
{
    MapsTestWorld world;
    world.settings.setOffered(FieldId::cmbMap, {"base1", "base2"});
    Editor e(world);
    e.editor.selectTotal(0);
    EXPECT_EQ(e.editor.addToolTip(), "Add base1 map to maps list.");
    e.editor.add();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"base1"}));
    EXPECT_EQ(e.editor.currentSelection(), 0);
    e.editor.add();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"base2", "base1"}));
    EXPECT_EQ(e.editor.currentSelection(), 1);
}

// With no catalogue map selected, add inserts nothing, but it moves the list's selection from 1 to
// 0. The tooltip has an empty name in it, hence the two spaces. In an empty list there is no first
// entry to select, so the selection stays at -1.
TEST(MapsList, AddWithoutACatalogueSelectionSelectsTheFirstEntry)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "a\r\nb\r\n");
    world.settings.setOffered(FieldId::cmbMap, {"base1"});
    Editor e(world);
    e.editor.selectCurrent(1);
    EXPECT_EQ(e.editor.addToolTip(), "Add  map to maps list.");
    e.editor.add();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"a", "b"}));
    EXPECT_EQ(e.editor.currentSelection(), 0);

    MapsTestWorld empty;
    Editor none(empty);
    none.editor.add();
    EXPECT_TRUE(none.editor.currentMaps().isEmpty());
    EXPECT_EQ(none.editor.currentSelection(), -1);
}

// The index stays put while the entries close up: taking b from a, b, c leaves 1 selected, which
// is now c. Taking c leaves nothing at index 1, so the selection becomes -1 and does not fall back
// to a.
TEST(MapsList, RemoveTakesTheSelectedEntryAndSelectsItsSuccessor)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "a\r\nb\r\nc\r\n");
    Editor e(world);
    EXPECT_EQ(e.editor.removeToolTip(), "Remove  map from the maps list.");
    e.editor.remove();
    EXPECT_EQ(e.editor.currentMaps().size(), 3) << "nothing selected: nothing removed";

    e.editor.selectCurrent(1);
    EXPECT_EQ(e.editor.removeToolTip(), "Remove b map from the maps list.");
    e.editor.remove();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"a", "c"}));
    EXPECT_EQ(e.editor.currentSelection(), 1);
    e.editor.remove();
    EXPECT_EQ(e.editor.currentMaps(), QStringList({"a"}));
    EXPECT_EQ(e.editor.currentSelection(), -1);
}

// The catalogue is built here so that there is a list of known maps that nosuchmap is missing
// from; saving must not filter by it.
TEST(MapsList, EntriesNotInTheCatalogueAreKept)
{
    MapsTestWorld world;
    world.touch("tarvex/MAPS.TXT", "nosuchmap\r\n");
    world.buildCatalogue();
    Editor e(world);
    ASSERT_TRUE(e.editor.ok());
    EXPECT_EQ(world.read("tarvex/MAPS.TXT"), "nosuchmap\r\n\r\n");
}
