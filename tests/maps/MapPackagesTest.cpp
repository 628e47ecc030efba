/*
 * Tests how maps inside .pak and .pk3 packages are found, named, titled and offered. The first
 * tests feed hand-made bytes to the parsers: package header, package directory, entry name, map
 * header and entity text. The later ones build a game tree on disk, let the catalogue search it,
 * and read the result through the catalogue, the rotation editor and the labels of MapInfoView.
 * Titles are read off the calling thread, so those tests must let the event loop run before they
 * look. The last table checks which names the game can load, under both platform flavours on any
 * host.
 */
#include "maps/MapsTestWorld.h"

#include "launch/OfferedOrder.h"
#include "maps/BspEntities.h"
#include "maps/MapFiles.h"
#include "maps/MapInfoView.h"
#include "maps/MapPackages.h"
#include "maps/MapTables.h"
#include "maps/PakDirectory.h"
#include "maps/RotationList.h"
#include "platform/UnreadableNames.h"
#include "support/EntryKinds.h"
#include "support/EightBitText.h"
#include "support/MapFileBuilder.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>
#include <utility>

#include <algorithm>

using namespace kzm;
using namespace kzm::test;

namespace {

// Four bytes, lowest first, as package and map headers store their numbers: 12 becomes 0c 00 00
// 00. The cast to unsigned gives a negative value its two's complement bits, so -1 becomes four ff
// bytes.
QByteArray int32(qint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((quint32(v) >> (8 * i)) & 0xff));
    return b;
}

// One directory record of 64 bytes: a name field of 56, then offset and length of four each. A
// shorter name is padded with NULs; one of 56 bytes or more fills the field and has no NUL at all,
// which the tests use.
QByteArray pakEntry(const QByteArray &name, qint32 offset, qint32 length)
{
    QByteArray e = name.left(56);
    e.append(QByteArray(56 - e.size(), '\0'));
    return e + int32(offset) + int32(length);
}

} // namespace

// The header has 12 bytes: ident, offset, length. The directory may end exactly at the file's end,
// as with 12 + 64 = 76, but not one byte later, as with 65. A file of 12 bytes with an empty
// directory is still a package.
TEST(PakDirectory, TheHeaderIsReadOnlyWhereItPointsInsideTheFile)
{
    const struct
    {
        const char *what;
        QByteArray header;
        // Given apart from the header, so a row can claim any size without making a file of it.
        qint64 fileSize;
        bool read;
    } cases[] = {
        {"a package", "PACK" + int32(12) + int32(64), 76, true},
        {"an empty directory", "PACK" + int32(12) + int32(0), 12, true},
        {"not a package", "PAK " + int32(12) + int32(64), 76, false},
        {"too short", "PACK" + int32(12), 76, false},
        {"directory past the end", "PACK" + int32(12) + int32(65), 76, false},
        {"offset past the end", "PACK" + int32(77) + int32(0), 76, false},
        {"negative offset", "PACK" + int32(-1) + int32(64), 76, false},
        {"negative length", "PACK" + int32(12) + int32(-64), 76, false},
        {"a length that wraps", "PACK" + int32(0x7fffffff) + int32(0x7fffffff), 76, false},
    };
    for (const auto &c : cases) {
        // In the last row offset and length add up to 4294967294. In 32 bits that sum wraps to -2
        // and would seem to lie inside the file, so it must be formed in a wider type or avoided.
        const auto directory = pak::parseHeader(c.header, c.fileSize);
        EXPECT_EQ(directory.has_value(), c.read) << c.what;
    }
    const auto directory = pak::parseHeader("PACK" + int32(12) + int32(64), 76);
    ASSERT_TRUE(directory);
    EXPECT_EQ(directory->offset, 12);
    EXPECT_EQ(directory->length, 64);
}

