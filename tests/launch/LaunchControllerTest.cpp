/*
 * Checks how the launch rules react when a field changes: which fields are parked in the profile
 * and restored, which labels and warnings appear, and what text is composed. A test builds its own
 * LaunchWorld, changes fields through its settings, and then reads the outcome from the
 * controller, the view state, the recorded user boxes or the bytes of the profile. Switching
 * between deathmatch and CTF moves values through that profile, so the order of calls matters: a
 * value set before a switch may be parked and replaced by it. The last test compares held
 * composition with composing after every change.
 */
#include "LaunchWorld.h"

#include "launch/SettingsStore.h"
#include "profile/ProfileFile.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace kzm;
using kzm::test::LaunchWorld;
using Item = LaunchViewState::Item;
using Box = kzm::test::ScriptedUserSeam::Box;

namespace {

// The boxes are compared with these strings character for character, so a change of wording in the
// program has to be made here too.
const QString kCameraTitle = QStringLiteral("Camera Mode Warning");
const QString kCameraText = QStringLiteral("The camera will not operate correctly with a Frag Limit set.");
const QString kCaptureTitle = QStringLiteral("Capture Limit Warning");
const QString kCaptureText = QStringLiteral(
    "Frag Limit has to be set in order for the Capture Limit to work. The Frag Limit will be set to 100.");

// Reads from whichever file settingsFilePath() names at the time of the call, so it follows
// pointAt(). A key that is absent gives "<missing>", which keeps it apart from a key stored with
// an empty value.
QString stored(const LaunchWorld &w, const char *key)
{
    return ReadProfileValue(w.where.settingsFilePath(), QStringLiteral("Save"), QString::fromLatin1(key),
                            QStringLiteral("<missing>"), 49);
}

void writeStored(const LaunchWorld &w, const char *key, const char *value)
{
    // A failed ASSERT in a helper returns from the helper alone. The calling test is marked as
    // failed but carries on with its next statement.
    ASSERT_TRUE(WriteProfileValue(w.where.settingsFilePath(), QStringLiteral("Save"),
                                  QString::fromLatin1(key), QString::fromLatin1(value)));
}

// ---- flags ----

struct FlagCase
{
    // Applied in list order, and a field may occur twice; the later state wins, as in the case
    // that sets dmflags_8 to 1 and then to 0.
    std::vector<std::pair<FieldId, int>> boxes;
    int total;
};

void PrintTo(const FlagCase &c, std::ostream *os)
{
    *os << c.boxes.size() << " boxes, total " << c.total;
}

class DmFlagsWord : public ::testing::TestWithParam<FlagCase>
{
};

TEST_P(DmFlagsWord, SumsTheBitValuesOfTheSetBoxes)
{
    LaunchWorld w;
    // The game type comes first because a switch to deathmatch parks and clears dmflags_70, 71 and
    // 72. Chosen after the boxes, it would wipe the bits that some cases expect.
    w.settings.setChoice(FieldId::optDM, true);
    for (auto [id, state] : GetParam().boxes)
        w.settings.setCheck(id, state);
    // The word is checked as a number and as a whole line of the config text. The line breaks on
    // both sides stop a total such as 32 from matching the start of 32768.
    EXPECT_EQ(w.controller.dmFlagsTotal(), GetParam().total);
    EXPECT_TRUE(
        w.controller.configLine().contains(QStringLiteral("\r\nset dmflags %1\r\n").arg(GetParam().total)));
}

// Sets each field that dmflagFields() lists. The expected 983039 is 1048575 - 65536, that is bits
// 0 to 19 without bit 16, so a flag field added to that list changes the total in the last case
// below.
std::vector<std::pair<FieldId, int>> allBoxes()
{
    std::vector<std::pair<FieldId, int>> all;
    for (FieldId id : dmflagFields())
        all.emplace_back(id, 1);
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Flags, DmFlagsWord,
    ::testing::Values(
        FlagCase{{}, 0}, FlagCase{{{FieldId::dmflags_6, 1}}, 32768},
        FlagCase{{{FieldId::dmflags_1, 1}, {FieldId::dmflags_4, 1}, {FieldId::dmflags_71, 1}}, 262149},
        FlagCase{{{FieldId::dmflags_70, 1}, {FieldId::dmflags_72, 1}}, 131072 + 524288},
        // a greyed box counts nothing
        FlagCase{{{FieldId::dmflags_2, 2}, {FieldId::dmflags_16384, 1}}, 16384},
        // setting and clearing again
        FlagCase{{{FieldId::dmflags_8, 1}, {FieldId::dmflags_8, 0}, {FieldId::dmflags_32, 1}}, 32},
        FlagCase{allBoxes(), 983039}));

// ---- CaptureSet ----

TEST(GameTypeRules, SwitchingToCtfAndBackRestoresTeamplayAndPlayersPerTeam)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optDM, true);
    // Set after the switch to deathmatch, since that switch restores both fields from the profile
    // and would overwrite values entered earlier.
    w.settings.setText(FieldId::cmbPPT, QStringLiteral("4"));
    w.settings.setCheck(FieldId::chkTeamPlay, 0);

    w.settings.setChoice(FieldId::optCTF, true);
    // Entering CTF parks the two values, empties the players per team and forces teamplay to 1.
    // The values seen after the switch back can therefore only have come from the profile.
    EXPECT_EQ(w.settings.text(FieldId::cmbPPT), QString());
    EXPECT_EQ(w.settings.check(FieldId::chkTeamPlay), 1);
    EXPECT_FALSE(w.visible(Item::TeamPlayFrame));
    EXPECT_FALSE(w.visible(Item::TeamplayOnLabel));
    // Teamplay is held on but hidden, and nothing of it is emitted for CTF.
    for (const QString &text : {w.controller.comLine(), w.controller.configLine()}) {
        EXPECT_FALSE(text.contains(QStringLiteral("teamplay")));
        EXPECT_FALSE(text.contains(QStringLiteral("players_per_team")));
        EXPECT_FALSE(text.contains(QStringLiteral("cmd teams")));
    }

    w.settings.setChoice(FieldId::optDM, true);
    EXPECT_EQ(w.settings.text(FieldId::cmbPPT), QStringLiteral("4"));
    EXPECT_EQ(w.settings.check(FieldId::chkTeamPlay), 0);
    EXPECT_TRUE(w.visible(Item::TeamPlayFrame));
    EXPECT_FALSE(w.visible(Item::TeamplayOnLabel));
    // The spaces at both ends are part of the match: they make sure that the value is exactly 4
    // and not the beginning of a longer number.
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set teamplay 0 +set players_per_team 4 ")));
}

