/*
 * Checks how marked teams and bots become console commands and how those commands end up in
 * launcher.cfg. The first tests call the command builders directly and compare the text and the
 * names left out. The table test runs the encoded bytes through the console oracle and compares
 * the words that come back. The fixture tests set up a bots store, launch settings and a spawn
 * selection over a temporary game tree: they set a text, then change the game type or read the
 * bots file, and then look at what is kept or written.
 */
#include "spawn/SpawnSelection.h"

#include "bots/BotsStore.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "support/ConsoleNames.h"
#include "support/ConsoleOracle.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace kzm {
namespace {

// Numbers run from 1, so names("a", 3) gives a1, a2, a3, and a count of 0 gives an empty list.
QStringList names(const char *prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::fromLatin1(prefix) + QString::number(i);
    return out;
}

TEST(SpawnCommands, DeathmatchFormsAndTheirEmptyCases)
{
    struct Row
    {
        const char *what;
        SpawnText spawn;
        QString expected;
    };
    // The two empty cases differ. With no other team marked there is no text at all, even though
    // an own team is given; with no own team the join line stays, ending in its blank. Lines are
    // parted by CR LF, and the text itself has no line end after its last command.
    const Row rows[] = {
        {"teams",
         DMTeamsCommand(QStringLiteral("Alpha"), {QStringLiteral("Bravo"), QStringLiteral("Charlie")}),
         QStringLiteral("cmd join Alpha\r\nsv teams Bravo Charlie")},
        {"teams, none marked", DMTeamsCommand(QStringLiteral("Alpha"), {}), QString()},
        {"teams, no own team", DMTeamsCommand(QString(), {QStringLiteral("Bravo")}),
         QStringLiteral("cmd join \r\nsv teams Bravo")},
        {"bots", DMBotsCommand({QStringLiteral("b1"), QStringLiteral("b2")}),
         QStringLiteral("sv bots b1 b2")},
        {"bots, none marked", DMBotsCommand({}), QString()},
        {"names with blanks are quoted", DMBotsCommand({QStringLiteral("Sir Bot"), QStringLiteral("x;quit")}),
         QStringLiteral("sv bots \"Sir Bot\" \"x;quit\"")},
        {"own team with a blank", DMTeamsCommand(QStringLiteral("Red Dogs"), {QStringLiteral("Blue")}),
         QStringLiteral("cmd join \"Red Dogs\"\r\nsv teams Blue")},
    };
    // None of these names holds a double quote or a line end, so nothing may be reported as left
    // out, not even for the rows whose text is empty.
    for (const Row &row : rows) {
        EXPECT_EQ(row.spawn.text, row.expected) << row.what;
        EXPECT_TRUE(row.spawn.leftOut.isEmpty()) << row.what;
    }
}

TEST(SpawnCommands, CaptureTheFlagTakesTenNamesALine)
{
    struct Row
    {
        const char *what;
        QStringList red;
        QStringList blue;
        QString expected;
    };
    // The rows sit around the limit of ten: 12 names split into 10 and 2, 21 into 10, 10 and 1,
    // and exactly 10 leave no empty second line behind. A colour without names still gets its bare
    // command as long as the other colour has some; only when both are empty is the text empty.
    const Row rows[] = {
        {"twelve red, two blue", names("a", 12), names("b", 2),
         QStringLiteral(
             "sv redbots a1 a2 a3 a4 a5 a6 a7 a8 a9 a10\r\nsv redbots a11 a12\r\nsv bluebots b1 b2")},
        {"ten red, one blue", names("r", 10), names("b", 1),
         QStringLiteral("sv redbots r1 r2 r3 r4 r5 r6 r7 r8 r9 r10\r\nsv bluebots b1")},
        {"one red", names("r", 1), {}, QStringLiteral("sv redbots r1\r\nsv bluebots")},
        {"one blue", {}, names("b", 1), QStringLiteral("sv redbots\r\nsv bluebots b1")},
        {"nothing", {}, {}, QString()},
        {"twenty one blue",
         {},
         names("b", 21),
         QStringLiteral("sv redbots\r\nsv bluebots b1 b2 b3 b4 b5 b6 b7 b8 b9 b10\r\n"
                        "sv bluebots b11 b12 b13 b14 b15 b16 b17 b18 b19 b20\r\nsv bluebots b21")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(CTFCommand(row.red, row.blue).text, row.expected) << row.what;
}

TEST(SpawnCommands, NamesThatCannotBeQuotedAreLeftOutAndReported)
{
    const SpawnText bots = DMBotsCommand({QStringLiteral("ok"), QStringLiteral("bad\"name")});
    EXPECT_EQ(bots.text, QStringLiteral("sv bots ok"));
    EXPECT_EQ(bots.leftOut, QStringList{QStringLiteral("bad\"name")});

    // When the only name is left out the text is empty, as if nothing had been marked, so leftOut
    // is the one sign that something was dropped.
    const SpawnText only = DMBotsCommand({QStringLiteral("bad\"name")});
    EXPECT_EQ(only.text, QString());
    EXPECT_EQ(only.leftOut.size(), 1);

    // An own team that cannot be quoted gives the same join line as no own team, and the marked
    // teams still follow.
    const SpawnText join = DMTeamsCommand(QStringLiteral("a\"b"), {QStringLiteral("Blue")});
    EXPECT_EQ(join.text, QStringLiteral("cmd join \r\nsv teams Blue"));
    EXPECT_EQ(join.leftOut, QStringList{QStringLiteral("a\"b")});

    // Left-out names do not count towards the ten of a line.
    QStringList red = names("a", 10);
    // Eleven entries now, with the bad one fourth. Counting it would push a10 onto a second line,
    // so a10 on the first line shows that names are dropped before the lines are filled.
    red.insert(3, QStringLiteral("x\ny"));
    const SpawnText ctf = CTFCommand(red, {});
    EXPECT_EQ(ctf.text, QStringLiteral("sv redbots a1 a2 a3 a4 a5 a6 a7 a8 a9 a10\r\nsv bluebots"));
    EXPECT_EQ(ctf.leftOut, QStringList{QStringLiteral("x\ny")});
}

// Takes one row of the shared name table per test, and needs no state of its own.
class SpawnConsoleNames : public ::testing::TestWithParam<test::ConsoleNameCase>
{
};

// Each bot and team name reaches launcher.cfg as one word of its command, in
// the encodings the bots file may have, or is left out and named.
TEST_P(SpawnConsoleNames, LauncherCfgCarriesEveryNameAsTheGameReadsIt)
{
    using test::ConsoleCommand;
    const test::ConsoleNameCase &row = GetParam();
    const QString other = QStringLiteral("Other");
    // The name under test goes into every position a builder offers: a bot, the own team, a marked
    // team and a red bot. "Other" stands beside or after it to show that a hostile name does not
    // swallow or spoil what follows.
    const SpawnText texts[] = {DMBotsCommand({row.name, other}), DMTeamsCommand(row.name, {row.name, other}),
                               CTFCommand({row.name}, {other})};
    // "@" marks where the name belongs. It is third in each command that has it, which the insert
    // at index 2 below relies on. Each command expects no expansion, so a "$" that reaches the
    // file outside quotes fails the comparison.
    const QList<QList<ConsoleCommand>> expected = {
        {{{"sv", "bots", "@", "Other"}, false}},
        {{{"cmd", "join", "@"}, false}, {{"sv", "teams", "@", "Other"}, false}},
        {{{"sv", "redbots", "@"}, false}, {{"sv", "bluebots", "Other"}, false}},
    };
    // A name with a character from 0x100 up has no Latin-1 bytes, so that encoding is tried only
    // when each character fits in one byte.
    const bool latin1 =
        std::all_of(row.name.begin(), row.name.end(), [](QChar c) { return c.unicode() < 0x100; });
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const SpawnText &spawn = texts[i];
        for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Latin1}) {
            if (encoding == TextEncoding::Latin1 && !latin1)
                continue;
            QList<ConsoleCommand> wanted = expected[i];
            // The marker is taken out of the copy first and the encoded name put in its place only
            // if the console can carry it. For a name that never fits, "cmd join @" is thus
            // expected as the two words "cmd join". The untouched row in expected tells which
            // commands had the marker, as the copy has already lost it.
            for (ConsoleCommand &command : wanted) {
                command.words.removeAll("@");
                if (row.fit != ConsoleFit::Never && command.words.size() > 1 &&
                    expected[i][&command - wanted.data()].words.contains("@"))
                    command.words.insert(2, encodeText(row.name, encoding));
            }
            EXPECT_EQ(test::consoleCommands(launcherCfgBytes(spawn.text, encoding)), wanted) << i;
        }
        // Only whether something was left out is compared, not the list itself, because the teams
        // command is given the same name twice.
        EXPECT_EQ(spawn.leftOut.isEmpty(), row.fit != ConsoleFit::Never) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnConsoleNames, ::testing::ValuesIn(test::consoleNameCases()));

// Builds quake2/tarvex and quake2/baseq2/players in a temporary directory for each test and points
// the store, the settings and the selection at them.
class LauncherCfgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        game = dir.filePath(QStringLiteral("quake2"));
        QDir().mkpath(game + QStringLiteral("/tarvex"));
        QDir().mkpath(game + QStringLiteral("/baseq2/players"));
        store.setPaths(BotsPaths{game, QStringLiteral("tarvex"), dir.path()});
        // The lambda reads the member when it is called, so it gives whatever game holds at that
        // time.
        selection.setGameDirectory([this] { return game; });
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    }

    QByteArray launcherCfg()
    {
        QFile f(game + QStringLiteral("/tarvex/launcher.cfg"));
        // The marker keeps a file that could not be opened apart from an empty one in a failed
        // comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper, not
    // the test that called it.
    void writeBotsFile(const QByteArray &bytes)
    {
        QFile f(game + QStringLiteral("/tarvex/BOTS.CFG"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QString game;
    test::ScriptedUserSeam seam;
    // Members are built in the order they are declared: the store is given the seam, and the
    // selection is given the store and the settings, so those have to come first.
    BotsStore store{seam, PlatformFlavour::posix()};
    LaunchSettings settings;
    SpawnSelection selection{store, settings, PlatformFlavour::posix()};
};

TEST_F(LauncherCfgTest, StartUpLeavesOnlyALineEndEvenAfterAChoice)
{
    settings.setChoice(FieldId::optDM, true);
    // The text is set before the bots file is read, so that finding it empty afterwards shows that
    // the reading cleared it. Deathmatch is chosen as well, so the lone line end is not just the
    // result of having no game type.
    selection.setDMSpawnCommand(QStringLiteral("sv bots b1"));
    writeBotsFile("[bots]\r\n\"b1\" \"male/grunt\" 1 1 1 1 1 1 1\r\n");

    // What start-up does after the game location and settings are known.
    ASSERT_TRUE(store.OpenBotsCfgRead(BotsFile::Bots));
    ASSERT_EQ(store.ParseBotsCfg(), ParseOutcome::Read);
    store.CloseBotsCfg();
    EXPECT_TRUE(selection.DMSpawnCommand().isEmpty());
    ASSERT_TRUE(selection.WriteLauncherCfg());
    EXPECT_EQ(launcherCfg(), QByteArray("\r\n"));
}

TEST_F(LauncherCfgTest, ReadingLeavesTheCaptureTheFlagTextAlone)
{
    selection.setCTFSpawnCommand(QStringLiteral("sv redbots r1\r\nsv bluebots"));
    // A section without any bots is enough here; the test is about the reading, not about what is
    // found.
    writeBotsFile("[bots]\r\n");
    ASSERT_TRUE(store.OpenBotsCfgRead(BotsFile::Bots));
    store.ParseBotsCfg();
    EXPECT_EQ(selection.CTFSpawnCommand(), QStringLiteral("sv redbots r1\r\nsv bluebots"));
}

TEST_F(LauncherCfgTest, FileGetsTheTextOfTheCurrentGameType)
{
    // Both texts are set at once, so each write below has to pick by game type. The writer adds
    // the last line end, which the texts lack.
    selection.setDMSpawnCommand(QStringLiteral("cmd join Alpha\r\nsv teams Bravo Charlie"));
    selection.setCTFSpawnCommand(QStringLiteral("sv redbots r1\r\nsv bluebots"));

    settings.setChoice(FieldId::optDM, true);
    ASSERT_TRUE(selection.WriteLauncherCfg());
    EXPECT_EQ(launcherCfg(), QByteArray("cmd join Alpha\r\nsv teams Bravo Charlie\r\n"));

    settings.setChoice(FieldId::optCTF, true);
    // Choosing one game type must have cleared the other; otherwise the file check below would not
    // show which choice decided.
    ASSERT_FALSE(settings.choice(FieldId::optDM));
    ASSERT_TRUE(selection.WriteLauncherCfg());
    EXPECT_EQ(launcherCfg(), QByteArray("sv redbots r1\r\nsv bluebots\r\n"));

    // With neither type chosen both texts are still held, yet the file gets only a line end.
    settings.setChoice(FieldId::optCTF, false);
    ASSERT_FALSE(settings.choice(FieldId::optDM));
    ASSERT_TRUE(selection.WriteLauncherCfg());
    EXPECT_EQ(launcherCfg(), QByteArray("\r\n"));
}

TEST_F(LauncherCfgTest, AMissingModDirectoryFailsQuietlyAndWritesNothing)
{
    // The mod directory does not exist and must not be created by the write. The caller learns of
    // the failure from the return value alone, as no message box may appear.
    settings.setText(FieldId::cmbGameDir, QStringLiteral("nowhere"));
    EXPECT_FALSE(selection.WriteLauncherCfg());
    EXPECT_FALSE(QFile::exists(game + QStringLiteral("/nowhere/launcher.cfg")));
    EXPECT_TRUE(seam.boxes().isEmpty());
}

TEST_F(LauncherCfgTest, ExistingFileOfAnotherCaseIsTheOneReplaced)
{
    QFile old(game + QStringLiteral("/tarvex/LAUNCHER.CFG"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\r\n");
    // Closing puts the old bytes on disk before the selection writes, and lets the same object be
    // opened again for reading below.
    old.close();
    settings.setChoice(FieldId::optDM, true);
    selection.setDMSpawnCommand(QStringLiteral("sv bots b1"));
    ASSERT_TRUE(selection.WriteLauncherCfg());
    // Reading through the upper-case path is the point: on a file system that tells case apart, a
    // new launcher.cfg beside it would leave "old" here.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("sv bots b1\r\n"));
}

} // namespace
} // namespace kzm
