/*
 * Checks the texts that launch settings are composed into: comLine, the full command with every
 * option; commander, the quoted program with the game directory and an exec of kzm.cfg; and
 * configLine, the CRLF-ended lines for kzm.cfg. Whole examples go through LaunchWorld and its
 * controller, while the kEdges table calls composeCommand directly with one change to the
 * deathmatch example per row. Names that cannot be written into a console command are left out and
 * listed in omittedNames. The last test reads the texts back as console commands, to show that a
 * name stays one word.
 */
#include "LaunchWorld.h"

#include "launch/CommandComposer.h"
#include "support/ConsoleNames.h"
#include "support/ConsoleOracle.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace kzm;
using kzm::test::crlfLines;
using kzm::test::LaunchWorld;

namespace {

// The expected text for the unchanged deathmatch example. Rows whose change must have no effect
// compare against it whole.
const QString kExample1Shown = QStringLiteral(
    "C:\\Quake2\\quake2.exe +set game tarvex +set deathmatch 1 +set timelimit 20 +set fraglimit 30 "
    "+set dmflags 1028 +set skill 2 +set bot_auto_skill 1 +set maxclients 8 +set bot_num 4 +set teamplay 0 "
    "+set bot_show_connect_info 1 +set bot_chat 1 +set mapmod_random 0 +set view_weapons 0 +set "
    "bot_calc_nodes 0 "
    "+set bot_allow_client_commands 0 +set ctf 0 +map q2dm1");
// The same items in the same order as kExample1Shown, without the program and the plus signs. The
// slashes only separate the items for crlfLines.
const QString kExample1Config = crlfLines(
    QStringLiteral("set game tarvex / set deathmatch 1 / set timelimit 20 / set fraglimit 30 / set dmflags "
                   "1028 / set skill 2 / "
                   "set bot_auto_skill 1 / set maxclients 8 / set bot_num 4 / "
                   "set teamplay 0 / set bot_show_connect_info 1 / set bot_chat 1 / set mapmod_random 0 / "
                   "set view_weapons 0 / "
                   "set bot_calc_nodes 0 / set bot_allow_client_commands 0 / set ctf 0 / map q2dm1"));

TEST(CommandComposer, BuildsTheDeathmatchExampleByteForByte)
{
    LaunchWorld w;
    test::setDeathmatchExample(w.settings);

    // The same total has to appear in the dmflags item of comLine and configLine below.
    EXPECT_EQ(w.controller.dmFlagsTotal(), 1028);
    EXPECT_EQ(w.controller.comLine(), kExample1Shown);
    EXPECT_EQ(w.controller.commander(),
              QStringLiteral("\"C:\\Quake2\\quake2.exe\" +set game tarvex +exec kzm.cfg"));
    EXPECT_EQ(w.controller.configLine(), kExample1Config);
    EXPECT_TRUE(w.controller.omittedNames().isEmpty());
    EXPECT_TRUE(w.user.boxes().isEmpty());
}

// Compared with the deathmatch example, the items deathmatch and teamplay are gone, while
// capturelimit, ctf_auto_teams and bot_tarzan come in after fraglimit.
TEST(CommandComposer, BuildsTheCaptureTheFlagExampleByteForByte)
{
    LaunchWorld w;
    test::setCaptureTheFlagExample(w.settings);

    EXPECT_EQ(w.controller.dmFlagsTotal(), 131092);
    EXPECT_EQ(
        w.controller.comLine(),
        QStringLiteral("C:\\Quake2\\quake2.exe +set game tarvex +set fraglimit 100 +set capturelimit 10 "
                       "+set ctf_auto_teams 4 +set bot_tarzan 1 +set dmflags 131092 +set skill 1 "
                       "+set bot_auto_skill 0 +set maxclients 16 +set bot_show_connect_info 1 "
                       "+set bot_free_clients 2 +set bot_chat 1 +set mapmod_random 1 +set view_weapons 1 "
                       "+set bot_calc_nodes 1 +set bot_allow_client_commands 0 +set ctf 1 "
                       "+set bot_optimize 1200 +map q2ctf1 +exec mybinds.cfg +cmd id 1 +set in_initjoy 0"));
    // The closing +set in_initjoy 0 stands on both command lines but has no line in configLine.
    EXPECT_EQ(w.controller.commander(),
              QStringLiteral("\"C:\\Quake2\\quake2.exe\" +set game tarvex +exec kzm.cfg +set in_initjoy 0"));
    EXPECT_EQ(
        w.controller.configLine(),
        crlfLines(QStringLiteral(
            "set game tarvex / set fraglimit 100 / set capturelimit 10 / set ctf_auto_teams 4 / "
            "set bot_tarzan 1 / set dmflags 131092 / set skill 1 / set bot_auto_skill 0 / set maxclients 16 "
            "/ "
            "set bot_show_connect_info 1 / "
            "set bot_free_clients 2 / set bot_chat 1 / set mapmod_random 1 / set view_weapons 1 / "
            "set bot_calc_nodes 1 / set bot_allow_client_commands 0 / set ctf 1 / set bot_optimize 1200 / "
            "map q2ctf1 / exec mybinds.cfg / cmd id 1")));
    EXPECT_TRUE(w.user.boxes().isEmpty());
}

// Only the program's path differs. configLine holds no path, so it must equal the Windows text,
// CRLF line ends included.
TEST(CommandComposer, PosixFlavourJoinsTheGameWithASlash)
{
    LaunchWorld w(PlatformFlavour::posix(), QStringLiteral("/usr/share/games/quake2"),
                  QStringLiteral("quake2"));
    test::setDeathmatchExample(w.settings);

    QString shown = kExample1Shown;
    shown.replace(QStringLiteral("C:\\Quake2\\quake2.exe"), QStringLiteral("/usr/share/games/quake2/quake2"));
    EXPECT_EQ(w.controller.comLine(), shown);
    EXPECT_EQ(w.controller.commander(),
              QStringLiteral("\"/usr/share/games/quake2/quake2\" +set game tarvex +exec kzm.cfg"));
    EXPECT_EQ(w.controller.configLine(), kExample1Config);
}

// The program is one word of the split launch command, whatever its folder
// is named; a double quote inside the quoted program is written as three.
TEST(CommandComposer, TheProgramComesBackWholeFromTheSplitOfTheLaunchCommand)
{
    // The folders hold a blank, a quoted word, nothing but quotes, and characters a shell would
    // act on. splitCommand is no shell, so $HOME and the backticks must come back as plain text.
    for (const QString &folder : {QStringLiteral("/games/Quake II"), QStringLiteral("/games/Quake \"II\""),
                                  QStringLiteral("/g/\"\"\""), QStringLiteral("/g/it's $HOME `x`;\\")}) {
        // Adds the folder to each failure message, since all four share the same checks.
        SCOPED_TRACE(folder.toStdString());
        LaunchWorld w(PlatformFlavour::posix(), folder, QStringLiteral("quake2"));
        w.controller.command();
        const QStringList words = QProcess::splitCommand(w.controller.commander());
        // front() needs a list that is not empty, so this has to stop the test.
        ASSERT_FALSE(words.isEmpty());
        EXPECT_EQ(words.front(), folder + QStringLiteral("/quake2"));
        // The words that follow show that the quoting closed in the right place and took nothing
        // else into the program.
        EXPECT_EQ(words.mid(1, 4), (QStringList{"+set", "game", "tarvex", "+exec"}));
    }
    // The program is quoted even when its folder contains nothing that needs it.
    LaunchWorld plain(PlatformFlavour::posix(), QStringLiteral("/q2"), QStringLiteral("quake2"));
    plain.controller.command();
    EXPECT_TRUE(plain.controller.commander().startsWith(QStringLiteral("\"/q2/quake2\" +set game tarvex")));
}

// The composer on its own, from the deathmatch example with one change.
struct Edge
{
    const char *name;
    // Runs once the example is complete, so it can override both the settings and the inputs.
    std::function<void(LaunchSettings &, CommandInputs &)> change;
    // Returns nothing, so a row uses EXPECT checks and reports all its mismatches.
    std::function<void(const CommandTexts &)> check;
};

CommandTexts composeExampleWith(const Edge &edge)
{
    LaunchSettings s;
    s.addOffered(FieldId::cmbMap, QStringLiteral("q2dm1"));
    s.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    test::setDeathmatchExample(s);
    // The flags total is handed in as a number and not summed from the settings, so a row that
    // changes options still passes 1028.
    CommandInputs in{1028, QStringLiteral("C:\\Quake2"), QStringLiteral("quake2.exe"), QLatin1Char('\\')};
    edge.change(s, in);
    return composeCommand(s, in);
}

// A plain, case-sensitive substring search. Rows that mean a whole item therefore include the
// blanks or line ends around it: " +set maxclients 0 " cannot match a longer value.
bool has(const QString &text, const char *part)
{
    return text.contains(QString::fromLatin1(part));
}

class ComposerEdges : public ::testing::TestWithParam<Edge>
{
};

TEST_P(ComposerEdges, Compose)
{
    GetParam().check(composeExampleWith(GetParam()));
}

// Every row starts from a fresh example, so the rows do not depend on each other or on their
// order.
const Edge kEdges[] = {
    {"DedicatedServerTravelsOnlyOnTheCommandLine",
     [](LaunchSettings &s, CommandInputs &) { s.setCheck(FieldId::chkDedServ, 1); },
     [](const CommandTexts &t) {
         EXPECT_EQ(t.commander, QStringLiteral("\"C:\\Quake2\\quake2.exe\" +set game tarvex +exec kzm.cfg "
                                               "+set dedicated 1"));
         // Here the item follows the game directly, while commander puts it after the exec.
         EXPECT_TRUE(t.comLine.startsWith(
             QStringLiteral("C:\\Quake2\\quake2.exe +set game tarvex +set dedicated 1 +set deathmatch 1 ")));
         EXPECT_FALSE(has(t.configLine, "dedicated"));
     }},
    {"GreyedDedicatedServerCountsAsClear",
     [](LaunchSettings &s, CommandInputs &) { s.setCheck(FieldId::chkDedServ, 2); },
     [](const CommandTexts &t) {
         // Only the value 1 counts as ticked; the third state, 2, gives the same text as an empty
         // box.
         EXPECT_EQ(t.comLine, kExample1Shown);
         EXPECT_FALSE(has(t.commander, "dedicated"));
     }},
    {"TeamplayAddsTheTeamsCommandAfterTheCameraLines",
     [](LaunchSettings &s, CommandInputs &) {
         s.setCheck(FieldId::chkTeamPlay, 1);
         s.setCheck(FieldId::chkCamMode, 1);
         s.setChoice(FieldId::optCamFollow, true);
         // Adds a command that comes after the teams line, so the check can pin that line from
         // both sides.
         s.setCheck(FieldId::chkShowPaths, 1);
     },
     [](const CommandTexts &t) {
         EXPECT_TRUE(has(t.comLine, " +set teamplay 1 "));
         // The teams command goes only into configLine; comLine passes from the camera lines
         // straight to showpath.
         EXPECT_FALSE(has(t.comLine, "teams"));
         EXPECT_TRUE(has(t.comLine, " +map q2dm1 +cmd cam on +cmd cam follow +cmd showpath"));
         EXPECT_TRUE(has(t.configLine, "\r\nset teamplay 1\r\n"));
         EXPECT_TRUE(t.configLine.endsWith(
             QStringLiteral("map q2dm1\r\ncmd cam on\r\ncmd cam follow\r\ncmd teams\r\ncmd showpath\r\n")));
     }},
    {"CameraNormalModeFollowsCameraOn",
     [](LaunchSettings &s, CommandInputs &) { s.setCheck(FieldId::chkCamMode, 1); },
     [](const CommandTexts &t) {
         // No camera choice is made in this row, and the mode comes out as normal.
         EXPECT_TRUE(t.comLine.endsWith(QStringLiteral(" +map q2dm1 +cmd cam on +cmd cam normal")));
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("map q2dm1\r\ncmd cam on\r\ncmd cam normal\r\n")));
     }},
    {"GameDirectoryEndingInABackslashKeepsBoth",
     [](LaunchSettings &, CommandInputs &in) { in.gameDirectory = QStringLiteral("C:\\Quake2\\"); },
     [](const CommandTexts &t) {
         // The separator is added without looking at the end of the folder, so the path holds two
         // backslashes in a row.
         EXPECT_TRUE(t.comLine.startsWith(QStringLiteral("C:\\Quake2\\\\quake2.exe +set game tarvex ")));
         EXPECT_TRUE(
             t.commander.startsWith(QStringLiteral("\"C:\\Quake2\\\\quake2.exe\" +set game tarvex ")));
     }},
    {"FragLimitDoubleZeroIsEmittedAsTyped",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbFragL, QStringLiteral("00")); },
     [](const CommandTexts &t) {
         // The value is compared as text: "0" and the empty string drop the item, while "00" is
         // another text and stays.
         EXPECT_TRUE(has(t.comLine, " +set fraglimit 00 "));
         EXPECT_TRUE(has(t.configLine, "\r\nset fraglimit 00\r\n"));
     }},
    {"FragLimitBlankZeroIsEmittedAsTyped",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbFragL, QStringLiteral(" 0")); },
     [](const CommandTexts &t) {
         // The first blank separates the words and the second belongs to the typed value.
         EXPECT_TRUE(has(t.comLine, " +set fraglimit  0 "));
         EXPECT_TRUE(has(t.configLine, "\r\nset fraglimit  0\r\n"));
     }},
    {"FragLimitZeroIsLeftOut",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbFragL, QStringLiteral("0")); },
     [](const CommandTexts &t) {
         EXPECT_FALSE(has(t.comLine, "fraglimit"));
         EXPECT_FALSE(has(t.configLine, "fraglimit"));
     }},
    {"EmptyFragLimitIsLeftOut",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbFragL, QString()); },
     [](const CommandTexts &t) {
         EXPECT_FALSE(has(t.comLine, "fraglimit"));
         EXPECT_FALSE(has(t.configLine, "fraglimit"));
     }},
    {"MaxClientsZeroIsEmitted",
     [](LaunchSettings &s, CommandInputs &) {
         s.setText(FieldId::cmbMaxCli, QStringLiteral("0"));
         s.setText(FieldId::cmbPPT, QStringLiteral("0"));
         s.setText(FieldId::cmbSetBotFreCli, QStringLiteral("0"));
     },
     [](const CommandTexts &t) {
         // These three differ from fraglimit: a zero is passed on and does not drop the item.
         EXPECT_TRUE(has(t.comLine, " +set maxclients 0 "));
         EXPECT_TRUE(has(t.comLine, " +set players_per_team 0 "));
         EXPECT_TRUE(has(t.comLine, " +set bot_free_clients 0 "));
     }},
    {"NeitherGameTypeCarriesNoGameTypeItem",
     [](LaunchSettings &s, CommandInputs &) {
         s.setChoice(FieldId::optDM, false);
         s.setCheck(FieldId::chkTeamPlay, 1);
     },
     [](const CommandTexts &t) {
         // Teamplay is ticked here, yet has no effect without optDM. Searching for "set ctf" also
         // rules out the "+set ctf 0" that deathmatch writes.
         for (const char *item : {"deathmatch", "teamplay", "bot_tarzan", "set ctf", "teams"}) {
             EXPECT_FALSE(has(t.comLine, item)) << item;
             EXPECT_FALSE(has(t.configLine, item)) << item;
         }
     }},
    {"BotOptimizeNeedsNodeCreation",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::txtBotOptimize, QStringLiteral("1200")); },
     [](const CommandTexts &t) {
         // The example has bot_calc_nodes at 0. In the capture-the-flag example it is 1, and there
         // the same 1200 is written.
         EXPECT_FALSE(has(t.comLine, "bot_optimize"));
         EXPECT_FALSE(has(t.configLine, "bot_optimize"));
     }},
    {"NoMapStillGivesTheMapItem",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbMap, QString()); },
     [](const CommandTexts &t) {
         // The item ends in a blank with no name after it, and this blank is part of the expected
         // text.
         EXPECT_TRUE(t.comLine.endsWith(QStringLiteral(" +set ctf 0 +map ")));
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("set ctf 0\r\nmap \r\n")));
     }},
    {"MapNameWithABlankIsQuoted",
     [](LaunchSettings &s, CommandInputs &) {
         s.addOffered(FieldId::cmbMap, QStringLiteral("my map"));
         s.setText(FieldId::cmbMap, QStringLiteral("my map"));
     },
     [](const CommandTexts &t) {
         EXPECT_TRUE(t.comLine.endsWith(QStringLiteral(" +map \"my map\"")));
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("\r\nmap \"my map\"\r\n")));
         EXPECT_TRUE(t.omittedNames.isEmpty());
     }},
    {"ConfigNameWithASemicolonIsQuoted",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbConfigFiles, QStringLiteral("a;quit")); },
     [](const CommandTexts &t) {
         // The quotes take in the added .cfg as well. Without them the console would end the
         // command at the semicolon and run the rest as a second one.
         EXPECT_TRUE(t.comLine.endsWith(QStringLiteral(" +map q2dm1 +exec \"a;quit.cfg\"")));
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("map q2dm1\r\nexec \"a;quit.cfg\"\r\n")));
         EXPECT_TRUE(t.omittedNames.isEmpty());
     }},
    {"ConfigNameStartingWithACommentIsQuoted",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbConfigFiles, QStringLiteral("//x")); },
     [](const CommandTexts &t) {
         // Outside quotes the console takes two slashes as the start of a comment and would drop
         // the name.
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("exec \"//x.cfg\"\r\n")));
     }},
    {"ConfigNameWithADoubleQuoteIsLeftOutAndListed",
     [](LaunchSettings &s, CommandInputs &) {
         s.setText(FieldId::cmbConfigFiles, QStringLiteral("say\"hi"));
     },
     [](const CommandTexts &t) {
         // The console has no escape for a double quote inside a quoted word, so the whole item
         // goes. Both texts then equal the plain example, and the list shows the name with .cfg
         // added.
         EXPECT_EQ(t.comLine, kExample1Shown);
         EXPECT_EQ(t.configLine, kExample1Config);
         EXPECT_EQ(t.omittedNames, QStringList{QStringLiteral("say\"hi.cfg")});
     }},
    {"MapNameWithALineBreakIsLeftOutAndListed",
     [](LaunchSettings &s, CommandInputs &) {
         s.addOffered(FieldId::cmbMap, QStringLiteral("a\nquit"));
         s.setText(FieldId::cmbMap, QStringLiteral("a\nquit"));
     },
     [](const CommandTexts &t) {
         // A line break ends a console command even within quotes, so quoting could not save this
         // name and "quit" would run by itself. Not even a bare map item remains, unlike the case
         // of an empty map.
         EXPECT_FALSE(has(t.comLine, "+map"));
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("set ctf 0\r\n")));
         EXPECT_EQ(t.omittedNames, QStringList{QStringLiteral("a\nquit")});
     }},
    {"ModDirectoryTravelsOnEveryText",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::cmbGameDir, QStringLiteral("ctf")); },
     [](const CommandTexts &t) {
         EXPECT_TRUE(
             t.comLine.startsWith(QStringLiteral("C:\\Quake2\\quake2.exe +set game ctf +set deathmatch")));
         EXPECT_EQ(t.commander, QStringLiteral("\"C:\\Quake2\\quake2.exe\" +set game ctf +exec kzm.cfg"));
         // The mod is set on the first line, ahead of every other option.
         EXPECT_TRUE(t.configLine.startsWith(QStringLiteral("set game ctf\r\nset deathmatch 1\r\n")));
     }},
    {"RarerOptionsLandInTheirPlaces",
     [](LaunchSettings &s, CommandInputs &) {
         s.setCheck(FieldId::chkAlCheat, 1);
         s.setCheck(FieldId::chkConsoleLog, 1);
         s.setCheck(FieldId::chkBotDebugNodes, 1);
         s.setCheck(FieldId::chkAllowClient, 1);
         s.setText(FieldId::txtCliLag, QStringLiteral("250"));
         s.setText(FieldId::cmbPPT, QStringLiteral("x"));
     },
     [](const CommandTexts &t) {
         // players_per_team passes the typed "x" through unchecked, and cheats falls between two
         // items the example already has.
         EXPECT_TRUE(has(t.comLine, " +set teamplay 0 +set players_per_team x +set bot_show_connect_info 1 "
                                    "+set cheats 1 +set bot_chat 1 "));
         // The switches come before ctf, and the lag command after the map.
         EXPECT_TRUE(has(t.comLine, " +set bot_allow_client_commands 1 +set logfile 1 +set bot_debug_nodes 1 "
                                    "+set ctf 0 +map q2dm1 +cmd lag 250"));
         EXPECT_TRUE(t.configLine.endsWith(QStringLiteral("set ctf 0\r\nmap q2dm1\r\ncmd lag 250\r\n")));
     }},
    {"ClientLagZeroIsLeftOut",
     [](LaunchSettings &s, CommandInputs &) { s.setText(FieldId::txtCliLag, QStringLiteral("0")); },
     [](const CommandTexts &t) { EXPECT_EQ(t.comLine, kExample1Shown); }},
};