struct CtfOption
{
    FieldId id;
    QString value; // a check state in decimal, or a text
};

// These are the nine fields that a switch to deathmatch parks and clears. Each value differs from
// both the cleared state and the "0" of a fresh profile, so a field that was not restored can't
// pass by chance.
const std::vector<CtfOption> kCtfOptions = {
    {FieldId::chkAdvGrap, QStringLiteral("1")},   {FieldId::chkPlayerid, QStringLiteral("1")},
    {FieldId::chkHumanOnly, QStringLiteral("1")}, {FieldId::cmbSpecialTeams, QStringLiteral("3")},
    {FieldId::dmflags_70, QStringLiteral("1")},   {FieldId::dmflags_71, QStringLiteral("1")},
    {FieldId::dmflags_72, QStringLiteral("1")},   {FieldId::cmbCaptureL, QStringLiteral("20")},
    {FieldId::cmbCtfNum, QStringLiteral("6")},
};

QString valueOf(const LaunchSettings &s, FieldId id)
{
    // Gives checks and texts alike as a string, so one comparison serves both kinds: a set check
    // reads "1", a cleared one "0", and a cleared text is empty.
    return s.storedForm(id);
}

void setValue(LaunchSettings &s, const CtfOption &o)
{
    // The kind of the field decides how the string is applied. A check takes the number, so "1"
    // becomes state 1, while a text field takes the string unchanged.
    if (fieldDef(o.id).kind == FieldKind::Check)
        s.setCheck(o.id, o.value.toInt());
    else
        s.setText(o.id, o.value);
}