// Of the eight records three survive: maps/a.bsp, the name of 55 bytes and maps/b.bsp. A record is
// judged against the file size of 200, so 12 + 100 passes and 100 + 1000 does not. A length of
// zero is accepted.
TEST(PakDirectory, EntriesOutsideTheFileOrWithoutANameAreLeftOut)
{
    // A name filling all 56 bytes has no end: the game cuts it to 55 and
    // finds nothing under it, even where those 55 name a map.
    const QByteArray fiftySix = "maps/" + QByteArray(47, 'n') + ".bsp";
    // The longest name that still has its NUL: 5 + 46 + 4 = 55 bytes.
    const QByteArray fiftyFive = "maps/" + QByteArray(46, 'n') + ".bsp";
    // 56 bytes whose first 55 end in ".bsp". A reader that cut the name to fit would find a map
    // that the game does not.
    const QByteArray cutToAMap = "maps/" + QByteArray(46, 'c') + ".bspx";
    // The directory ends in a piece shorter than one record of 64 bytes, which must be ignored and
    // not read past.
    const QByteArray directory = pakEntry("maps/a.bsp", 12, 100) + pakEntry("", 12, 1) +
                                 pakEntry("maps/out.bsp", 100, 1000) + pakEntry("maps/neg.bsp", -5, 10) +
                                 pakEntry(fiftySix, 0, 0) + pakEntry(cutToAMap, 0, 0) + pakEntry(fiftyFive, 0, 0) +
                                 pakEntry("maps/b.bsp\0junk", 20, 0) + QByteArray("short trailing part");
    const std::vector<pak::Entry> entries = pak::parseDirectory(directory, 200);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "maps/a.bsp");
    EXPECT_EQ(entries[0].data.offset, 12);
    EXPECT_EQ(entries[0].data.length, 100);
    EXPECT_EQ(entries[1].name, fiftyFive) << "55 bytes and the NUL fill the name";
    EXPECT_EQ(entries[2].name, "maps/b.bsp") << "the name ends at its first NUL";
}

// The folder and the extension match in any case, while the name between them keeps its own. An
// empty name means that the entry is no map: one in a subfolder, with a backslash for the slash,
// or with nothing before ".bsp".
TEST(PackageEntries, OnlyMapsDirectlyInTheMapsFolderAreMaps)
{
    const struct
    {
        const char *entry;
        const char *name;
    } cases[] = {
        {"maps/q2dm1.bsp", "q2dm1"}, {"MAPS/Upper.BSP", "Upper"}, {"Maps/x.Bsp", "x"},
        {"maps/a.bsp.bsp", "a.bsp"}, {"maps/.bsp", ""},           {"maps/sub/deep.bsp", ""},
        {"maps/x.bsp/", ""},         {"pics/x.bsp", ""},          {"maps/x.bsp.txt", ""},
        {"maps\\x.bsp", ""},         {"xmaps/x.bsp", ""},         {"maps/x", ""},
    };
    // Just one extension is taken off, so maps/a.bsp.bsp is the map "a.bsp".
    for (const auto &c : cases)
        EXPECT_EQ(mapNameOfEntry(c.entry).toByteArray(), QByteArray(c.name)) << c.entry;
}

