/*
 * Checks how the launch settings and the game location are written to the profile file and read
 * back. Most tests write through WriteSettings or plant single values with WriteProfileValue, then
 * read into a LaunchSettings object and compare its controls. The maps on offer have to be set
 * before reading, because a stored map is looked up among them and an unknown one raises a warning
 * box. The cases cover the round trip, the order of the lines, defaults, refused values, length
 * limits and the settings path after a read.
 */
#include "launch/LaunchSettings.h"
#include "launch/SettingsStore.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// Holds base1, which reading falls back to, and q2ctf1, which the round trip stores.
QStringList someMaps()
{
    return {QStringLiteral("base1"), QStringLiteral("q2dm1"), QStringLiteral("q2ctf1")};
}

// Gives every stored field a value that differs from its read default.
void setEverythingAwayFromDefaults(LaunchSettings &s)
{
    for (const FieldDef &f : launchFields()) {
        // A field without a key is not stored, so it has nothing to restore.
        if (!f.key)
            continue;
        switch (f.kind) {
        case FieldKind::Check:
            // Flips the read default: "1" gives 0, and anything else gives 1.
            s.setCheck(f.id, f.readDefault == QLatin1String("1") ? 0 : 1);
            break;
        // Choices are set after the loop, where one option per group is picked.
        case FieldKind::Choice:
            break;
        case FieldKind::FixedList:
            // A list field must get a text its list holds, because reading refuses others, as the
            // botskill value 7 shows further down.
            s.setText(f.id, f.id == FieldId::cmbMap ? QStringLiteral("q2ctf1") : QStringLiteral("3"));
            break;
        default:
            // The value is built from the field's own key, so a value read back under another key
            // would show up.
            s.setText(f.id, QStringLiteral("v_") + QString::fromLatin1(f.key));
        }
    }
    s.setText(FieldId::txtExtraCom, QString()); // an empty text must come back empty
    // With no file, optDM and optCamNormal are the ones selected, so these two are away from the
    // defaults.
    s.setChoice(FieldId::optCTF, true);
    s.setChoice(FieldId::optCamFollow, true);
}

struct Fixture
{
    // Must stay the first member: members are initialised in declaration order, and the settings
    // path is built from this directory.
    QTemporaryDir dir;
    SettingsLocation where{dir.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    test::ScriptedUserSeam user;
};

} // namespace

TEST(SettingsStore, WriteThenReadRestoresEveryStoredControl)
{
    Fixture fx;
    LaunchSettings written;
    written.setOffered(FieldId::cmbMap, someMaps());
    setEverythingAwayFromDefaults(written);
    ASSERT_TRUE(WriteSettings(written, fx.location, fx.where));

    LaunchSettings read;
    read.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(read, fx.where, fx.user);
    // Compares the form each control has in the file, which covers checks, choices and texts
    // alike.
    for (FieldId id : fieldReadOrder())
        EXPECT_EQ(read.storedForm(id), written.storedForm(id)) << fieldDef(id).key;
    EXPECT_TRUE(fx.user.boxes().isEmpty());
}