TEST(GameTypeRules, SwitchingToDeathmatchAndBackRestoresTheCtfOptions)
{
    LaunchWorld w;
    // CTF has to be chosen before the options are filled in, because the switch itself loads them
    // from the profile and sets zeros when it is fresh.
    w.settings.setChoice(FieldId::optCTF, true);
    for (const CtfOption &o : kCtfOptions)
        setValue(w.settings, o);
    // With a frag limit present, a capture limit gives no ground for a warning, which the empty
    // box list at the end relies on.
    w.settings.setText(FieldId::cmbFragL, QStringLiteral("10"));
    EXPECT_EQ(w.controller.dmFlagsTotal(), 131072 + 262144 + 524288);

    w.settings.setChoice(FieldId::optDM, true);
    for (const CtfOption &o : kCtfOptions) {
        const bool check = fieldDef(o.id).kind == FieldKind::Check;
        // Cleared means different things by kind: a check goes to 0, but a text becomes empty, not
        // "0".
        EXPECT_EQ(valueOf(w.settings, o.id), check ? QStringLiteral("0") : QString()) << fieldDef(o.id).name;
    }
    EXPECT_EQ(w.controller.dmFlagsTotal(), 0);
    EXPECT_FALSE(w.visible(Item::CTFOptionsFrame));
    EXPECT_FALSE(w.visible(Item::CaptureLimitFrame));
    EXPECT_TRUE(w.visible(Item::TeamPlayFrame));
    EXPECT_TRUE(w.visible(Item::ComLine));
    // Teamplay comes back from a fresh profile as on, and its notice shows.
    EXPECT_EQ(w.settings.check(FieldId::chkTeamPlay), 1);
    EXPECT_TRUE(w.visible(Item::TeamplayOnLabel));

    w.settings.setChoice(FieldId::optCTF, true);
    for (const CtfOption &o : kCtfOptions)
        EXPECT_EQ(valueOf(w.settings, o.id), o.value) << fieldDef(o.id).name;
    EXPECT_EQ(w.controller.dmFlagsTotal(), 131072 + 262144 + 524288);
    EXPECT_TRUE(w.visible(Item::CTFOptionsFrame));
    EXPECT_TRUE(w.visible(Item::CaptureLimitFrame));
    EXPECT_FALSE(w.visible(Item::TeamPlayFrame));
    // One long substring pins the order of the settings and that nothing stands between them. The
    // flag word 917504 is 131072 + 262144 + 524288, the sum of the three CTF flag boxes.
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(
        " +set capturelimit 20 +set ctf_auto_teams 6 +set ctf_special_teams 3 +set bot_tarzan 1 "
        "+set ctf_humanonly_teams 1 +set dmflags 917504 ")));
    EXPECT_TRUE(w.user.boxes().isEmpty());
}

TEST(GameTypeRules, FirstSwitchToCtfOnAFreshProfileSetsZerosAndEmitsNoneOfThem)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optCTF, true);

    // With no key in the profile the texts come back as "0". A key that is present but empty
    // restores an empty text instead, as the test of the parking order relies on.
    for (FieldId id : {FieldId::cmbCaptureL, FieldId::cmbCtfNum, FieldId::cmbSpecialTeams})
        EXPECT_EQ(w.settings.text(id), QStringLiteral("0")) << fieldDef(id).name;
    for (FieldId id : {FieldId::chkAdvGrap, FieldId::chkPlayerid, FieldId::chkHumanOnly, FieldId::dmflags_70,
                       FieldId::dmflags_71, FieldId::dmflags_72})
        EXPECT_EQ(w.settings.check(id), 0) << fieldDef(id).name;
    for (const char *item :
         {"capturelimit", "ctf_auto_teams", "ctf_special_teams", "ctf_humanonly_teams", "cmd id"}) {
        EXPECT_FALSE(w.controller.comLine().contains(QString::fromLatin1(item))) << item;
        EXPECT_FALSE(w.controller.configLine().contains(QString::fromLatin1(item))) << item;
    }
    // These two settings are written even at zero, unlike the ones in the loop above, which are
    // left out.
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set bot_tarzan 0 +set dmflags 0 ")));
    EXPECT_TRUE(w.controller.configLine().contains(QStringLiteral("\r\nset ctf 1\r\n")));
}

