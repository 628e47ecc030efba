/*
 * Checks how named sets of launch options are listed, saved, loaded and removed as .kzm files in
 * the program directory. Each test builds a SavedSetsWorld, whose profile places the game at
 * /games/q2, then works through its sets object and looks at the files, the settings and the
 * recorded boxes. The profile and the sets share one SettingsLocation, so several tests also make
 * sure that it is back on the profile once a set has been saved or loaded.
 */
#include "launch/LaunchSettings.h"
#include "launch/ModDirectories.h"
#include "launch/SavedSets.h"
#include "launch/SavedSetsWorld.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

using kzm::test::SavedSetsWorld;

TEST(SavedSets, FindSavesCutsAtTheFirstKzmIgnoringCaseAndSortsIgnoringCase)
{
    SavedSetsWorld fx;
    fx.touch(QStringLiteral("zeta.kzm"));
    fx.touch(QStringLiteral("DeathMatch.KZM"));
    fx.touch(QStringLiteral(".kzm"));
    fx.touch(QStringLiteral("alpha.kzm.kzm"));
    fx.touch(QStringLiteral("notaset.ini"));
    // The empty name comes from the file called just ".kzm", which has nothing before the cut. The
    // name alpha.kzm.kzm is cut at its first ".kzm", and notaset.ini is not a set at all.
    EXPECT_EQ(fx.sets.FindSaves(), (QStringList{QString(), QStringLiteral("alpha"), QStringLiteral("DeathMatch"),
                                                QStringLiteral("zeta")}));
}

TEST(SavedSets, SavingAddsNoSecondEntryForANameThatDiffersOnlyInCase)
{
    SavedSetsWorld fx;
    QStringList list{QStringLiteral("DeathMatch")};
    // The caller's list is passed in and changed by save: a new name is put in its sorted place,
    // while one that matches in any case leaves the list alone.
    fx.sets.save(QStringLiteral("deathmatch"), list);
    EXPECT_EQ(list, QStringList{QStringLiteral("DeathMatch")});
    fx.sets.save(QStringLiteral("Arena"), list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("Arena"), QStringLiteral("DeathMatch")}));
    // A set holds the game location as well as the options, which is what a load from the menu
    // later relies on.
    EXPECT_EQ(ReadProfileValue(fx.where.setFilePath(QStringLiteral("Arena")), QStringLiteral("Path"),
                               QStringLiteral("pth"), QString(), 49),
              QStringLiteral("/games/q2"));
    EXPECT_EQ(fx.where.settingsFilePath(), fx.where.profileFilePath());
    fx.sets.save(QString(), list); // an empty name saves nothing, silently
    EXPECT_TRUE(fx.user.boxes().isEmpty());
}

TEST(SavedSets, UnusableNamesAreRefusedWhenSaving)
{
    // The names hold a path separator, a colon or a quote, or stand for the directory itself or
    // its parent. Each must give one box, no list entry and no file.
    for (const QString &name : {QStringLiteral("a/b"), QStringLiteral("x:y"), QStringLiteral("."),
                                QStringLiteral(".."), QStringLiteral("q\"")}) {
        SavedSetsWorld fx;
        QStringList list;
        fx.sets.save(name, list);
        EXPECT_TRUE(list.isEmpty()) << name.toStdString();
        ASSERT_EQ(fx.user.boxes().size(), 1);
        EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Invalid name"));
        EXPECT_EQ(QDir(fx.program.path()).entryList({QStringLiteral("*.kzm")}, QDir::Files), QStringList());
    }
}

TEST(SavedSets, AModAddedAfterSavingASetLandsInTheProfile)
{
    SavedSetsWorld fx;
    QStringList list;
    fx.sets.save(QStringLiteral("Duel"), list);
    // Uses the same location object that the save has just used. If saving left it pointing at
    // Duel.kzm, the new mod could end up in the set instead of the profile.
    ModDirectories mods(fx.settings, fx.location, fx.where, fx.user);
    fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    fx.user.answerYes();
    mods.addGameDir();
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("GameDir"), QStringLiteral("Mod1"),
                               QString(), 49),
              QStringLiteral("ctf"));
    // Getting the default back proves that the key is missing from the set.
    EXPECT_EQ(ReadProfileValue(fx.where.setFilePath(QStringLiteral("Duel")), QStringLiteral("GameDir"),
                               QStringLiteral("Mod1"), QStringLiteral("<none>"), 49),
              QStringLiteral("<none>"));
}

