/*
 * Checks how the launch options are written to the profile and read back, field by field.
 * WriteSettings stores the game location and then each keyed field in its stored form;
 * ReadSettings takes the values back, using a default for a missing key and applying the rules of
 * the field's kind to a value that is there. The two cases differ, since a missing key resets a
 * control while a refused value leaves it as it was. A stored map that is not on offer goes its
 * own way, with a warning and base1, so the tests offer their maps before reading.
 */
#include "launch/LaunchSettings.h"
#include "launch/SettingsStore.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

QStringList someMaps()
{
    return {QStringLiteral("base1"), QStringLiteral("q2dm1"), QStringLiteral("q2ctf1")};
}

// Gives every stored field a value that differs from its read default.
void setEverythingAwayFromDefaults(LaunchSettings &s)
{
    for (const FieldDef &f : launchFields()) {
        // A field without a key is not stored, so a round trip could not bring its value back.
        if (!f.key)
            continue;
        switch (f.kind) {
        case FieldKind::Check:
            s.setCheck(f.id, f.readDefault == QLatin1String("1") ? 0 : 1);
            break;
        // Choices are left to the two setChoice calls at the end, which turn on options that are
        // off by default.
        case FieldKind::Choice:
            break;
        case FieldKind::FixedList:
            // A fixed list takes only values it offers, so the map must be one from someMaps, and
            // 3 is a valid value that is not the default.
            s.setText(f.id, f.id == FieldId::cmbMap ? QStringLiteral("q2ctf1") : QStringLiteral("3"));
            break;
        default:
            // Building the text from the key gives each field its own value, such as "v_timel", so
            // a value read into the wrong field would be noticed.
            s.setText(f.id, QStringLiteral("v_") + QString::fromLatin1(f.key));
        }
    }
    s.setText(FieldId::txtExtraCom, QString()); // an empty text must come back empty
    s.setChoice(FieldId::optCTF, true);
    s.setChoice(FieldId::optCamFollow, true);
}

struct Fixture
{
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
    // The maps have to be offered before the map is set, and again in the second object before it
    // is read, or q2ctf1 would not be accepted.
    written.setOffered(FieldId::cmbMap, someMaps());
    setEverythingAwayFromDefaults(written);
    ASSERT_TRUE(WriteSettings(written, fx.location, fx.where));

    LaunchSettings read;
    read.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(read, fx.where, fx.user);
    // Comparing stored forms lets one loop cover checks, choices and texts alike, with the key
    // naming the field that fails.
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
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The file has two section headings, two path lines and 60 saved keys, which makes 64 lines.
    // Splitting at the last line feed leaves one more, empty piece, hence 65.
    ASSERT_GE(lines.size(), 65);
    // Splitting at the line feed leaves the carriage return of each CR LF at the end of the piece.
    EXPECT_EQ(lines[0], "[Path]\r");
    // Nothing has stored a game location here, so this line and the next hold what the posix
    // flavour supplies.
    EXPECT_EQ(lines[1], "pth=/usr/share/games/quake2\r");
    EXPECT_EQ(lines[2], "exec=quake2\r");
    EXPECT_EQ(lines[3], "[Save]\r");
    EXPECT_EQ(lines[4], "vwep=0\r");
    // The saved keys begin at index 4, so 4 + 51 is the 52nd key. Moving a field in the write
    // order breaks these checks.
    EXPECT_EQ(lines[4 + 51], "botdebug=0\r");
    EXPECT_EQ(lines[4 + 52], "shwpth=0\r");
    // An untouched LaunchSettings has dm off, although reading a file without that key turns it
    // on. The starting values of the object are therefore not the same as the read defaults.
    EXPECT_EQ(lines[4 + 56], "dm=False\r");
    EXPECT_EQ(lines[4 + 58], "cammoden=True\r");
}