// The message is split at its breaks, either the two characters \n or a real line end. The first
// line is the title, and the rest are joined by blanks into the second: A\nB\nC gives "A" and "B
// C". An empty line is told as a single blank, so a title without a second line has " " there.
// Breaks at the end add nothing.
TEST(MapEntities, TheTitleIsTheWorldsMessageOnOneOrTwoLines)
{
    const struct
    {
        const char *what;
        // The two rows with a NUL inside give their length, as a QByteArray made from a bare
        // literal would stop at the NUL. The 47 bytes are the 46 written plus the literal's own
        // terminator.
        QByteArray text;
        // False stands for no title at all: a first entity that is not closed, is not the world or
        // has no message text. That differs from a title whose first line is blank.
        bool found;
        const char *title;
        const char *second;
    } cases[] = {
        {"plain", "{\n\"classname\" \"worldspawn\"\n\"message\" \"The Edge\"\n}", true, "The Edge", " "},
        {"two lines", "{ \"classname\" \"worldspawn\" \"message\" \"The Edge\\nby id Software\" }", true, "The Edge", "by id Software"},
        {"three lines", "{ \"classname\" \"worldspawn\" \"message\" \"A\\nB\\nC\" }", true, "A", "B C"},
        {"a real line end", "{ \"classname\" \"worldspawn\" \"message\" \"A\r\nB\" }", true, "A", "B"},
        {"a break at the end", "{ \"classname\" \"worldspawn\" \"message\" \"Alone\\n\" }", true, "Alone", " "},
        {"two lines and a break at the end", "{ \"classname\" \"worldspawn\" \"message\" \"A\\nB\\n\" }", true, "A",
         "B"},
        {"breaks between and at the end", "{ \"classname\" \"worldspawn\" \"message\" \"A\\nB\\nC\\n\\n\" }", true,
         "A", "B C"},
        {"an empty first line", "{ \"classname\" \"worldspawn\" \"message\" \"\\nby someone\" }", true, " ", "by someone"},
        {"blanks kept", "{ \"classname\" \"worldspawn\" \"message\" \"  Spaced  \" }", true, "  Spaced  ", " "},
        {"other backslashes kept", "{ \"classname\" \"worldspawn\" \"message\" \"a\\\\b\\tc\" }", true, "a\\\\b\\tc", " "},
        {"the key in any case", "{ \"classname\" \"worldspawn\" \"MESSAGE\" \"Loud\" }", true, "Loud", " "},
        {"the last message wins", "{ \"classname\" \"worldspawn\" \"message\" \"One\" \"message\" \"Two\" }", true, "Two", " "},
        {"comments skipped", "// made by hand\n{ // world\n\"classname\" \"worldspawn\" \"message\" \"Noted\"\n}", true, "Noted", " "},
        {"unquoted words", "{ classname worldspawn message Word }", true, "Word", " "},
        {"only the first entity", "{ \"classname\" \"worldspawn\" }\n{ \"message\" \"Later\" }", false, "",
         ""},
        {"the class after the message", "{ \"message\" \"Late\" \"classname\" \"worldspawn\" }", true, "Late",
         " "},
        {"the class key in any case", "{ \"ClassName\" \"worldspawn\" \"message\" \"Any\" }", true, "Any", " "},
        {"a first entity that is not the world", "{ \"classname\" \"info_player_start\" \"message\" \"No\" }",
         false, "", ""},
        {"the world's class in capitals", "{ \"classname\" \"WORLDSPAWN\" \"message\" \"No\" }", false, "", ""},
        {"no class at all", "{ \"message\" \"No\" }", false, "", ""},
        {"empty message", "{ \"classname\" \"worldspawn\" \"message\" \"\" }", false, "", ""},
        {"nothing but breaks", "{ \"classname\" \"worldspawn\" \"message\" \"\\n\\n\" }", false, "", ""},
        {"no closing quote", "{ \"classname\" \"worldspawn\" \"message\" \"Open", false, "", ""},
        {"no closing brace", "{ \"classname\" \"worldspawn\" \"message\" \"Unclosed\"", false, "", ""},
        {"a key without its value", "{ \"classname\" \"worldspawn\" \"message\" }", false, "", ""},
        {"no opening brace", "\"message\" \"Loose\" }", false, "", ""},
        {"empty text", "", false, "", ""},
        {"ends at its NUL", QByteArray("{ \"classname\" \"worldspawn\" \"message\" \"Cut\" }\0{", 47), true, "Cut", " "},
        {"a NUL inside", QByteArray("{ \"classname\" \"worldspawn\" \"message\" \"Cu\0t\" }", 46), false, "", ""},
    };
    for (const auto &c : cases) {
        const auto title = bsp::titleFromEntities(c.text);
        // Ends the test at the first wrong row; the check below then reads the lines only where
        // there are some.
        ASSERT_EQ(title.has_value(), c.found) << c.what;
        if (title) {
            EXPECT_EQ(title->title, QString::fromUtf8(c.title)) << c.what;
            EXPECT_EQ(title->second, QString::fromUtf8(c.second)) << c.what;
        }
    }
}

// The encoding is chosen once for the whole entity text and not for each value, so bytes outside
// the message can change how the title reads.
TEST(MapEntities, TitleBytesAreTextOfTheEntityTextsEncoding)
{
    // Valid UTF-8 is read as UTF-8; any other text byte for byte, as Latin-1.
    // (Windows reads all text in its ANSI code page.)
    const auto utf8 = bsp::titleFromEntities("{ \"classname\" \"worldspawn\" \"message\" \"Caf\xc3\xa9 \xe2\x9c\x93\" }");
    ASSERT_TRUE(utf8);
    EXPECT_EQ(utf8->title, test::readOnThisPlatform("Caf\xc3\xa9 \xe2\x9c\x93", true));
    // E9 is followed by a backslash and so is no valid UTF-8 sequence. Both lines of the title
    // must then be read one byte a character.
    const auto latin1 = bsp::titleFromEntities("{ \"classname\" \"worldspawn\" \"message\" \"Caf\xe9\\n\xa9 1998\" }");
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->title, test::readOnThisPlatform("Caf\xe9", false));
    EXPECT_EQ(latin1->second, test::readOnThisPlatform("\xa9 1998", false));
    // One stray byte elsewhere in the text makes the whole text Latin-1.
    const auto mixed = bsp::titleFromEntities("{ \"classname\" \"worldspawn\" \"message\" \"Caf\xc3\xa9\" \"sky\" \"\xe9\" }");
    ASSERT_TRUE(mixed);
    // Five characters, not four: the two bytes that would be one accented letter in UTF-8 are read
    // as two, because of the lone E9 under "sky".
    EXPECT_EQ(mixed->title, QString::fromLatin1("Caf\xc3\xa9"));
}