TEST(GameTypeRules, ParksInTheExactOrderOfTheRules)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optDM, true);
    // Even the first switch to deathmatch parks the CTF fields, although CTF was never chosen.
    // Checks are written as 0 and texts as empty values, so from now on the keys exist and the
    // fresh profile defaults no longer apply.
    const QByteArray afterDm = "[Save]\r\nadvgrap=0\r\nplayerid=0\r\n70=0\r\n71=0\r\n72=0\r\n"
                               "captl=\r\nctfnum=\r\nsteams=\r\nhonly=0\r\n";
    EXPECT_EQ(w.profileBytes(), afterDm);

    w.settings.setText(FieldId::cmbPPT, QStringLiteral("4"));
    w.settings.setCheck(FieldId::chkTeamPlay, 0);
    w.settings.setChoice(FieldId::optCTF, true);
    // Entering CTF adds its two keys behind the existing ones and leaves the nine CTF keys as they
    // were, since that direction reads them.
    EXPECT_EQ(w.profileBytes(), afterDm + "teamplay=0\r\nppt=4\r\n");

    w.settings.setCheck(FieldId::chkAdvGrap, 1);
    // A greyed box keeps its state when parked: it is written as 2, not reduced to 0 or 1.
    w.settings.setCheck(FieldId::dmflags_71, 2);
    w.settings.setText(FieldId::cmbCaptureL, QStringLiteral("30"));
    // ctfnum was parked empty by the first switch, so it came back empty.
    w.settings.setText(FieldId::cmbSpecialTeams, QStringLiteral("abc"));
    w.settings.setChoice(FieldId::optDM, true);
    // Parking again replaces the values in place, so the keys keep their positions, and the
    // teamplay and ppt lines stay as the earlier switch wrote them. Texts are stored without a
    // check, hence steams=abc.
    EXPECT_EQ(w.profileBytes(), "[Save]\r\nadvgrap=1\r\nplayerid=0\r\n70=0\r\n71=2\r\n72=0\r\n"
                                "captl=30\r\nctfnum=\r\nsteams=abc\r\nhonly=0\r\nteamplay=0\r\nppt=4\r\n");
}

// A parked value is read back up to the read limit of 49 characters: one of
// exactly 49 comes back whole, one longer is cut there.
TEST(GameTypeRules, AParkedValueOfFortyNineCharactersComesBackWhole)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optCTF, true);
    const QString fortyNine(49, QLatin1Char('7'));
    w.settings.setText(FieldId::cmbCaptureL, fortyNine);
    // Fifty characters whose last one differs from the rest. If the cut fell one place too late,
    // the 8 would show up in the restored text.
    w.settings.setText(FieldId::cmbSpecialTeams, fortyNine + QLatin1Char('8'));
    w.settings.setChoice(FieldId::optDM, true);
    // The field must be empty here, or the comparison after the next switch could pass on a value
    // that never left the field.
    EXPECT_EQ(w.settings.text(FieldId::cmbCaptureL), QString());
    w.settings.setChoice(FieldId::optCTF, true);
    EXPECT_EQ(w.settings.text(FieldId::cmbCaptureL), fortyNine);
    EXPECT_EQ(w.settings.text(FieldId::cmbSpecialTeams), fortyNine);
}

TEST(GameTypeRules, ParksInTheFileThatSettingsFilePathNames)
{
    LaunchWorld w;
    const QString set = w.where.setFilePath(QStringLiteral("duel"));
    // The path has to be redirected before the switch, because the switch is what writes the
    // parked values.
    w.where.pointAt(set);
    w.settings.setChoice(FieldId::optDM, true);
    EXPECT_TRUE(QFile::exists(set));
    // Parking into a set file must not create the default profile as a side effect.
    EXPECT_FALSE(QFile::exists(w.where.profileFilePath()));
    EXPECT_EQ(stored(w, "honly"), QStringLiteral("0"));
}

struct StoredCheckCase
{
    // A null pointer leaves the whole key out, while "" writes the key with nothing after the
    // equals sign. Both are expected to give the default.
    const char *stored; // nullptr: the key is missing
    int expected;
};

void PrintTo(const StoredCheckCase &c, std::ostream *os)
{
    *os << "stored " << (c.stored ? c.stored : "(missing)") << " -> " << c.expected;
}

class StoredTeamplay : public ::testing::TestWithParam<StoredCheckCase>
{
};