INSTANTIATE_TEST_SUITE_P(FurtherEdges, ComposerEdges, ::testing::ValuesIn(kEdges),
                         [](const ::testing::TestParamInfo<Edge> &info) {
                             return std::string(info.param.name);
                         });

TEST(CommandComposer, ReusedResultMatchesAFreshCompose)
{
    LaunchSettings s;
    s.addOffered(FieldId::cmbMap, QStringLiteral("q2dm1"));
    s.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    test::setDeathmatchExample(s);
    const CommandInputs in{1028, QStringLiteral("C:\\Quake2"), QStringLiteral("quake2.exe"),
                           QLatin1Char('\\')};

    CommandTexts reused;
    // The double quote puts a name on the omitted list in the first round, so an entry left over
    // from it would show after the second.
    s.setText(FieldId::cmbConfigFiles, QStringLiteral("bad\"name"));
    composeCommandInto(reused, s, in);
    // Qt strings share their data when copied. The second compose reuses the same object and must
    // not write through into this copy.
    const CommandTexts held = reused; // a reader keeps a copy of the old texts
    s.setText(FieldId::cmbConfigFiles, QString());
    s.setText(FieldId::txtExtraCom, QStringLiteral("+set a b"));
    composeCommandInto(reused, s, in);

    // The reference is composed from the same settings into a new object, so any difference comes
    // from the reuse.
    const CommandTexts fresh = composeCommand(s, in);
    EXPECT_EQ(reused.comLine, fresh.comLine);
    EXPECT_EQ(reused.commander, fresh.commander);
    EXPECT_EQ(reused.configLine, fresh.configLine);
    EXPECT_TRUE(reused.omittedNames.isEmpty());
    // The bad config name was left out in the first round, so the held text is still the plain
    // example.
    EXPECT_EQ(held.comLine, kExample1Shown);
    EXPECT_EQ(held.omittedNames.size(), 1);
}