// The first 16 bytes hold the ident, the version, and the offset and length of the entity lump.
// The lump must have some length and lie within the file size passed beside them; the rows spoil
// one of these conditions at a time.
TEST(MapEntities, TheHeaderMustBeAVersion38MapWithItsLumpInsideTheFile)
{
    const QByteArray map = BspWithMessage("Inside");
    const auto lump = bsp::entityLump(map.first(16), map.size());
    ASSERT_TRUE(lump);
    // The offset is counted from the start of the map, so the same number slices the text out of
    // the bytes below.
    EXPECT_EQ(lump->offset, 160 + 256);
    EXPECT_EQ(bsp::titleFromEntities(map.sliced(lump->offset, lump->length))->title, "Inside");

    EXPECT_FALSE(bsp::entityLump(BspBytes("{}", 0, 39).first(16), 200)) << "another version";
    EXPECT_FALSE(bsp::entityLump(QByteArray("QBSP") + map.sliced(4, 12), map.size())) << "another ident";
    EXPECT_FALSE(bsp::entityLump(map.first(15), map.size())) << "a header cut short";
    // The lump is the last thing in this map, so a file one byte shorter no longer holds all of
    // it.
    EXPECT_FALSE(bsp::entityLump(map.first(16), map.size() - 1)) << "the lump runs past the end";
    EXPECT_FALSE(bsp::entityLump(QByteArray("IBSP") + int32(38) + int32(-4) + int32(10), 100));
    EXPECT_FALSE(bsp::entityLump(QByteArray("IBSP") + int32(38) + int32(20) + int32(0), 100)) << "empty";
    EXPECT_FALSE(
        bsp::entityLump(QByteArray("IBSP") + int32(38) + int32(0x7fffffff) + int32(0x7fffffff), 100));
}

namespace {

// The fixture tree of the packaged-map tests: loose maps, a .pak and .pk3 in
// baseq2, a .pk3 in the bot mod's directory, and packages that are broken.
struct PackagedWorld
{
    // The member world is ready before this body runs, so the tree can be filled here. It must be
    // filled before a test calls buildCatalogue, which searches it. Several names occur twice on
    // purpose of the tests: in another case, beside a built-in name, or both loose and packed,
    // each with its own message to tell the copies apart.
    PackagedWorld()
    {
        world.touch("baseq2/maps/loose1.bsp", BspWithMessage("Loose Title"));
        // A world entity without a message, so the map is offered and its labels stay blank.
        world.touch("baseq2/maps/nomessage.bsp", BspBytes("{ \"classname\" \"worldspawn\" }"));
        // Q2DM1 and base1 carry messages that must not be shown, as the title table has rows for
        // them. notamap.bsp has the 16 bytes of a header, but its version field holds the text "
        // but". It is still offered by its entry name and has no title.
        world.touch("baseq2/pak0.pak",
                    PakBytes({
                        {"maps/paktitle.bsp", BspWithMessage("Pak Title")},
                        {"maps/Q2DM1.bsp", BspWithMessage("Not The Table's")},
                        {"maps/base1.bsp", BspWithMessage("Not The Table's Either")},
                        {"maps/twolines.bsp", BspWithMessage("The Edge\\nby Someone\\nand friends")},
                        {"maps/noclose.bsp", BspBytes("{ \"message\" \"Never closed\"")},
                        {"maps/Latin.bsp", BspWithMessage("Caf\xe9 Noir")},
                        {"maps/sub/deeper.bsp", BspWithMessage("Too deep")},
                        {"pics/colormap.pcx", "not a map"},
                        {"maps/notamap.bsp", "IBSP but no more"},
                    }));
        const QString pk3 = world.gamePath("baseq2/pak1.pk3");
        // PAKTITLE repeats a map of pak0.pak in capitals; this package is searched first, so its
        // copy and its spelling win. The literal of the utf8 map is split before "code", since the
        // c would be read as another digit of the hex escape.
        EXPECT_TRUE(WritePk3(pk3,
                             {
                                 {"maps/ziptitle.bsp", BspWithMessage("Zip Title", 200000)},
                                 {"maps/PAKTITLE.bsp", BspWithMessage("The second of that name")},
                                 {"MAPS/Upper.BSP", BspWithMessage("Upper Title")},
                                 {"maps/utf8.bsp", BspWithMessage("\xc3\x9cn\xc3\xaf"
                                                                  "code \xe2\x9c\x93")},
                                 {"maps/", ""},
                             },
                             ZipCompression::Deflated));
        world.mkdir("tarvex");
        // The bot mod's folder is searched before baseq2, so its loose1 hides the loose file of
        // that name when the title is read.
        EXPECT_TRUE(WritePk3(world.gamePath("tarvex/tarvex.pk3"),
                             {
                                 {"maps/modmap.bsp", BspWithMessage("Mod Map", 5000)},
                                 {"maps/loose1.bsp", BspWithMessage("Packed Loose")},
                             },
                             ZipCompression::Stored));
        // Starts like a zip and has no more of one, so the first bytes alone must not make it a
        // package.
        world.touch("baseq2/broken.pk3", "PK\x03\x04 this is no zip at all");
        // The header promises a directory of 6400 bytes from offset 12, in a file that ends at 12.
        world.touch("baseq2/broken.pak", "PACK" + int32(12) + int32(6400));
        world.mkdir("baseq2/folder.pk3");
    }