// A stored value that no box can take gives the key's default.
TEST_P(StoredTeamplay, RestoresTeamplayFromTheProfile)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optCTF, true); // parks "teamplay" and "ppt"
    {
        // Replaces the whole file, dropping what the switch has just parked. The inner block
        // matters: the QFile closes, and so flushes, at its end, before the switch back reads the
        // profile.
        QFile f(w.where.settingsFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().stored ? QByteArray("[Save]\r\nteamplay=") + GetParam().stored + "\r\n"
                                  : QByteArray("[Save]\r\n"));
    }
    w.settings.setChoice(FieldId::optDM, true);
    EXPECT_EQ(w.settings.check(FieldId::chkTeamPlay), GetParam().expected);
    // The notice shows for state 1 alone. A stored 2 is restored as a greyed box and leaves the
    // notice hidden.
    EXPECT_EQ(w.visible(Item::TeamplayOnLabel), GetParam().expected == 1);
}

// States 0, 1 and 2 are taken as they are. "abc" and "1.5" are no whole numbers and 7 is no check
// state, so they fall back to 1, as do the empty and the missing value.
INSTANTIATE_TEST_SUITE_P(Values, StoredTeamplay,
                         ::testing::Values(StoredCheckCase{nullptr, 1}, StoredCheckCase{"0", 0},
                                           StoredCheckCase{"1", 1}, StoredCheckCase{"2", 2},
                                           StoredCheckCase{"", 1}, StoredCheckCase{"abc", 1},
                                           StoredCheckCase{"1.5", 1}, StoredCheckCase{"7", 1}));

TEST(GameTypeRules, UnreadableStoredCtfChecksComeBackClear)
{
    LaunchWorld w;
    // The values are written before the switch that reads them. The default for these checks is 0,
    // where teamplay falls back to 1, so "x" and the empty value give a clear box.
    writeStored(w, "honly", "x");
    writeStored(w, "70", "");
    writeStored(w, "advgrap", "1");
    writeStored(w, "captl", "abc");
    w.settings.setChoice(FieldId::optCTF, true);
    EXPECT_EQ(w.settings.check(FieldId::chkHumanOnly), 0);
    EXPECT_EQ(w.settings.check(FieldId::dmflags_70), 0);
    EXPECT_EQ(w.settings.check(FieldId::chkAdvGrap), 1);
    EXPECT_EQ(w.settings.text(FieldId::cmbCaptureL), QStringLiteral("abc")); // lists take the text as stored
}

TEST(GameTypeRules, NeitherGameTypeOnlyTogglesTheCommandLine)
{
    LaunchWorld w;
    QSignalSpy items(&w.view, &LaunchViewState::itemChanged);
    // Called directly because no game type is chosen, so no switch would trigger it. The command
    // line item is hidden and shown again, and the empty profile afterwards proves that nothing
    // was parked.
    w.controller.captureSet();
    ASSERT_EQ(items.count(), 2);
    // The spy keeps the arguments of each signal in order: the item first, then its new
    // visibility.
    EXPECT_EQ(items[0][0].value<Item>(), Item::ComLine);
    EXPECT_FALSE(items[0][1].toBool());
    EXPECT_EQ(items[1][0].value<Item>(), Item::ComLine);
    EXPECT_TRUE(items[1][1].toBool());
    EXPECT_TRUE(w.profileBytes().isEmpty());
}

// ---- labels and interlocks ----

TEST(GameTypeRules, TeamplayNoticeFollowsTheBoxInDeathmatch)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optDM, true); // fresh profile: teamplay on
    EXPECT_TRUE(w.visible(Item::TeamplayOnLabel));
    w.settings.setCheck(FieldId::chkTeamPlay, 0);
    EXPECT_FALSE(w.visible(Item::TeamplayOnLabel));
    w.settings.setCheck(FieldId::chkTeamPlay, 2);
    EXPECT_FALSE(w.visible(Item::TeamplayOnLabel));
    w.settings.setCheck(FieldId::chkTeamPlay, 1);
    EXPECT_TRUE(w.visible(Item::TeamplayOnLabel));
    // With teamplay on, "cmd teams" follows the map line, whose name is empty here because no map
    // was set.
    EXPECT_TRUE(w.controller.configLine().endsWith(QStringLiteral("map \r\ncmd teams\r\n")));
    w.settings.setChoice(FieldId::optCTF, true);
    EXPECT_FALSE(w.visible(Item::TeamplayOnLabel));
}