TEST(SavedSets, MenuLoadTakesTheSetsGameLocationWhileDialogLoadKeepsTheCurrentOne)
{
    SavedSetsWorld fx;
    const QString set = fx.where.setFilePath(QStringLiteral("Other"));
    // The set gets a directory and executable that differ from those in the profile, so the checks
    // can tell which of the two is in use.
    WriteProfileValue(set, QStringLiteral("Path"), QStringLiteral("pth"), QStringLiteral("/elsewhere"));
    WriteProfileValue(set, QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("q2pro"));
    WriteProfileValue(set, QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("q2dm2"));

    fx.sets.load(QStringLiteral("Other"));
    EXPECT_EQ(fx.settings.text(FieldId::cmbMap), QStringLiteral("q2dm2"));
    EXPECT_EQ(fx.location.directory(), QStringLiteral("/games/q2"));

    // The map is moved away again, so that q2dm2 after the second load can only have come from the
    // set.
    fx.settings.setText(FieldId::cmbMap, QStringLiteral("base1"));
    fx.sets.loadFromMenu(QStringLiteral("Other"));
    EXPECT_EQ(fx.settings.text(FieldId::cmbMap), QStringLiteral("q2dm2"));
    EXPECT_EQ(fx.location.directory(), QStringLiteral("/elsewhere"));
    EXPECT_EQ(fx.location.executable(), QStringLiteral("q2pro"));
    EXPECT_EQ(fx.location.shownPath(), QStringLiteral("/elsewhere/q2pro"));
    EXPECT_EQ(fx.where.settingsFilePath(), fx.where.profileFilePath());
    // Not stored until the next settings write; closing the dialog drops it.
    fx.location.discard();
    // The old directory comes back, which shows that loading from the menu changed the location in
    // memory and left the profile as it was.
    EXPECT_EQ(fx.location.directory(), QStringLiteral("/games/q2"));
}