TEST(CommandComposer, EveryChangeOfAnOptionRecomposesAndSignals)
{
    LaunchWorld w;
    test::setDeathmatchExample(w.settings);
    // Attached after the example is set, so the changes made by the setup are not counted.
    QSignalSpy spy(&w.controller, &LaunchController::textsChanged);

    w.settings.pickText(FieldId::cmbFragL, QStringLiteral("40")); // picked from the list
    EXPECT_TRUE(w.controller.comLine().contains(QStringLiteral(" +set fraglimit 40 ")));
    w.settings.setText(FieldId::txtExtraCom, QStringLiteral("+set x 1"));
    EXPECT_TRUE(w.controller.commander().endsWith(QStringLiteral(" +exec kzm.cfg +set x 1")));
    w.settings.setCheck(FieldId::chkVWep, 1);
    EXPECT_TRUE(w.controller.configLine().contains(QStringLiteral("\r\nset view_weapons 1\r\n")));
    // Passes three values in one call, which must give one signal and not three.
    w.location.setFields(QStringLiteral("D:\\Games\\q2.exe"), QStringLiteral("q2.exe"),
                         QStringLiteral("D:\\Games"));
    EXPECT_TRUE(w.controller.commander().startsWith(QStringLiteral("\"D:\\Games\\q2.exe\" ")));
    // One signal each for the frag limit, the extra command, the weapon option and the location.
    EXPECT_EQ(spy.count(), 4);

    // The launch toggles do not touch the texts.
    spy.clear();
    w.settings.setCheck(FieldId::chkShowCom, 1);
    w.settings.setCheck(FieldId::chkAddBatch, 1);
    EXPECT_EQ(spy.count(), 0);
}

} // namespace