TEST(SettingsStore, WritesThePathThenTheSaveKeysWithBotDebugBeforeShowPaths)
{
    Fixture fx;
    LaunchSettings s;
    ASSERT_TRUE(WriteSettings(s, fx.location, fx.where));
    QFile f(fx.where.profileFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each piece, so the comparisons
    // below also check the CRLF line ends.
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Guards the indexed reads below, the highest of which is 62.
    ASSERT_GE(lines.size(), 65);
    EXPECT_EQ(lines[0], "[Path]\r");
    // Nothing has been stored in this directory, so the location written is the default of the
    // POSIX flavour.
    EXPECT_EQ(lines[1], "pth=/usr/share/games/quake2\r");
    EXPECT_EQ(lines[2], "exec=quake2\r");
    EXPECT_EQ(lines[3], "[Save]\r");
    EXPECT_EQ(lines[4], "vwep=0\r");
    // Index 4 is the first key under [Save], so the added number is a key's position in the write
    // order: botdebug is at 51, on index 55.
    EXPECT_EQ(lines[4 + 51], "botdebug=0\r");
    EXPECT_EQ(lines[4 + 52], "shwpth=0\r");
    // Choices are stored as True or False, while checks are stored as 0 or 1.
    EXPECT_EQ(lines[4 + 56], "dm=False\r");
    EXPECT_EQ(lines[4 + 58], "cammoden=True\r");
}

TEST(SettingsStore, MissingFileGivesEveryDefault)
{
    Fixture fx;
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(s, fx.where, fx.user);
    // An absent map key gives base1 without a box, unlike a stored name that is not on offer.
    EXPECT_EQ(s.text(FieldId::cmbMap), QStringLiteral("base1"));
    EXPECT_EQ(s.text(FieldId::cmbGameDir), QStringLiteral("tarvex"));
    EXPECT_TRUE(s.choice(FieldId::optDM));
    EXPECT_FALSE(s.choice(FieldId::optCTF));
    EXPECT_TRUE(s.choice(FieldId::optCamNormal));
    EXPECT_EQ(s.text(FieldId::cmbMaxCli), QStringLiteral("24"));
    EXPECT_EQ(s.check(FieldId::chkAutoSkill), 0);
    EXPECT_EQ(s.text(FieldId::cmbBotSkill), QStringLiteral("1"));
    EXPECT_TRUE(fx.user.boxes().isEmpty());
}

TEST(SettingsStore, RefusedValuesLeaveTheControlAsItWas)
{
    Fixture fx;
    const QString file = fx.where.profileFilePath();
    // Each of the first four values is unusable for its control: a check outside 0 and 1, a check
    // that is no number, a skill not in the list and a choice that is neither True nor False.
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("vwep"), QStringLiteral("5"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("botchat"), QStringLiteral("yes"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("botskill"), QStringLiteral("7"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("dm"), QStringLiteral("maybe"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("timel"), QStringLiteral("abc"));
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    // A new object has this check at 0, so finding 1 after the read shows that the old value was
    // kept.
    s.setCheck(FieldId::chkVWep, 1);
    s.setText(FieldId::cmbBotSkill, QStringLiteral("2"));
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(s.check(FieldId::chkVWep), 1);
    EXPECT_EQ(s.check(FieldId::chkBotChat), 1);
    EXPECT_EQ(s.text(FieldId::cmbBotSkill), QStringLiteral("2"));
    // The default for a missing key would select this option. A refused value does not fall back
    // to that default, so the option stays off as it was.
    EXPECT_FALSE(s.choice(FieldId::optDM));
    EXPECT_EQ(s.text(FieldId::cmbTimeL), QStringLiteral("abc")); // texts are used as stored
}

TEST(SettingsStore, UnknownStoredMapWarnsOnceAndSelectsBase1)
{
    Fixture fx;
    WriteProfileValue(fx.where.profileFilePath(), QStringLiteral("Save"), QStringLiteral("map"),
                      QStringLiteral("gone"));
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(s, fx.where, fx.user);
    // The checks below index this box, so its absence must end the test here.
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding map on the map drop down list"));
    EXPECT_EQ(fx.user.boxes()[0].text,
              QStringLiteral("KZM cannot locate the previously saved map. All you need to do is choose\r\n"
                             "a new map. The previous map must have been removed from the Map List."));
    EXPECT_EQ(fx.user.boxes()[0].icon, UserSeam::Icon::Warning);
    EXPECT_EQ(s.text(FieldId::cmbMap), QStringLiteral("base1"));
}

TEST(SettingsStore, LongValuesAreCutToTheirReadLimits)
{
    Fixture fx;
    LaunchSettings w;
    // The limits differ by field: 120 characters come back as 99 here, and the 60 digits below
    // come back as 49.
    w.setText(FieldId::txtExtraCom, QString(120, QLatin1Char('x')));
    w.setText(FieldId::cmbFragL, QString(60, QLatin1Char('9')));
    ASSERT_TRUE(WriteSettings(w, fx.location, fx.where));
    LaunchSettings r;
    r.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(r, fx.where, fx.user);
    EXPECT_EQ(r.text(FieldId::txtExtraCom), QString(99, QLatin1Char('x')));
    EXPECT_EQ(r.text(FieldId::cmbFragL), QString(49, QLatin1Char('9')));
}

TEST(SettingsStore, ReadingASetLeavesTheSettingsPathOnTheProfile)
{
    Fixture fx;
    // Points the settings at a set, as loading one does. ReadSettings must put the path back, or
    // later writes would change the set.
    fx.where.pointAt(fx.where.setFilePath(QStringLiteral("DeathMatch")));
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(fx.where.settingsFilePath(), fx.where.profileFilePath());
}