TEST(GameTypeRules, AutoSkillNoticeFollowsTheBox)
{
    LaunchWorld w;
    w.settings.setCheck(FieldId::chkAutoSkill, 0);
    EXPECT_FALSE(w.visible(Item::AutonLabel));
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set bot_auto_skill 0 ")));
    w.settings.setCheck(FieldId::chkAutoSkill, 1);
    EXPECT_TRUE(w.visible(Item::AutonLabel));
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set bot_auto_skill 1 ")));
}

TEST(GameTypeRules, SkillNameFollowsTheBotSkill)
{
    LaunchWorld w;
    // An empty skill has a single space as its name, not an empty string, and leaves the skill
    // setting out of the command line.
    const std::pair<const char *, const char *> cases[] = {
        {"0", "Beginner"}, {"1", "Easy"}, {"2", "Medium"}, {"3", "Advanced"}, {"", " "}};
    for (auto [skill, name] : cases) {
        w.settings.pickText(FieldId::cmbBotSkill, QString::fromLatin1(skill));
        EXPECT_EQ(w.view.skillLevel(), QString::fromLatin1(name)) << skill;
        // Looks at the first character, not at the number: for "0" it is the digit character,
        // which is not null, so the setting is expected. Only the empty string gives false.
        EXPECT_EQ(w.controller.comLine().contains(QStringLiteral(" +set skill ")), *skill != 0) << skill;
    }
    // The name is found by exact text, without trimming, so " 1" has no name although "1" has.
    for (const char *outside : {"4", "10", "-1", "a", " 1"})
        EXPECT_EQ(LaunchController::skillLevelName(QString::fromLatin1(outside)), QStringLiteral(" "))
            << outside;
}

struct CameraCase
{
    // Kept as text because the rule compares text: "0" and an empty limit count as unset, but "00"
    // counts as set and warns.
    const char *fragLimit;
    bool warns;
};

void PrintTo(const CameraCase &c, std::ostream *os)
{
    *os << "frag limit " << (c.fragLimit ? c.fragLimit : "(none)") << (c.warns ? ", warns" : ", no warning");
}

class CameraWarning : public ::testing::TestWithParam<CameraCase>
{
};

TEST_P(CameraWarning, WarnsOnlyWithAFragLimitSet)
{
    LaunchWorld w;
    // The limit must be in place before the camera box is set, since setting the box is what
    // raises the warning.
    w.settings.setText(FieldId::cmbFragL, QString::fromLatin1(GetParam().fragLimit));
    w.settings.setCheck(FieldId::chkCamMode, 1);

    ASSERT_EQ(w.user.boxes().size(), GetParam().warns ? 1 : 0);
    if (GetParam().warns) {
        const Box &box = w.user.boxes().front();
        EXPECT_EQ(box.kind, test::ScriptedUserSeam::Kind::Message);
        EXPECT_EQ(box.title, kCameraTitle);
        EXPECT_EQ(box.text, kCameraText);
        EXPECT_EQ(box.icon, UserSeam::Icon::Information);
    }
    EXPECT_EQ(w.settings.text(FieldId::cmbFragL),
              QString::fromLatin1(GetParam().fragLimit)); // nothing changed
    EXPECT_TRUE(w.visible(Item::CamOnLabel));
    EXPECT_TRUE(w.visible(Item::CamOptions));
    EXPECT_TRUE(w.controller.configLine().endsWith(QStringLiteral("cmd cam on\r\ncmd cam normal\r\n")));

    w.settings.setCheck(FieldId::chkCamMode, 0);
    // Clearing the box raises no further warning, so the count stays where the first step left it.
    EXPECT_EQ(w.user.boxes().size(), GetParam().warns ? 1 : 0);
    EXPECT_FALSE(w.visible(Item::CamOnLabel));
    EXPECT_FALSE(w.visible(Item::CamOptions));
    EXPECT_FALSE(w.controller.configLine().contains(QStringLiteral("cam")));
}

INSTANTIATE_TEST_SUITE_P(FragLimits, CameraWarning,
                         ::testing::Values(CameraCase{"30", true}, CameraCase{"", false},
                                           CameraCase{"0", false}, CameraCase{"00", true}));