namespace {

class ComposerConsoleNames : public ::testing::TestWithParam<kzm::test::ConsoleNameCase>
{
};

// A map or config-file name reaches kzm.cfg as that one word of its one
// command, or is left out and named; no name adds a command of its own.
TEST_P(ComposerConsoleNames, KzmCfgCarriesEveryNameAsTheGameReadsIt)
{
    using kzm::test::ConsoleCommand;
    const kzm::test::ConsoleNameCase &row = GetParam();
    LaunchWorld w;
    test::setDeathmatchExample(w.settings);
    // The same name is used for the map and the config file, so each row tests both places at
    // once.
    w.settings.addOffered(FieldId::cmbMap, row.name);
    w.settings.setText(FieldId::cmbMap, row.name);
    w.settings.setText(FieldId::cmbConfigFiles, row.name);
    w.controller.command();

    const QString config = w.controller.configLine();
    const QList<ConsoleCommand> read = kzm::test::consoleCommands(config.toUtf8());
    // Each line must read back as exactly one command. A name that broke out through a semicolon
    // or a line break would make the two counts differ.
    EXPECT_EQ(read.size(), config.count(QStringLiteral("\r\n")));
    // Compares the complete word list, so {"map"} matches only a map command without an argument.
    const auto has = [&read](const QList<QByteArray> &words) {
        return std::any_of(read.begin(), read.end(),
                           [&](const ConsoleCommand &c) { return c.words == words; });
    };
    for (const ConsoleCommand &c : read)
        EXPECT_FALSE(c.expands);
    // The command line the game is started with carries no name of its own:
    // split as the launch splits it, it sets the mod and runs kzm.cfg.
    QStringList arguments = QProcess::splitCommand(w.controller.commander());
    // removeFirst() needs an entry to remove; that entry is the program, which is not a console
    // command.
    ASSERT_FALSE(arguments.isEmpty());
    arguments.removeFirst();
    // The list must match in full, so a third command on the command line would fail the test too.
    EXPECT_EQ(kzm::test::commandLineCommands(arguments),
              (QList<ConsoleCommand>{{{"set", "game", "tarvex"}, false}, {{"exec", "kzm.cfg"}, false}}));
    // A name that never fits is listed twice, first as the map and then with .cfg as the config
    // file. The test ends here because the checks further down expect the name in the text.
    if (row.fit == ConsoleFit::Never) {
        EXPECT_EQ(w.controller.omittedNames(), (QStringList{row.name, row.name + QStringLiteral(".cfg")}));
        // Leaving the name out must not leave a map command without its argument behind.
        EXPECT_FALSE(has({"map"}));
        return;
    }
    EXPECT_TRUE(w.controller.omittedNames().isEmpty());
    // The name is compared as UTF-8 because the config text was read in that encoding.
    EXPECT_TRUE(has({"map", row.name.toUtf8()})) << config.toStdString();
    EXPECT_TRUE(has({"exec", row.name.toUtf8() + ".cfg"})) << config.toStdString();
}

// No name function is given, so GoogleTest numbers the cases and the names under test may contain
// any character.
INSTANTIATE_TEST_SUITE_P(Table, ComposerConsoleNames, ::testing::ValuesIn(kzm::test::consoleNameCases()));

} // namespace