TEST(SettingsStore, MissingFileGivesEveryDefault)
{
    Fixture fx;
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(s.text(FieldId::cmbMap), QStringLiteral("base1"));
    EXPECT_EQ(s.text(FieldId::cmbGameDir), QStringLiteral("tarvex"));
    EXPECT_TRUE(s.choice(FieldId::optDM));
    EXPECT_FALSE(s.choice(FieldId::optCTF));
    EXPECT_TRUE(s.choice(FieldId::optCamNormal));
    EXPECT_EQ(s.text(FieldId::cmbMaxCli), QStringLiteral("24"));
    EXPECT_EQ(s.check(FieldId::chkAutoSkill), 0);
    EXPECT_EQ(s.text(FieldId::cmbBotSkill), QStringLiteral("1"));
    // A profile that does not exist yet is an ordinary case and must not bring up a message.
    EXPECT_TRUE(fx.user.boxes().isEmpty());
}

TEST(SettingsStore, RefusedValuesLeaveTheControlAsItWas)
{
    Fixture fx;
    const QString file = fx.where.profileFilePath();
    // A check takes 0 to 2, so 5 is out of range, "yes" is not a number, 7 is not an offered skill
    // and "maybe" is neither on nor off.
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("vwep"), QStringLiteral("5"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("botchat"), QStringLiteral("yes"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("botskill"), QStringLiteral("7"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("dm"), QStringLiteral("maybe"));
    WriteProfileValue(file, QStringLiteral("Save"), QStringLiteral("timel"), QStringLiteral("abc"));
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    // Both controls are moved off their read defaults of 0 and 1, so a refused value that wrongly
    // gave the default would be seen.
    s.setCheck(FieldId::chkVWep, 1);
    s.setText(FieldId::cmbBotSkill, QStringLiteral("2"));
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(s.check(FieldId::chkVWep), 1);
    // This control was not set above, so the 1 is simply what a new object holds.
    EXPECT_EQ(s.check(FieldId::chkBotChat), 1);
    EXPECT_EQ(s.text(FieldId::cmbBotSkill), QStringLiteral("2"));
    // Had the key been missing, the default would have turned this on. It stays off because a
    // refused value does not count as a missing one.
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
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding map on the map drop down list"));
    EXPECT_EQ(fx.user.boxes()[0].text,
              QStringLiteral("KZM cannot locate the previously saved map. All you need to do is choose\r\n"
                             "a new map. The previous map must have been removed from the Map List."));
    // The user is warned only once and the read still completes, with a map that is on offer.
    EXPECT_EQ(fx.user.boxes()[0].icon, UserSeam::Icon::Warning);
    EXPECT_EQ(s.text(FieldId::cmbMap), QStringLiteral("base1"));
}

TEST(SettingsStore, LongValuesAreCutToTheirReadLimits)
{
    Fixture fx;
    LaunchSettings w;
    w.setText(FieldId::txtExtraCom, QString(120, QLatin1Char('x')));
    w.setText(FieldId::cmbFragL, QString(60, QLatin1Char('9')));
    ASSERT_TRUE(WriteSettings(w, fx.location, fx.where));
    LaunchSettings r;
    r.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(r, fx.where, fx.user);
    // Of 120 characters 99 come back, and of 60 only 49: the extra command line has a longer limit
    // than the fragment limit box.
    EXPECT_EQ(r.text(FieldId::txtExtraCom), QString(99, QLatin1Char('x')));
    EXPECT_EQ(r.text(FieldId::cmbFragL), QString(49, QLatin1Char('9')));
}

TEST(SettingsStore, ReadingASetLeavesTheSettingsPathOnTheProfile)
{
    Fixture fx;
    // The set's file does not exist, which shows that the path returns to the profile even when
    // there was nothing to read.
    fx.where.pointAt(fx.where.setFilePath(QStringLiteral("DeathMatch")));
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(fx.where.settingsFilePath(), fx.where.profileFilePath());
}

namespace {

// One stored value read back: what the control holds then.
struct StoredValueRow
{
    const char *name;
    const char *key;
    const char *stored;   // the value in kzm.ini
    FieldId field;
    // It differs from the value after the read unless the row shows a refusal, where both are the
    // same.
    QString before;       // the field's stored form before the read
    QString after;        // and after it
};

// GoogleTest finds this function through the type's namespace and prints the row's name with a
// failure, instead of the raw bytes of the struct.
void PrintTo(const StoredValueRow &row, std::ostream *os)
{
    *os << row.name;
}

class StoredValueRead : public ::testing::TestWithParam<StoredValueRow>
{
};

// Turns a stored form back into a call to the setter for the field's kind, so a row can give its
// starting value as text. For a choice, any text but "True" means off.
void setStoredForm(LaunchSettings &s, FieldId id, const QString &form)
{
    switch (fieldDef(id).kind) {
    case FieldKind::Check:
        s.setCheck(id, form.toInt());
        break;
    case FieldKind::Choice:
        s.setChoice(id, form == QLatin1String("True"));
        break;
    default:
        s.setText(id, form);
    }
}

} // namespace

TEST_P(StoredValueRead, GivesTheControlWhatTheReadRulesSay)
{
    const StoredValueRow &row = GetParam();
    Fixture fx;
    WriteProfileValue(fx.where.profileFilePath(), QStringLiteral("Save"), QString::fromLatin1(row.key),
                      QString::fromLatin1(row.stored));
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    setStoredForm(s, row.field, row.before);
    // Confirms that the starting value was accepted. Otherwise a row about a refused value might
    // compare against something the control never held.
    ASSERT_EQ(s.storedForm(row.field), row.before);
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(s.storedForm(row.field), row.after);
}

// A half goes to the even neighbour, so 0.5 gives 0 while 0.6 gives 1. An empty text is refused by
// a fixed list but taken by an editable one. A map spelled in another case is not left at the old
// q2ctf1 but replaced by base1, as an unknown map is.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredValueRead,
    ::testing::Values(
        StoredValueRow{"ACheckStoredAsTwoIsTwo", "vwep", "2", FieldId::chkVWep, "0", "2"},
        StoredValueRow{"ACheckStoredAsThreeIsRefused", "vwep", "3", FieldId::chkVWep, "1", "1"},
        StoredValueRow{"AFractionIsRounded", "vwep", "0.6", FieldId::chkVWep, "0", "1"},
        StoredValueRow{"AHalfRoundsToEven", "vwep", "0.5", FieldId::chkVWep, "1", "0"},
        StoredValueRow{"OnOffInAnyCase", "dm", "true", FieldId::optDM, "False", "True"},
        StoredValueRow{"OnOffAsMinusOne", "dm", "-1", FieldId::optDM, "False", "True"},
        StoredValueRow{"OnOffAsZero", "ctf", "0", FieldId::optCTF, "True", "False"},
        StoredValueRow{"AnEmptyFixedListValueIsRefused", "botskill", "", FieldId::cmbBotSkill, "3", "3"},
        StoredValueRow{"AnEditableListTakesAnyText", "maxcli", "", FieldId::cmbMaxCli, "8", ""},
        StoredValueRow{"AMapInAnotherCaseIsNotTheMapOffered", "map", "Q2DM1", FieldId::cmbMap, "q2ctf1", "base1"},
        StoredValueRow{"AMapAsOffered", "map", "q2dm1", FieldId::cmbMap, "base1", "q2dm1"}),
    [](const ::testing::TestParamInfo<StoredValueRow> &info) { return std::string(info.param.name); });

// An empty "botskill=" in a set, read as a set is read: the skill stays.
TEST(SettingsStore, AnEmptyBotSkillInASetLeavesTheSkill)
{
    Fixture fx;
    const QString set = fx.where.setFilePath(QStringLiteral("Evening"));
    // The key is present with an empty value. If it were missing, the skill would become its
    // default of 1 and not stay at 2.
    WriteProfileValue(set, QStringLiteral("Save"), QStringLiteral("botskill"), QString());
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    s.setText(FieldId::cmbBotSkill, QStringLiteral("2"));
    fx.where.pointAt(set);
    ReadSettings(s, fx.where, fx.user);
    EXPECT_EQ(s.text(FieldId::cmbBotSkill), QStringLiteral("2"));
}

// Every key missing: each control takes its key's default, whatever it held.
TEST(SettingsStore, EveryMissingKeyGivesItsDefault)
{
    // The defaults are written out here and not taken from the field table, so a change of a
    // default in that table makes the test fail.
    const QHash<QString, QString> defaults{
        {"vwep", "0"}, {"showcom", "0"}, {"close", "1"}, {"allowclient", "0"}, {"alcheat", "0"},
        {"calcnodes", "0"}, {"botchat", "1"}, {"showconnect", "1"}, {"autoskill", "0"}, {"teamplay", "1"},
        {"dedserv", "0"}, {"advgrap", "0"}, {"playerid", "0"}, {"randmaps", "0"}, {"consolelog", "0"},
        {"addbatch", "0"}, {"editcom", "0"}, {"honly", "0"}, {"70", "0"}, {"71", "0"}, {"72", "0"}, {"1", "0"},
        {"2", "0"}, {"4", "0"}, {"6", "0"}, {"8", "0"}, {"16", "0"}, {"32", "0"}, {"64", "0"}, {"128", "0"},
        {"256", "0"}, {"512", "0"}, {"1024", "0"}, {"2048", "0"}, {"4096", "0"}, {"8192", "0"}, {"16384", "0"},
        {"map", "base1"}, {"gamedir", "tarvex"}, {"timel", "0"}, {"fragl", "0"}, {"captl", "0"},
        {"setbotfrecli", "1"}, {"botnum", ""}, {"botskill", "1"}, {"ctfnum", ""}, {"steams", ""}, {"maxcli", "24"},
        {"ppt", ""}, {"cfg", ""}, {"camon", "0"}, {"shwpth", "0"}, {"botdebug", "0"}, {"botopt", ""}, {"lag", ""},
        {"xtracom", ""}, {"dm", "True"}, {"ctf", "False"}, {"cammoden", "True"}, {"cammodef", "False"}};
    Fixture fx;
    LaunchSettings s;
    s.setOffered(FieldId::cmbMap, someMaps());
    // Away from every default first, so each one read shows.
    for (FieldId id : fieldReadOrder()) {
        const FieldDef &f = fieldDef(id);
        // No check has 2 as its default, so a check that the read passed over would still show 2.
        if (f.kind == FieldKind::Check)
            s.setCheck(id, 2);
        else if (f.kind == FieldKind::FixedList)
            s.setText(id, id == FieldId::cmbMap ? QStringLiteral("q2ctf1") : QStringLiteral("3"));
        else if (f.kind != FieldKind::Choice)
            s.setText(id, QStringLiteral("away"));
    }
    s.setChoice(FieldId::optCTF, true);
    s.setChoice(FieldId::optCamFollow, true);
    ReadSettings(s, fx.where, fx.user);
    int keys = 0;
    for (FieldId id : fieldReadOrder()) {
        const QString key = QString::fromLatin1(fieldDef(id).key);
        ASSERT_TRUE(defaults.contains(key)) << key.toStdString();
        EXPECT_EQ(s.storedForm(id), defaults.value(key)) << key.toStdString();
        ++keys;
    }
    // Each key read was found in the table, so equal counts also mean that the table has no entry
    // left that is not read.
    EXPECT_EQ(keys, defaults.size());
}

// The lists the window offers, item by item.
TEST(LaunchFieldsOffered, TheListsOfferTheirValuesInOrder)
{
    // Nothing is offered by the test here, so these lists are the ones a new object brings with
    // it, unlike the maps that other tests have to add.
    const LaunchSettings s;
    const auto numbers = [](std::initializer_list<int> values) {
        QStringList out;
        for (int v : values)
            out << QString::number(v);
        return out;
    };
    EXPECT_EQ(s.offered(FieldId::cmbSetBotFreCli), numbers({0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(s.offered(FieldId::cmbMaxCli), numbers({0, 2, 4, 6, 8, 10, 12, 16, 24, 32, 64}));
    EXPECT_EQ(s.offered(FieldId::cmbPPT), numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // The steps are uneven: by one up to 8, by two up to 20, then 25 and 30. The comparison also
    // fails if values change places.
    EXPECT_EQ(s.offered(FieldId::cmbCtfNum), numbers({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 18, 20, 25, 30}));
    EXPECT_EQ(s.offered(FieldId::cmbFragL), numbers({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}