TEST(GameTypeRules, PickingACaptureLimitWithoutFragLimitWarnsAndSetsOneHundred)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optCTF, true);
    w.settings.setText(FieldId::cmbFragL, QString());
    // The field already holds "0" from the switch on a fresh profile, so this pick changes no
    // text. The warning comes from the act of picking, whatever the value.
    w.settings.pickText(FieldId::cmbCaptureL, QStringLiteral("0"));

    ASSERT_EQ(w.user.boxes().size(), 1);
    EXPECT_EQ(w.user.boxes().front().title, kCaptureTitle);
    EXPECT_EQ(w.user.boxes().front().text, kCaptureText);
    EXPECT_EQ(w.user.boxes().front().icon, UserSeam::Icon::Information);
    EXPECT_EQ(w.settings.text(FieldId::cmbFragL), QStringLiteral("100"));
    // The frag limit stands directly before bot_tarzan, so the match also shows that a capture
    // limit of 0 is not written in between.
    EXPECT_TRUE(w.controller.comLine().contains(
        QStringLiteral(" +set game tarvex +set fraglimit 100 +set bot_tarzan")));
}

TEST(GameTypeRules, CaptureLimitWarningNeedsAPickAndAnUnsetFragLimit)
{
    LaunchWorld w;
    w.settings.setChoice(FieldId::optCTF, true);
    // A limit of "0" counts as unset, so the missing warning on the next line is due to setText()
    // not being a pick.
    w.settings.setText(FieldId::cmbFragL, QStringLiteral("0"));
    w.settings.setText(FieldId::cmbCaptureL, QStringLiteral("5")); // typed: no warning
    EXPECT_TRUE(w.user.boxes().isEmpty());
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set capturelimit 5 ")));

    // Now the opposite condition is tested: there is a real pick, but the frag limit of 20 rules
    // out the warning and must not be replaced by 100.
    w.settings.setText(FieldId::cmbFragL, QStringLiteral("20"));
    w.settings.pickText(FieldId::cmbCaptureL, QStringLiteral("10"));
    EXPECT_TRUE(w.user.boxes().isEmpty());
    EXPECT_EQ(w.settings.text(FieldId::cmbFragL), QStringLiteral("20"));
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set capturelimit 10 ")));
}

TEST(GameTypeRules, NodeCreationBoxesMirrorEachOtherAndSettle)
{
    LaunchWorld w;
    QSignalSpy values(&w.settings, &LaunchSettings::valueChanged);
    QSignalSpy texts(&w.controller, &LaunchController::textsChanged);

    w.settings.setCheck(FieldId::chkCalcNodes, 1);
    EXPECT_EQ(w.settings.check(FieldId::chkCalcNodes2), 1);
    EXPECT_EQ(values.count(), 2); // one change of each box, no ping-pong
    // Both boxes change, yet the texts are composed once for the pair.
    EXPECT_EQ(texts.count(), 1);
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set bot_calc_nodes 1 ")));

    values.clear();
    texts.clear();
    w.settings.setCheck(FieldId::chkCalcNodes2, 0);
    EXPECT_EQ(w.settings.check(FieldId::chkCalcNodes), 0);
    EXPECT_EQ(values.count(), 2);
    EXPECT_EQ(texts.count(), 1);
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set bot_calc_nodes 0 ")));

    // A greyed box is clear: its mirror is set to 0 and the pair settles at 0.
    values.clear();
    w.settings.setCheck(FieldId::chkCalcNodes, 2);
    EXPECT_EQ(w.settings.check(FieldId::chkCalcNodes), 2);
    EXPECT_EQ(w.settings.check(FieldId::chkCalcNodes2), 0);
    // The mirror was already 0 from the step before, and setting a field to the value it has
    // raises no signal. So one change is counted here instead of two.
    EXPECT_EQ(values.count(), 1);
}

TEST(GameTypeRules, OmittedNamesReachTheController)
{
    LaunchWorld w;
    w.settings.setText(FieldId::cmbConfigFiles, QStringLiteral("my\"cfg"));
    // A quote can't stand inside the quoted exec argument, so the name is left out and reported,
    // with its extension added. A space is fine within the quotes, and the next change empties the
    // list again.
    EXPECT_EQ(w.controller.omittedNames(), QStringList{QStringLiteral("my\"cfg.cfg")});
    w.settings.setText(FieldId::cmbConfigFiles, QStringLiteral("my cfg"));
    EXPECT_TRUE(w.controller.omittedNames().isEmpty());
    EXPECT_TRUE(w.controller.configLine().endsWith(QStringLiteral("exec \"my cfg.cfg\"\r\n")));
    EXPECT_TRUE(w.user.boxes().isEmpty()); // the launch tells the user, not the composer
}

} // namespace

