// Which maps are offered and which copy's title is shown, against the game's
// own rules: the packages it reads (names and extensions as it matches them
// on each platform), the names its map command loads, and its search order
// (the mod directory before baseq2, a directory's packages before its loose
// files, a package loaded later before one loaded earlier).
#include "MapsTestWorld.h"

#include "launch/SettingsStore.h"
#include "maps/MapPackages.h"
#include "platform/UnreadableNames.h"
#include "support/EntryKinds.h"
#include "support/MapFileBuilder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace kzm {
namespace {

using test::BspBytes;
using test::BspWithMessage;
using test::MapsTestWorld;
using test::PackageFiles;
using test::PakBytes;

// One file of the game tree: plain bytes, or a .pk3 of the entries given.
struct TreeFile
{
    // Relative to the game directory, with forward slashes; the first folder says whether the file
    // belongs to baseq2 or to a mod. Several rows depend on the letter case being kept as written.
    QByteArray path;
    QByteArray bytes;
    // Whether this is empty decides how the file is made, not the extension of the path: with
    // entries WritePk3 writes an archive, without them the plain bytes are written. That is how
    // the rows put the same kind of archive under .pk2, .pkz and .zip.
    PackageFiles zipEntries = {};
};

// Builds a one-map package in memory, so a .pak goes through the same plain-bytes branch as a
// loose map. The entry is the full name inside the package, such as maps/dup.bsp. The title
// becomes the map's message, and giving copies of one map different titles shows which copy was
// read.
QByteArray pakOf(const char *entry, const char *title)
{
    return PakBytes({{entry, BspWithMessage(title)}});
}

// One case: a tree of files, the mod directory chosen, and what must come of asking for one map.
// The rows name their fields and leave the last ones to their defaults; named fields must follow
// the order of declaration.
struct GameLoadsRow
{
    // Also becomes the test's name through the generator that ends the instantiation, so it must
    // be unique in the suite and made of letters, digits and underscores.
    const char *name;
    std::vector<TreeFile> files;
    const char *map;   // the map asked about
    // Checked apart from the title, as the two can differ. With DUP in pak1 and dup in pak0, the
    // title found for dup is pak1's, yet dup is not in the list under that spelling. In the row
    // whose first entity is not the world, the map is offered and has no title.
    bool offered;      // cmbMap offers it
    const char *title; // the title of the copy the game loads; nullptr: none
    const char *mod = "tarvex";
    // Set for loose files such as TINY4.BSP, which the file system itself has to tell apart from
    // TINY4.bsp. Package rows leave it false: whether X.PAK counts is settled by comparing names,
    // so they run on any host.
    bool caseSensitiveHost = false; // the files differ from the name only in case
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of the row type. Without it a failure would show the struct's raw bytes.
void PrintTo(const GameLoadsRow &row, std::ostream *os)
{
    *os << row.name;
}

// One letter past the longest name accepted, then the longest itself. As a path the longest is 5
// for maps/, 54 for the name and 4 for .bsp, 63 characters in all. The rows repeat both names as
// literals in their map field, so a change of length here needs the same change there: a row that
// expects no map would still pass if it asked for a different name.
const QByteArray kLong55(55, 'l');
const QByteArray kLong54(54, 'k');

// Holds nothing: each case makes its own MapsTestWorld in the test body, so no files or settings
// pass from row to row.
class MapsTheGameLoads : public ::testing::TestWithParam<GameLoadsRow>
{
};

// Lays out the row's tree, chooses its mod directory, builds the catalogue and then asks two
// questions: is the map in the offered list, and which file would supply it. The second goes to
// the catalogue's files instead of the list, and the title is read from the source found there, so
// a wrong search order shows up as the title of another copy.
TEST_P(MapsTheGameLoads, AreOfferedWithTheTitleOfTheCopyItLoads)
{
    const GameLoadsRow &row = GetParam();
    // A name that differs only in case would open there, and the row's expectation of no map would
    // not hold. GTEST_SKIP returns from the test body before a world is made.
    if (row.caseSensitiveHost && !test::kPosixHost)
        GTEST_SKIP() << "this file system ignores case, as the game does here";
    MapsTestWorld world;
    for (const TreeFile &file : row.files) {
        if (file.zipEntries.isEmpty()) {
            world.touch(QString::fromUtf8(file.path), file.bytes);
        } else {
            // The folder is made first so that the package has somewhere to go. mkpath also
            // succeeds when the folder is already there.
            QDir().mkpath(QFileInfo(world.gamePath(QString::fromUtf8(file.path))).path());
            // Stops the case at once: a row that expects a package to be ignored would otherwise
            // pass just because the package had not been written.
            ASSERT_TRUE(test::WritePk3(world.gamePath(QString::fromUtf8(file.path)), file.zipEntries,
                                       test::ZipCompression::Deflated));
        }
    }
    // The stored and the current value get the same directory, so the result does not depend on
    // which one the catalogue consults. Both are set before it is built, as the files are.
    world.ini(QStringLiteral("Save"), QStringLiteral("gamedir"), QString::fromUtf8(row.mod));
    world.settings.setText(FieldId::cmbGameDir, QString::fromUtf8(row.mod));
    world.buildCatalogue();

    const QString map = QString::fromUtf8(row.map);
    // An exact count, not mere presence: the row with dup in pak0, pak1, pak2 and pak10 must list
    // it once, not four times. On failure the whole list is printed.
    EXPECT_EQ(world.countOf(map), row.offered ? 1 : 0) << world.maps().join(u' ').toStdString();
    const MapFiles &files = world.catalogue.files();
    // Empty when no file supplies the map. The title then stays empty too, so a nullptr title in a
    // row covers both a map that is not found and one whose file gives no title.
    const std::optional<MapSource> source = files.whichFileLoads(map);
    std::optional<bsp::MapTitle> title;
    if (source)
        title = readMapTitle(files.packages(), *source);
    if (row.title) {
        ASSERT_TRUE(title) << "no title";
        EXPECT_EQ(title->title, QString::fromUtf8(row.title));
    } else {
        // The message is evaluated only when the check fails, that is when the title holds a
        // value, so the dereference is valid there.
        EXPECT_FALSE(title) << title->title.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapsTheGameLoads,
    ::testing::Values(
        // Package names, as the game lists them.
        GameLoadsRow{.name = "APakIsRead",
                     .files = {{"baseq2/x.pak", pakOf("maps/inpak.bsp", "In Pak")}},
                     .map = "inpak",
                     .offered = true,
                     .title = "In Pak"},
        GameLoadsRow{.name = "AnExtensionInCapitalsIsNotReadOnPosix",
                     .files = {{"baseq2/X.PAK", pakOf("maps/inupper.bsp", "Upper")}},
                     .map = "inupper",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{
            .name = "AZipExtensionInCapitalsIsNotReadOnPosix",
            .files = {{"tarvex/MODUPPER.PK3", {}, {{"maps/modupper.bsp", BspWithMessage("Mod Upper")}}}},
            .map = "modupper",
            .offered = false,
            .title = nullptr},
        GameLoadsRow{.name = "AMixedCaseExtensionIsNotReadOnPosix",
                     .files = {{"baseq2/mixed.Pk3", {}, {{"maps/inmixed.bsp", BspWithMessage("Mixed")}}}},
                     .map = "inmixed",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "AStemInCapitalsIsRead",
                     .files = {{"baseq2/Stem.pak", pakOf("maps/instem.bsp", "Stem")}},
                     .map = "instem",
                     .offered = true,
                     .title = "Stem"},
        GameLoadsRow{.name = "APk2IsReadAsAZip",
                     .files = {{"baseq2/extra.pk2", {}, {{"maps/inpk2.bsp", BspWithMessage("Pk2")}}}},
                     .map = "inpk2",
                     .offered = true,
                     .title = "Pk2"},
        GameLoadsRow{.name = "APkzIsReadAsAZip",
                     .files = {{"baseq2/extra.pkz", {}, {{"maps/inpkz.bsp", BspWithMessage("Pkz")}}}},
                     .map = "inpkz",
                     .offered = true,
                     .title = "Pkz"},
        GameLoadsRow{.name = "AZipIsRead",
                     .files = {{"baseq2/extra.zip", {}, {{"maps/inzip.bsp", BspWithMessage("Zip")}}}},
                     .map = "inzip",
                     .offered = true,
                     .title = "Zip"},
        GameLoadsRow{.name = "ANameStartingWithPakThatIsNoNumberedPakIsNotRead",
                     .files = {{"baseq2/pakextra.pak", pakOf("maps/inpakextra.bsp", "Pak Extra")}},
                     .map = "inpakextra",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "Pak100IsNotRead",
                     .files = {{"baseq2/pak100.pak", pakOf("maps/in100.bsp", "Hundred")}},
                     .map = "in100",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "Pak99IsRead",
                     .files = {{"baseq2/pak99.pak", pakOf("maps/in99.bsp", "Ninety-nine")}},
                     .map = "in99",
                     .offered = true,
                     .title = "Ninety-nine"},
        GameLoadsRow{.name = "PAK0InCapitalsIsNotReadOnPosix",
                     .files = {{"baseq2/PAK0.PAK", pakOf("maps/incaps.bsp", "Caps")}},
                     .map = "incaps",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "AnEntryNameFillingAll56BytesIsNoMap",
                     .files = {{"baseq2/pak0.pak",
                                pakOf(("maps/" + QByteArray(47, 'f') + ".bsp").constData(), "Full")}},
                     .map = "fffffffffffffffffffffffffffffffffffffffffffffff",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{
            .name = "APackagedNameLongerThanTheGameLoadsIsLeftOut",
            .files = {{"baseq2/long.pk3", {}, {{"maps/" + kLong55 + ".bsp", BspWithMessage("Long")}}}},
            .map = "lllllllllllllllllllllllllllllllllllllllllllllllllllllll",
            .offered = false,
            .title = nullptr},
        GameLoadsRow{.name = "ALooseNameLongerThanTheGameLoadsIsLeftOut",
                     .files = {{"baseq2/maps/" + kLong55 + ".bsp", BspWithMessage("Long")}},
                     .map = "lllllllllllllllllllllllllllllllllllllllllllllllllllllll",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "ANameOfTheLongestTheGameLoadsIsOffered",
                     .files = {{"baseq2/maps/" + kLong54 + ".bsp", BspWithMessage("Longest")}},
                     .map = "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
                     .offered = true,
                     .title = "Longest"},
        GameLoadsRow{.name = "APlusIsTheMapToGoToNext",
                     .files = {{"baseq2/maps/a+b.bsp", BspWithMessage("Plus")}},
                     .map = "a+b",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "ADollarIsASpawnPoint",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dm$1.bsp", "Dollar")}},
                     .map = "dm$1",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "ALeadingStarIsTheEndOfAUnit",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/*unit.bsp", "Star")}},
                     .map = "*unit",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "ANameEndingInCinIsACinematic",
                     .files = {{"baseq2/maps/intro.cin.bsp", BspWithMessage("Cinematic")}},
                     .map = "intro.cin",
                     .offered = false,
                     .title = nullptr},
        // Loose files, as the game opens them.
        GameLoadsRow{.name = "ADoubleExtensionIsNotTheShorterName",
                     .files = {{"baseq2/maps/ctfmap.bsp.bsp", BspWithMessage("Double")}},
                     .map = "ctfmap",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "ADoubleExtensionKeepsItsFirst",
                     .files = {{"baseq2/maps/ctfmap.bsp.bsp", BspWithMessage("Double")}},
                     .map = "ctfmap.bsp",
                     .offered = true,
                     .title = "Double"},
        GameLoadsRow{.name = "ALooseExtensionInCapitalsIsNotLoadedOnPosix",
                     .files = {{"baseq2/maps/TINY4.BSP", BspWithMessage("Tiny")}},
                     .map = "TINY4",
                     .offered = false,
                     .title = nullptr,
                     .caseSensitiveHost = true},
        GameLoadsRow{.name = "AMapsFolderInCapitalsIsNotSearchedOnPosix",
                     .files = {{"baseq2/MAPS/tiny5.bsp", BspWithMessage("Tiny")}},
                     .map = "tiny5",
                     .offered = false,
                     .title = nullptr,
                     .caseSensitiveHost = true},
        GameLoadsRow{.name = "AFolderNamedLikeAMapIsNoMap",
                     .files = {{"baseq2/maps/old.bsp/inner.bsp", BspWithMessage("Inner")}},
                     .map = "old",
                     .offered = false,
                     .title = nullptr},
        GameLoadsRow{.name = "ACapitalStemIsLoadedAsSpelled",
                     .files = {{"baseq2/maps/Tiny6.bsp", BspWithMessage("Tiny Six")}},
                     .map = "Tiny6",
                     .offered = true,
                     .title = "Tiny Six"},
        GameLoadsRow{
            .name = "AFirstEntityThatIsNotTheWorldGivesNoTitle",
            .files = {{"baseq2/maps/noworld.bsp",
                       BspBytes("{ \"classname\" \"info_player_start\" \"message\" \"Not Shown\" }")}},
            .map = "noworld",
            .offered = true,
            .title = nullptr},
        // One map in several places: the copy the game loads.
        GameLoadsRow{.name = "TheModsPackageBeforeBaseq2s",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Base")},
                               {"tarvex/pak0.pak", pakOf("maps/dup.bsp", "Mod")}},
                     .map = "dup",
                     .offered = true,
                     .title = "Mod"},
        GameLoadsRow{.name = "AHigherPakBeforeALower",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Zero")},
                               {"baseq2/pak1.pak", pakOf("maps/dup.bsp", "One")},
                               {"baseq2/pak10.pak", pakOf("maps/dup.bsp", "Ten")},
                               {"baseq2/pak2.pak", pakOf("maps/dup.bsp", "Two")}},
                     .map = "dup",
                     .offered = true,
                     .title = "Ten"},
        GameLoadsRow{.name = "ADirectorysPackagesBeforeItsLooseFiles",
                     .files = {{"baseq2/maps/dup.bsp", BspWithMessage("Loose")},
                               {"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Packed")}},
                     .map = "dup",
                     .offered = true,
                     .title = "Packed"},
        GameLoadsRow{.name = "TheModsLooseFileBeforeBaseq2sPackages",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Base Packed")},
                               {"tarvex/maps/dup.bsp", BspWithMessage("Mod Loose")}},
                     .map = "dup",
                     .offered = true,
                     .title = "Mod Loose"},
        GameLoadsRow{.name = "ANamedPackageBeforeTheNumberedOnes",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Numbered")},
                               {"baseq2/extra.pak", pakOf("maps/dup.bsp", "Named")}},
                     .map = "dup",
                     .offered = true,
                     .title = "Named"},
        GameLoadsRow{.name = "AZipBeforeAPakOfTheSameNumber",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Pak")},
                               {"baseq2/pak0.pk3", {}, {{"maps/dup.bsp", BspWithMessage("Pk3")}}}},
                     .map = "dup",
                     .offered = true,
                     .title = "Pk3"},
        GameLoadsRow{.name = "APackagedNameInAnotherCaseIsTheSameMap",
                     .files = {{"baseq2/pak0.pak", pakOf("maps/dup.bsp", "Zero")},
                               {"baseq2/pak1.pak", pakOf("maps/DUP.bsp", "One")}},
                     .map = "dup",
                     .offered = false,
                     .title = "One"},
        // The chosen mod directory's packages, not always tarvex's.
        GameLoadsRow{.name = "AnotherModsPackagesAreNotRead",
                     .files = {{"tarvex/mod.pk3", {}, {{"maps/tvx.bsp", BspWithMessage("Tarvex")}}}},
                     .map = "tvx",
                     .offered = false,
                     .title = nullptr,
                     .mod = "othermod"},
        GameLoadsRow{.name = "TheChosenModsPackagesAreRead",
                     .files = {{"othermod/own.pk3", {}, {{"maps/oth.bsp", BspWithMessage("Other")}}}},
                     .map = "oth",
                     .offered = true,
                     .title = "Other",
                     .mod = "othermod"}),
    [](const ::testing::TestParamInfo<GameLoadsRow> &info) { return std::string(info.param.name); });

// One directory listing and the search order expected from it. No files are made, so both platform
// flavours can be checked on any host. The rows fill the fields by position, so the order of
// declaration matters.
struct PackageNamesRow
{
    const char *name;
    QStringList files;    // a directory's file names, in the order listed
    bool windows;         // the Windows flavour; else POSIX
    // Names of the listing that are left out here are expected to be ignored, such as readme.txt,
    // or .pak with no stem.
    QStringList searched; // the packages the game reads, in its search order
};

void PrintTo(const PackageNamesRow &row, std::ostream *os)
{
    *os << row.name;
}

// A second fixture is needed because a value-parameterised one is tied to a single parameter type.
class PackagesTheGameReads : public ::testing::TestWithParam<PackageNamesRow>
{
};

TEST_P(PackagesTheGameReads, AreTheOnesItListsInItsSearchOrder)
{
    const PackageNamesRow &row = GetParam();
    QStringList searched;
    for (const PackageFile &package : packagesTheGameReads(
             row.files, row.windows ? PlatformFlavour::windows() : PlatformFlavour::posix())) {
        searched << package.name;
        // Compared without regard to case because the Windows rows let X.PAK through, and it must
        // still be a Pak. The other packages read are expected as Pk3 whatever their extension,
        // since .pk2, .pkz and .zip are zips too.
        const bool pak = package.name.endsWith(QLatin1String(".pak"), Qt::CaseInsensitive);
        EXPECT_EQ(package.kind, pak ? PackageKind::Pak : PackageKind::Pk3) << package.name.toStdString();
    }
    // List equality covers order and count, so a package missing, added or out of place fails the
    // row.
    EXPECT_EQ(searched, row.searched);
}

// Other names come before numbered ones, and among the other names zips come before .pak files.
// Numbers run downwards: of pak0, pak10, pak2, pak99, pak100 and pak01 there remain 99, 10, 2 and
// 0, since three digits or a leading zero make no numbered pak. Other names run backwards without
// regard to case: MODUPPER.PK3 precedes mixed.Pk3 because o follows i, where comparing bytes would
// put the lower-case m first.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackagesTheGameReads,
    ::testing::Values(
        PackageNamesRow{"ExtensionsAsSpelledOnPosix",
                        {"X.PAK", "MODUPPER.PK3", "mixed.Pk3", "Stem.pak", "lower.pk3", "readme.txt"},
                        false,
                        {"lower.pk3", "Stem.pak"}},
        PackageNamesRow{"ExtensionsInAnyCaseOnWindows",
                        {"X.PAK", "MODUPPER.PK3", "mixed.Pk3", "Stem.pak", "readme.txt"},
                        true,
                        {"MODUPPER.PK3", "mixed.Pk3", "X.PAK", "Stem.pak"}},
        PackageNamesRow{"NumberedPaksAsSpelledOnPosix",
                        {"PAK0.PAK", "Pak1.pak", "pak2.pak"},
                        false,
                        {"Pak1.pak", "pak2.pak"}},
        PackageNamesRow{"NumberedPaksInAnyCaseOnWindows",
                        {"PAK0.PAK", "Pak1.pak", "pak2.pak"},
                        true,
                        {"pak2.pak", "Pak1.pak", "PAK0.PAK"}},
        PackageNamesRow{"AHigherNumberFirstUpToNinetyNine",
                        {"pak0.pak", "pak10.pak", "pak2.pak", "pak99.pak", "pak100.pak", "pak01.pak"},
                        false,
                        {"pak99.pak", "pak10.pak", "pak2.pak", "pak0.pak"}},
        PackageNamesRow{"EveryZipExtensionAfterThePaks",
                        {"a.zip", "b.pkz", "c.pk3", "d.pk2", "e.pak", "pak0.pk3", "pak0.pak"},
                        false,
                        {"a.zip", "b.pkz", "c.pk3", "d.pk2", "e.pak", "pak0.pk3", "pak0.pak"}},
        PackageNamesRow{"OtherNamesByNameTheLastFirst",
                        {"b.pak", "A.pak", "c.pak", "pakextra.pak"},
                        false,
                        {"c.pak", "b.pak", "A.pak"}},
        PackageNamesRow{"AnExtensionAloneIsNoPackage", {".pak", ".pk3"}, false, {}}),
    [](const ::testing::TestParamInfo<PackageNamesRow> &info) { return std::string(info.param.name); });

// The rows above are registered as Cases/MapsTheGameLoads, so the plain tests from here on form a
// separate suite and do not use the fixture. This one changes the mod directory after the
// catalogue is built, where the rows set it beforehand.
TEST(MapsTheGameLoads, AnotherModDirectoryChosenOffersItsPackagesMapsInPlaceOfTheOthers)
{
    MapsTestWorld world;
    world.mkdir("tarvex");
    world.mkdir("othermod");
    // Stored without compression, where the rows use Deflated, so packages written both ways are
    // covered.
    ASSERT_TRUE(test::WritePk3(world.gamePath("tarvex/mod.pk3"), {{"maps/tvx.bsp", BspWithMessage("Tarvex")}},
                               test::ZipCompression::Stored));
    ASSERT_TRUE(test::WritePk3(world.gamePath("othermod/own.pk3"),
                               {{"maps/oth.bsp", BspWithMessage("Other")}}, test::ZipCompression::Stored));
    world.touch("baseq2/pak0.pak", pakOf("maps/base.bsp", "Base"));
    world.buildCatalogue();
    // Nothing here has chosen a directory yet: the world starts out with tarvex.
    EXPECT_EQ(world.countOf("tvx"), 1);
    EXPECT_EQ(world.countOf("oth"), 0);

    // There is no second buildCatalogue: changing the setting must by itself renew the offered
    // maps.
    world.settings.setText(FieldId::cmbGameDir, QStringLiteral("othermod"));
    EXPECT_EQ(world.countOf("tvx"), 0);
    EXPECT_EQ(world.countOf("oth"), 1);
    // baseq2 is searched whichever mod is chosen, so the map of its package must survive the
    // change.
    EXPECT_EQ(world.countOf("base"), 1);
    EXPECT_EQ(world.countOf("q2dm1"), 1) << "the other sources stay";
}

// The settings are read after the catalogue is built, the saved map before
// the mod directory: a map of the stored mod directory's packages is there
// when the map is read.
TEST(MapsTheGameLoads, ASavedMapOfTheStoredModDirectorysPackagesIsReadBack)
{
    MapsTestWorld world;
    world.mkdir("othermod");
    ASSERT_TRUE(test::WritePk3(world.gamePath("othermod/own.pk3"),
                               {{"maps/oth.bsp", BspWithMessage("Other")}}, test::ZipCompression::Stored));
    world.ini(QStringLiteral("Save"), QStringLiteral("gamedir"), QStringLiteral("othermod"));
    world.ini(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("oth"));
    // Emptied so that othermod can come only from the stored settings, not from the value the
    // world starts with.
    world.settings.setText(FieldId::cmbGameDir, QString());
    world.buildCatalogue();
    ReadSettings(world.settings, world.location, world.user);
    EXPECT_TRUE(world.user.boxes().isEmpty()) << world.user.titles().join(u',').toStdString();
    EXPECT_EQ(world.settings.text(FieldId::cmbMap), QStringLiteral("oth"));
    EXPECT_EQ(world.settings.text(FieldId::cmbGameDir), QStringLiteral("othermod"));
    EXPECT_EQ(world.countOf("oth"), 1);
}

TEST(MapsTheGameLoads, NamesTheGameCannotLoadAreToldWithTheReason)
{
    MapsTestWorld world;
    // The instance is shared by the whole process, so names left by earlier tests are taken out
    // first. Otherwise the count of two below would depend on which tests ran before.
    UnreadableNames::instance().takeUntold();
    world.touch("baseq2/maps/a+b.bsp", BspWithMessage("Plus"));
    world.touch("baseq2/pak0.pak", pakOf("maps/dm$1.bsp", "Dollar"));
    world.buildCatalogue();
    const QStringList told = UnreadableNames::instance().takeUntold();
    ASSERT_EQ(told.size(), 2) << told.join(u'\n').toStdString();
    // gamePath is given the reason along with the path and puts the game directory in front of
    // both.
    EXPECT_TRUE(
        told.contains(world.gamePath("baseq2/maps/a+b.bsp (the game reads \"+\" as the map to go to next)")))
        << told.join(u'\n').toStdString();
    // A map inside a package is named by the package's path followed by the entry's, as if the
    // package were a folder.
    EXPECT_TRUE(told.contains(
        world.gamePath("baseq2/pak0.pak/maps/dm$1.bsp (the game reads \"$\" as a spawn point)")))
        << told.join(u'\n').toStdString();
}

} // namespace
} // namespace kzm