TEST(SavedSets, ASetThatIsThereButCannotBeReadIsToldAndNotLoaded)
{
    SavedSetsWorld fx;
    // The default for this field is 0, so falling back to the defaults would show up as a change
    // from 30.
    fx.settings.setText(FieldId::cmbFragL, QStringLiteral("30"));
    // A folder with the set's file name exists but cannot be read as a file. This holds for
    // whatever user runs the test, whereas root could still read a file whose read permission was
    // taken away.
    const QString folder = QDir(fx.program.path()).filePath(QStringLiteral("Arena.kzm"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool fromMenu : {false, true}) {
        fx.user.clear();
        if (fromMenu)
            fx.sets.loadFromMenu(QStringLiteral("Arena"));
        else
            fx.sets.load(QStringLiteral("Arena"));
        ASSERT_EQ(fx.user.titles(), QStringList{QStringLiteral("Set not loaded")});
        EXPECT_TRUE(fx.user.boxes()[0].text.contains(QStringLiteral("a folder")));
        // Nothing of the defaults came in its place.
        EXPECT_EQ(fx.settings.text(FieldId::cmbFragL), QStringLiteral("30"));
        EXPECT_EQ(fx.location.directory(), QStringLiteral("/games/q2"));
    }
}

TEST(SavedSets, RemoveDeletesTheFile)
{
    SavedSetsWorld fx;
    fx.touch(QStringLiteral("Gone.kzm"));
    EXPECT_TRUE(fx.sets.remove(QStringLiteral("Gone")));
    EXPECT_FALSE(QFile::exists(fx.where.setFilePath(QStringLiteral("Gone"))));
}

namespace {

// Gives the names as they are spelled on disk, which shows whether a save reused the older file or
// made a second one.
QStringList setFiles(const SavedSetsWorld &fx)
{
    return QDir(fx.program.path())
        .entryList({QStringLiteral("*.kzm"), QStringLiteral("*.KZM")}, QDir::Files,
                   QDir::Name | QDir::IgnoreCase);
}

// The list treats names that differ only in case as one set, so every use of
// a name goes to the one file of any case that is there.
struct SetFileRow
{
    const char *label;
    const char *onDisk; // the set file there before, or nullptr
    const char *saved;  // the name saved under
    // The spelling already on disk is expected to win over the one typed, in the name and in the
    // extension.
    QStringList filesAfter;
};

class OneSetFile : public ::testing::TestWithParam<SetFileRow>
{
};

TEST_P(OneSetFile, SaveLoadAndDeleteUseTheFileOfAnyCase)
{
    const SetFileRow &row = GetParam();
    SavedSetsWorld fx;
    QStringList list;
    if (row.onDisk) {
        // An older set with another map, listed under its own name.
        const QString old = QDir(fx.program.path()).filePath(QLatin1String(row.onDisk));
        // The older set holds base1 and the save below stores q2dm2, so a load that still found
        // the old contents would be noticed.
        WriteProfileValue(old, QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("base1"));
        list = fx.sets.FindSaves();
    }
    const QString saved = QLatin1String(row.saved);
    fx.settings.setText(FieldId::cmbMap, QStringLiteral("q2dm2"));
    fx.sets.save(saved, list);
    EXPECT_TRUE(fx.user.boxes().isEmpty()) << fx.user.titles().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(setFiles(fx), row.filesAfter);
    // After a restart the list holds one name, and loading it, by the listed
    // or the typed spelling, reads what was just saved.
    const QStringList found = fx.sets.FindSaves();
    ASSERT_EQ(found.size(), 1);
    // The list that save kept up to date must equal what a fresh look at the directory finds,
    // including the spelling of the name.
    EXPECT_EQ(list, found);
    // In the row LowerCaseOverListed these are "DeathMatch" and "deathmatch", and both must lead
    // to DeathMatch.kzm.
    for (const QString &name : {found.front(), saved}) {
        // Resetting the map before each load makes sure that q2dm2 is read from the file and not
        // left over from the save or the load before.
        fx.settings.setText(FieldId::cmbMap, QStringLiteral("base1"));
        fx.sets.load(name);
        EXPECT_EQ(fx.settings.text(FieldId::cmbMap), QStringLiteral("q2dm2")) << name.toStdString();
        fx.settings.setText(FieldId::cmbMap, QStringLiteral("base1"));
        fx.sets.loadFromMenu(name);
        EXPECT_EQ(fx.settings.text(FieldId::cmbMap), QStringLiteral("q2dm2")) << name.toStdString();
    }
    // Removal is given the typed spelling, so "DEATHMATCH" has to delete deathmatch.kzm.
    EXPECT_TRUE(fx.sets.remove(saved));
    EXPECT_TRUE(setFiles(fx).isEmpty());
}

// The first row starts with no file, and the second saves under the same spelling. The other three
// save under another case, the last of them over a file whose extension is in capitals.
INSTANTIATE_TEST_SUITE_P(
    Names, OneSetFile,
    ::testing::Values(SetFileRow{"New", nullptr, "DeathMatch", {"DeathMatch.kzm"}},
                      SetFileRow{"SameSpelling", "DeathMatch.kzm", "DeathMatch", {"DeathMatch.kzm"}},
                      SetFileRow{"LowerCaseOverListed", "DeathMatch.kzm", "deathmatch", {"DeathMatch.kzm"}},
                      SetFileRow{"CapitalsOverListed", "deathmatch.kzm", "DEATHMATCH", {"deathmatch.kzm"}},
                      SetFileRow{"ExtensionInCapitals", "DeathMatch.KZM", "deathmatch", {"DeathMatch.KZM"}}),
    [](const ::testing::TestParamInfo<SetFileRow> &info) { return std::string(info.param.label); });

} // namespace