namespace {

// Start-up reads the settings back field by field; the rules react to each.
TEST(GameTypeRules, RestoredSettingsRaiseTheCameraWarningAndComposeTheExample)
{
    LaunchWorld w;
    // Choices are stored as True or False, checks as numbers and texts as they are. The keys 4 and
    // 1024 are flag boxes, which give the total 1028 expected below.
    const std::pair<const char *, const char *> saved[] = {
        {"map", "q2dm1"}, {"dm", "True"},    {"ctf", "False"},     {"timel", "20"},    {"fragl", "30"},
        {"4", "1"},       {"1024", "1"},     {"botskill", "2"},    {"autoskill", "1"}, {"maxcli", "8"},
        {"botnum", "4"},  {"teamplay", "0"}, {"setbotfrecli", ""}, {"camon", "1"},     {"gamedir", "tarvex"}};
    for (auto [key, value] : saved)
        writeStored(w, key, value);

    // The profile has to be complete before this call, which fills the fields from it and sets off
    // the rules on the way.
    ReadSettings(w.settings, w.where, w.user);

    // Comparing the whole list also proves that the camera warning came once and that no other box
    // was raised.
    ASSERT_EQ(w.user.titles(), QStringList{kCameraTitle});
    EXPECT_TRUE(w.visible(Item::CamOnLabel));
    EXPECT_EQ(w.view.skillLevel(), QStringLiteral("Medium"));
    EXPECT_EQ(w.controller.dmFlagsTotal(), 1028);
    EXPECT_TRUE(w.controller.comLine().startsWith(QStringLiteral(
        "C:\\Quake2\\quake2.exe +set game tarvex +set deathmatch 1 +set timelimit 20 +set fraglimit 30 "
        "+set dmflags 1028 +set skill 2 +set bot_auto_skill 1 +set maxclients 8 +set bot_num 4 +set teamplay "
        "0 ")));
    EXPECT_TRUE(
        w.controller.configLine().endsWith(QStringLiteral("map q2dm1\r\ncmd cam on\r\ncmd cam normal\r\n")));
}

} // namespace

// ---- held composition ----

// While held (the load step restoring every field), no text is composed; the
// release composes once, from the settings as they stand then, exactly what
// composing after every change gives.
TEST(HeldComposition, ComposesOnceAtTheReleaseWhatComposingEachChangeGives)
{
    LaunchWorld each;
    LaunchWorld held;
    QSignalSpy composed(&held.controller, &LaunchController::textsChanged);
    held.controller.holdComposition();
    // Both worlds get the same changes in the same order, and a hold on the second is the one
    // difference. The game type comes last, so its parking and clearing also run while composition
    // is held.
    for (LaunchWorld *w : {&each, &held}) {
        w->settings.setText(FieldId::cmbFragL, QStringLiteral("30"));
        w->settings.setCheck(FieldId::dmflags_1024, 1);
        w->settings.setText(FieldId::cmbMap, QStringLiteral("q2dm1"));
        w->settings.setChoice(FieldId::optCTF, true);
    }
    EXPECT_EQ(composed.count(), 0);
    held.controller.releaseComposition();
    EXPECT_EQ(composed.count(), 1);
    EXPECT_EQ(held.controller.comLine(), each.controller.comLine());
    EXPECT_EQ(held.controller.commander(), each.controller.commander());
    EXPECT_EQ(held.controller.configLine(), each.controller.configLine());
    EXPECT_EQ(held.controller.dmFlagsTotal(), each.controller.dmFlagsTotal());
    // Released, each change composes again.
    held.settings.setText(FieldId::cmbFragL, QStringLiteral("40"));
    // The spy was not cleared, so the count includes the one composition from the release.
    EXPECT_EQ(composed.count(), 2);
    EXPECT_TRUE(held.controller.comLine().contains(QLatin1String("40")));
}