    MapsTestWorld world;
};

// The title lines once the map's title has been read.
std::pair<QString, QString> settledTitles(MapsTestWorld &world, MapInfoView &view, const QString &map)
{
    // Selecting the map asks for its title, which is then read elsewhere.
    world.select(map);
    QElapsedTimer waited;
    waited.start();
    // Waits for the file's answer and not for a text in the labels, as a map without a title
    // leaves them blank for good. qWait runs the event loop, so arrivals are delivered meanwhile.
    // After ten seconds the labels are returned as they are, and the caller's comparison decides.
    while (!world.catalogue.files().title(map).ready && waited.elapsed() < 10000)
        QTest::qWait(2);
    // Lets the view handle an arrival that is still queued before its labels are read.
    QCoreApplication::processEvents();
    return {view.title1(), view.title2()};
}

} // namespace

// Compares the whole catalogue, so a name too many, too few or in the wrong spelling fails. The
// counts after it single out the names that must not be offered a second time, and show that
// countOf tells cases apart.
TEST(PackagedMaps, MapsInPackagesAreOfferedOnceBesideTheOthers)
{
    PackagedWorld fixture;
    MapsTestWorld &world = fixture.world;
    world.ini("MapList", "Map1", "usermap");
    // Capitals for a map that pak1.pk3 holds as "ziptitle": the user's spelling is listed first
    // and the package's is left out.
    world.ini("MapList", "Map2", "ZIPTITLE");
    world.buildCatalogue();

    QStringList expected = builtInMapNames();
    // Loose files, the user maps, then the packages' names not listed yet, in
    // the order the game searches them: the case variant of a built-in name,
    // of a user map, of a loose file and of a map of a package searched
    // earlier are not offered again.
    expected << "loose1"
             << "nomessage"
             << "usermap"
             << "ZIPTITLE"
             << "PAKTITLE"
             << "twolines"
             << "noclose"
             << "Latin"
             << "notamap"
             << "Upper"
             << "utf8"
             << "modmap";
    // Uses the catalogue's own comparison, and a stable sort so that names it holds equal keep the
    // order in which they were gathered above.
    std::stable_sort(expected.begin(), expected.end(), offeredNameBefore);
    EXPECT_EQ(world.maps(), expected);
    EXPECT_EQ(world.countOf("Q2DM1"), 0);
    EXPECT_EQ(world.countOf("base1"), 1);
    EXPECT_EQ(world.countOf("q2dm1"), 1);
    EXPECT_EQ(world.countOf("ziptitle"), 0);
    EXPECT_EQ(world.countOf("paktitle"), 0);
    // It lies in maps/sub, and only maps directly in maps/ count.
    EXPECT_EQ(world.countOf("deeper"), 0);
    EXPECT_TRUE(world.user.boxes().isEmpty()) << "broken packages are skipped without a word";

    // The broken ones and the folder named like a package are not packages.
    QStringList packages;
    for (const auto &p : world.catalogue.files().packages().packages())
        packages << QFileInfo(p.path).fileName();
    // In the order of search: the mod's folder first, then baseq2 with pak1 before pak0. This
    // order decides which copy of a map gives the name and the title.
    EXPECT_EQ(packages, QStringList({"tarvex.pk3", "pak1.pk3", "pak0.pak"}));

    // The rotation list's catalogue offers them too.
    RotationListEditor editor(world.settings, world.game, world.flavour);
    // The editor gathers its names here, so it must be opened before totalMaps is compared.
    editor.open();
    EXPECT_EQ(editor.totalMaps(), world.maps());
}

// Packages leave out what is already listed, packs do not look. So sctf1 is offered once from
// pak2.pak and a second time when the Strogg pack appends it.
TEST(PackagedMaps, APackSwitchedOnLaterStillAddsItsNames)
{
    PackagedWorld fixture;
    MapsTestWorld &world = fixture.world;
    world.touch("baseq2/pak2.pak", PakBytes({{"maps/sctf1.bsp", BspWithMessage("Strogg")}}));
    world.buildCatalogue();
    EXPECT_EQ(world.countOf("sctf1"), 1) << "offered from the package";
    world.mapList().setPackChecked(MapPack::Strogg, true);
    EXPECT_EQ(world.countOf("sctf1"), 2) << "the pack appends its names without any check, as before";
}

TEST(PackagedMaps, TheLabelsShowTheTitleTheMapFileGives)
{
    PackagedWorld fixture;
    MapsTestWorld &world = fixture.world;
    world.buildCatalogue();
    // Declared after the fixture and so destroyed before it; the view holds a pointer to the
    // catalogue's files.
    MapInfoView view(world.settings, world.game, world.flavour);
    // Connects the view with the titles found in map files; the table of known titles is consulted
    // as well.
    view.setMapFiles(&world.catalogue.files());

    const struct
    {
        const char *map;
        const char *title;
        const char *second;
    } cases[] = {
        // The copy the game loads: the mod directory's packages before
        // baseq2's loose file, pak1 before pak0.
        {"loose1", "Packed Loose", " "},
        {"paktitle", "The second of that name", " "},
        {"nomessage", " ", " "},
        {"twolines", "The Edge", "by Someone and friends"},
        {"Latin", "Caf\u00e9 Noir", " "},
        {"ziptitle", "Zip Title", " "},
        {"Upper", "Upper Title", " "},
        {"utf8", "\u00dcn\u00efcode \u2713", " "},
        {"modmap", "Mod Map", " "},
        // Found ignoring case, as the game finds it in a package.
        {"PAKTITLE", "The second of that name", " "},
        {"UPPER", "Upper Title", " "},
        // No title: the labels as before.
        {"noclose", " ", " "},
        {"notamap", " ", " "},
        {"nosuchmap", " ", " "},
        // The table wins where it has a row.
        {"q2dm1", "The Edge", " "},
        {"base1", "Outer Base", " "},
    };
    // The rows share one view, so each also shows that nothing of the map before it remains in the
    // labels, above all the rows that expect blanks.
    for (const auto &c : cases) {
        const auto [title, second] = settledTitles(world, view, c.map);
        // The "utf8" map holds its title in UTF-8, the others one byte a
        // character; Windows reads both in its code page.
        const bool inUtf8 = std::string_view(c.map) == "utf8";
        // Rebuilds the bytes that the map file holds from the row's UTF-8 text: "Café Noir" has
        // one byte for its é in the file and two in the row. Reading them as this platform does
        // gives the text to expect.
        const QByteArray stored = inUtf8 ? QByteArray(c.title) : QString::fromUtf8(c.title).toLatin1();
        const QString expected = test::readOnThisPlatform(stored, inUtf8);
        EXPECT_EQ(title, expected) << c.map;
        EXPECT_EQ(second, QString::fromUtf8(c.second)) << c.map;
        EXPECT_EQ(title.toUtf8(), expected.toUtf8()) << c.map;
    }
    // The table gives this title, while the copy in pak0.pak says "Not The Table's".
    EXPECT_EQ(findMapTitle("q2dm1")->title, "The Edge");
}

// Follows three stages: blank labels until the title arrives, a title kept for later picks, and an
// arrival for a map that is no longer selected.
TEST(PackagedMaps, TheLabelsStayBlankWhileTheTitleIsReadAndFollowItsArrival)
{
    PackagedWorld fixture;
    MapsTestWorld &world = fixture.world;
    world.buildCatalogue();
    MapInfoView view(world.settings, world.game, world.flavour);
    view.setMapFiles(&world.catalogue.files());
    QSignalSpy changed(&view, &MapInfoView::changed);
    QSignalSpy arrived(&world.catalogue.files(), &MapFiles::titleArrived);

    world.select("ziptitle");
    // The read has only been asked for. The arrival needs the event loop, which first runs in the
    // wait below, so the blank here does not depend on speed.
    EXPECT_EQ(view.title1(), " ") << "not read on this thread";
    EXPECT_EQ(view.title2(), " ");
    ASSERT_TRUE(arrived.wait(10000));
    EXPECT_EQ(arrived.takeFirst().at(0).toString(), "ziptitle");
    EXPECT_EQ(view.title1(), "Zip Title");
    EXPECT_GE(changed.count(), 1);

    // Kept for the run: picked again, it shows at once, and the file is not read again.
    world.select("loose1");
    ASSERT_TRUE(arrived.wait(10000));
    // With the package gone, the title shown next can come only from memory.
    QFile::remove(world.gamePath("baseq2/pak1.pk3"));
    world.select("ziptitle");
    EXPECT_EQ(view.title1(), "Zip Title");
    EXPECT_TRUE(world.catalogue.files().title("ziptitle").ready);

    // A title arriving for a map no longer selected leaves the labels alone.
    world.select("paktitle");
    // Follows at once, with no turn of the event loop between the two selections, so whatever
    // arrives for paktitle finds q2dm2 selected.
    world.select("q2dm2");
    const QString tableTitle = view.title1();
    ASSERT_TRUE(arrived.wait(10000));
    EXPECT_EQ(view.title1(), tableTitle);
}

// The name of the bad entry starts with the byte FF, which cannot occur in UTF-8. On POSIX the map
// is left out and its path noted once; the good map beside it is still offered.
TEST(PackagedMaps, EntryNamesThatAreNotUtf8AreLeftOutAndNoted)
{
    MapsTestWorld world;
    // The list of unreadable names is one for the whole process. Taking it empties it, so names
    // noted by earlier tests do not count here.
    UnreadableNames::instance().takeUntold();
    // The literal is split because b, a and d are hex digits and would be read as part of the
    // escape.
    world.touch("baseq2/pak0.pak", PakBytes({{"maps/\xff"
                                              "bad.bsp",
                                              BspWithMessage("Bad")},
                                             {"maps/good.bsp", BspWithMessage("Good")}}));
    world.buildCatalogue();
    EXPECT_EQ(world.countOf("good"), 1);
    // U+FFFD is what a decoder puts for bytes it cannot read. A name with it would be offered and
    // could not be found again in the package.
    for (const QString &name : world.maps())
        EXPECT_FALSE(name.contains(QChar(0xfffd))) << name.toStdString();
    const QStringList noted = UnreadableNames::instance().takeUntold();
    if (!test::kPosixHost) {
        // Windows reads every name in its code page, which carries every byte.
        EXPECT_EQ(world.countOf(test::readOnThisPlatform("\xff" "bad", false)), 1);
        EXPECT_TRUE(noted.isEmpty()) << noted.join(u',').toStdString();
        return;
    }
    ASSERT_EQ(noted.size(), 1);
    // The note runs through the package as if it were a folder, and writes the bad byte as the
    // four characters \xFF.
    EXPECT_EQ(noted[0], world.gamePath("baseq2/pak0.pak/maps/\\xFFbad.bsp"));
}

// The same rule for zip packages, whose entry names come through another reader.
TEST(PackagedMaps, Pk3EntryNamesThatAreNotUtf8AreLeftOutAndNoted)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "Windows reads every name in its code page, which carries every byte";
    MapsTestWorld world;
    // Emptied first, as the list is shared by all tests of the process.
    UnreadableNames::instance().takeUntold();
    world.mkdir("baseq2");
    ASSERT_TRUE(WritePk3(world.gamePath("baseq2/pak0.pk3"),
                         {{"maps/\xfe" "zip.bsp", BspWithMessage("Bad")}, {"maps/goodzip.bsp", BspWithMessage("Good")}},
                         ZipCompression::Deflated));
    world.buildCatalogue();
    EXPECT_EQ(world.countOf("goodzip"), 1);
    for (const QString &name : world.maps())
        EXPECT_FALSE(name.contains(QChar(0xfffd))) << name.toStdString();
    EXPECT_EQ(UnreadableNames::instance().takeUntold(),
              QStringList{world.gamePath("baseq2/pak0.pk3/maps/\\xFEzip.bsp")});
}

// The catalogue without packages: 53 names, the same count that the map list tests expect of a
// world with nothing added.
TEST(PackagedMaps, WithoutPackagesTheCatalogueIsAsBefore)
{
    MapsTestWorld world;
    world.buildCatalogue();
    EXPECT_EQ(world.maps().size(), 53);
    EXPECT_TRUE(world.catalogue.files().packages().maps().empty());
}

namespace {

// A name and the verdict under each platform flavour. The two differ where the length in bytes
// does, as the platforms encode a name differently.
struct LoadCase
{
    const char *what;
    QString name;
    const char *posixWhy;   // a part of the reason on POSIX, or nullptr: the game loads it
    const char *windowsWhy; // the same on Windows
};

// Names the row in a failure; it must stay in the namespace of LoadCase for GoogleTest to find it.
void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.what;
}

class NamesTheGameLoads : public ::testing::TestWithParam<LoadCase>
{
};

// Each rule, and the names beside each of them that the game does load.
TEST_P(NamesTheGameLoads, RefusesANameOnlyForItsReason)
{
    const LoadCase &c = GetParam();
    // Both flavours are passed in explicitly, so the Windows verdicts are checked on POSIX as well
    // and the other way round.
    for (const auto &[flavour, why] : {std::pair{&PlatformFlavour::posix(), c.posixWhy},
                                       std::pair{&PlatformFlavour::windows(), c.windowsWhy}}) {
        SCOPED_TRACE(flavour->isWindows() ? "Windows" : "POSIX");
        const std::optional<QString> refused = whyTheGameCannotLoad(c.name, *flavour);
        if (!why) {
            // The text after << is evaluated only when the check fails, and then refused does hold
            // a reason to print.
            EXPECT_FALSE(refused) << refused->toStdString();
            continue;
        }
        // Leaves the test before an empty optional is read; the other flavour of the row is then
        // not tried.
        ASSERT_TRUE(refused);
        EXPECT_TRUE(refused->contains(QLatin1String(why))) << refused->toStdString();
    }
}

// The number is part of the text told to the user, so a change of the limit must be made here too.
const char *const kTooLong = "longer than the 54";
const char *const kConsole = "console cannot take";

// The rows come in pairs around each limit. The length is counted in bytes: 27 letters of two
// bytes make 54 and pass, 28 make 56 in UTF-8 and are refused, but only 28 in the code page. A
// star is refused at the front and accepted further on. The endings are compared with case told
// apart, so intro.cin is refused and INTRO.CIN is a map like any other. A quote or line break has
// no accepted form, while blanks and semicolons can be quoted.
INSTANTIATE_TEST_SUITE_P(
    Table, NamesTheGameLoads,
    ::testing::Values(
        LoadCase{.what = "a plain name",
                 .name = QStringLiteral("q2dm1"),
                 .posixWhy = nullptr,
                 .windowsWhy = nullptr},
        LoadCase{
            .what = "54 characters", .name = QString(54, u'x'), .posixWhy = nullptr, .windowsWhy = nullptr},
        LoadCase{
            .what = "55 characters", .name = QString(55, u'x'), .posixWhy = kTooLong, .windowsWhy = kTooLong},
        LoadCase{.what = "27 two-byte letters",
                 .name = QString(27, QChar(0xe9)),
                 .posixWhy = nullptr,
                 .windowsWhy = nullptr},
        LoadCase{.what = "28 two-byte letters: 56 bytes in UTF-8, 28 in the code page",
                 .name = QString(28, QChar(0xe9)),
                 .posixWhy = kTooLong,
                 .windowsWhy = nullptr},
        LoadCase{.what = "a blank, a semicolon, a leading // and DEL are quoted",
                 .name = QStringLiteral("//my map;x\x7f"),
                 .posixWhy = nullptr,
                 .windowsWhy = nullptr},
        LoadCase{.what = "a double quote",
                 .name = QStringLiteral("say\"hi"),
                 .posixWhy = kConsole,
                 .windowsWhy = kConsole},
        LoadCase{.what = "a line break",
                 .name = QStringLiteral("a\nb"),
                 .posixWhy = kConsole,
                 .windowsWhy = kConsole},
        LoadCase{.what = "a plus",
                 .name = QStringLiteral("a+b"),
                 .posixWhy = "as the map to go to next",
                 .windowsWhy = "as the map to go to next"},
        LoadCase{.what = "a dollar",
                 .name = QStringLiteral("dm$1"),
                 .posixWhy = "as a spawn point",
                 .windowsWhy = "as a spawn point"},
        LoadCase{.what = "a leading star",
                 .name = QStringLiteral("*unit"),
                 .posixWhy = "end of a unit",
                 .windowsWhy = "end of a unit"},
        LoadCase{.what = "a star further on",
                 .name = QStringLiteral("star*"),
                 .posixWhy = nullptr,
                 .windowsWhy = nullptr},
        LoadCase{.what = "a cinematic's end",
                 .name = QStringLiteral("intro.cin"),
                 .posixWhy = "\".cin\"",
                 .windowsWhy = "\".cin\""},
        LoadCase{.what = "a demo's end",
                 .name = QStringLiteral("dm.dm2"),
                 .posixWhy = "\".dm2\"",
                 .windowsWhy = "\".dm2\""},
        LoadCase{.what = "a picture's end",
                 .name = QStringLiteral("shot.pcx"),
                 .posixWhy = "\".pcx\"",
                 .windowsWhy = "\".pcx\""},
        LoadCase{.what = "an end in capitals",
                 .name = QStringLiteral("INTRO.CIN"),
                 .posixWhy = nullptr,
                 .windowsWhy = nullptr}));

} // namespace
