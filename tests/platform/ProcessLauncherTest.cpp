#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/SystemProcessLauncher.h"

#include "support/FakeGameLog.h"
#include "support/GameTreeBuilder.h"
#include "support/QtPrinters.h"
#include "support/RecordingProcessLauncher.h"
#include "support/RowPrinter.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kzm;
using namespace kzm::test;

namespace kzm {
void PrintTo(const ProcessInvocation &invocation, std::ostream *os)
{
    *os << invocation.program.toStdString() << " ["
        << invocation.arguments.join(QStringLiteral("|")).toStdString() << "]";
}
} // namespace kzm

namespace {

struct SplitRow
{
    const char *label;
    QString commandLine;
    QString wine;
    std::optional<ProcessInvocation> expected;
};

using kzm::test::PrintTo;

class SplitLaunchCommandRows : public ::testing::TestWithParam<SplitRow>
{
};

TEST_P(SplitLaunchCommandRows, GivesProgramAndArguments)
{
    EXPECT_EQ(SplitLaunchCommand(GetParam().commandLine, GetParam().wine), GetParam().expected);
}

const QString kWine = QStringLiteral("/usr/bin/wine");

INSTANTIATE_TEST_SUITE_P(
    Commands, SplitLaunchCommandRows,
    ::testing::Values(
        SplitRow{"QuotedProgramWithBlank",
                 QStringLiteral("\"/games/Quake II/quake2\" +set game tarvex +map q2dm1"), QString(),
                 ProcessInvocation{QStringLiteral("/games/Quake II/quake2"),
                                   {"+set", "game", "tarvex", "+map", "q2dm1"}}},
        SplitRow{
            "QuotedArgumentStaysOneWord", QStringLiteral("quake2 +set name \"Big Bot\" +exec kzm.cfg"), kWine,
            ProcessInvocation{QStringLiteral("quake2"), {"+set", "name", "Big Bot", "+exec", "kzm.cfg"}}},
        SplitRow{"ExeThroughWine", QStringLiteral("\"/games/q2/quake2.exe\" +map q2dm1"), kWine,
                 ProcessInvocation{kWine, {"/games/q2/quake2.exe", "+map", "q2dm1"}}},
        SplitRow{"ExeIgnoringCase", QStringLiteral("/games/q2/QUAKE2.EXE"), kWine,
                 ProcessInvocation{kWine, {"/games/q2/QUAKE2.EXE"}}},
        SplitRow{"ExeWithoutWineStartsDirectly", QStringLiteral("/games/q2/quake2.exe +map base1"), QString(),
                 ProcessInvocation{QStringLiteral("/games/q2/quake2.exe"), {"+map", "base1"}}},
        SplitRow{"ExeOnlyInAnArgument", QStringLiteral("quake2 +exec x.exe"), kWine,
                 ProcessInvocation{QStringLiteral("quake2"), {"+exec", "x.exe"}}},
        SplitRow{"Empty", QString(), kWine, std::nullopt},
        SplitRow{"Blank", QStringLiteral("   "), kWine, std::nullopt},
        SplitRow{"EmptyQuotedProgram", QStringLiteral("\"\" +map q2dm1"), kWine, std::nullopt},
        SplitRow{"OnlyAnEmptyQuotedProgram", QStringLiteral(" \"\""), kWine, std::nullopt}),
    [](const ::testing::TestParamInfo<SplitRow> &info) { return std::string(info.param.label); });

TEST(BatchInvocation, RunsTheScriptWithBinSh)
{
    EXPECT_EQ(BatchInvocation(QStringLiteral("/q 2/tarvex/kzm.sh")),
              (ProcessInvocation{QStringLiteral("/bin/sh"), {"/q 2/tarvex/kzm.sh"}}));
}

// Words as folder names hold them; each must come back whole from the split.
class CommandWord : public ::testing::TestWithParam<QString>
{
};

TEST_P(CommandWord, ComesBackWholeFromTheSplitAsProgramAndArgument)
{
    const QString word = GetParam();
    EXPECT_EQ(QProcess::splitCommand(quoteCommandWord(word) + QStringLiteral(" +map q2dm1")),
              (QStringList{word, "+map", "q2dm1"}));
    EXPECT_EQ(QProcess::splitCommand(QStringLiteral("quake2 ") + quoteCommandWord(word)),
              (QStringList{"quake2", word}));
    // Whatever the program was written as, the replaced one comes back and the
    // rest of the line stays as it stood.
    for (const QString &line : {QStringLiteral("\"/games/Quake II/quake2\" +set name \"Big Bot\""),
                                QStringLiteral("  /q2/QUAKE2 +set name \"Big Bot\""),
                                QStringLiteral("\"/a\"\"\"b/quake2\" +set name \"Big Bot\"")}) {
        const QString replaced = replaceCommandProgram(line, word);
        EXPECT_EQ(QProcess::splitCommand(replaced), (QStringList{word, "+set", "name", "Big Bot"}))
            << replaced.toStdString();
        EXPECT_TRUE(replaced.endsWith(QStringLiteral(" +set name \"Big Bot\"")));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, CommandWord,
                         ::testing::Values(QStringLiteral("/q2/quake2"), QStringLiteral("/Quake II/quake2"),
                                           QStringLiteral("/a\"b/quake2"), QStringLiteral("\"/q2\""),
                                           QStringLiteral("/q\"\"2/x\""), QStringLiteral("\""),
                                           QStringLiteral("/q 2/it's/$HOME/`x`;\\/quake2")));

TEST(ReplaceCommandProgram, KeepsAPlainNamePlain)
{
    EXPECT_EQ(
        replaceCommandProgram(QStringLiteral("\"/q2/QUAKE2\" +exec kzm.cfg"), QStringLiteral("/q2/quake2")),
        QStringLiteral("/q2/quake2 +exec kzm.cfg"));
}

TEST(RecordingProcessLauncher, RecordsEveryStartAndAnswersAsTold)
{
    RecordingProcessLauncher launcher;
    EXPECT_TRUE(launcher.startCommandLine(QStringLiteral("quake2 +map q2dm1"), QStringLiteral("/q2"),
                                          ProcessLauncher::WindowState::Maximized));
    launcher.setSucceeds(false);
    EXPECT_FALSE(launcher.startBatch(QStringLiteral("/q2/tarvex/kzm.sh"), QStringLiteral("/q2")));
    ASSERT_EQ(launcher.calls().size(), 2);
    EXPECT_EQ(launcher.calls()[0].kind, RecordingProcessLauncher::Kind::CommandLine);
    EXPECT_EQ(launcher.calls()[0].state, ProcessLauncher::WindowState::Maximized);
    EXPECT_EQ(launcher.calls()[1].kind, RecordingProcessLauncher::Kind::Batch);
    EXPECT_EQ(launcher.calls()[1].workingDirectory, QStringLiteral("/q2"));
    EXPECT_EQ(launcher.commandLines(), QStringList{"quake2 +map q2dm1"});
    EXPECT_EQ(launcher.batches(), QStringList{"/q2/tarvex/kzm.sh"});
}

#ifndef Q_OS_WIN

// Points the stand-in game's log somewhere for one test.
class LogEnvironment final
{
public:
    explicit LogEnvironment(const QString &path)
        : m_had(qEnvironmentVariableIsSet("KZM_FAKE_GAME_LOG")), m_old(qgetenv("KZM_FAKE_GAME_LOG"))
    {
        if (path.isEmpty())
            qunsetenv("KZM_FAKE_GAME_LOG");
        else
            qputenv("KZM_FAKE_GAME_LOG", path.toLocal8Bit());
    }
    ~LogEnvironment()
    {
        if (m_had)
            qputenv("KZM_FAKE_GAME_LOG", m_old);
        else
            qunsetenv("KZM_FAKE_GAME_LOG");
    }

private:
    bool m_had;
    QByteArray m_old;
};

const QByteArray kConfig = "echo\r\necho Tarvex Bot Launcher\r\nset fraglimit 30\r\n\r\n";

TEST(SystemProcessLauncher, StartsTheGameDetachedInItsDirectoryWithSplitArguments)
{
    GameTreeBuilder tree(QStringLiteral("Quake II"));
    tree.addGameExecutable()
        .addMod(QStringLiteral("tarvex"))
        .addFile(QStringLiteral("tarvex/kzm.cfg"), kConfig);
    const QString log = tree.siblingDirectory(QStringLiteral("logs")) + QStringLiteral("/game.log");
    LogEnvironment env(log);

    SystemProcessLauncher launcher;
    const QString command =
        QLatin1Char('"') + tree.path(QStringLiteral("quake2")) +
        QStringLiteral("\" +set game tarvex +set name \"Big Bot\" +exec kzm.cfg +map q2dm1");
    ASSERT_TRUE(
        launcher.startCommandLine(command, tree.gameDirectory(), ProcessLauncher::WindowState::Maximized));

    const QList<FakeGameRun> runs = FakeGameLog::waitForRuns(log);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].arguments, (QStringList{"+set", "game", "tarvex", "+set", "name", "Big Bot", "+exec",
                                              "kzm.cfg", "+map", "q2dm1"}));
    EXPECT_EQ(QFileInfo(runs[0].workingDirectory).canonicalFilePath(),
              QFileInfo(tree.gameDirectory()).canonicalFilePath());
    EXPECT_EQ(runs[0].config, std::optional<QByteArray>(kConfig));
}

TEST(SystemProcessLauncher, ReportsAStartThatCannotHappen)
{
    GameTreeBuilder tree;
    tree.addGameExecutable();
    SystemProcessLauncher launcher;
    const auto maximized = ProcessLauncher::WindowState::Maximized;
    EXPECT_FALSE(launcher.startCommandLine(QLatin1Char('"') + tree.path(QStringLiteral("nothere")) +
                                               QStringLiteral("\" +map q2dm1"),
                                           tree.gameDirectory(), maximized));
    EXPECT_FALSE(launcher.startCommandLine(QString(), tree.gameDirectory(), maximized));
    // A game started outside its directory would not find its files.
    EXPECT_FALSE(launcher.startCommandLine(tree.path(QStringLiteral("quake2")),
                                           tree.path(QStringLiteral("gone")), maximized));
    EXPECT_FALSE(launcher.startBatch(tree.path(QStringLiteral("tarvex/kzm.sh")), tree.gameDirectory()));
}

TEST(SystemProcessLauncher, RunsTheLaunchScriptWhichSourcesTheUserScriptAndStartsTheGame)
{
    GameTreeBuilder tree(QStringLiteral("Quake II"));
    tree.addGameExecutable()
        .addMod(QStringLiteral("ctf"))
        .addFile(QStringLiteral("ctf/kzm.cfg"), kConfig)
        .addFile(QStringLiteral("tarvex/kzm3dfx.sh"),
                 "KZM_FROM_USER_SCRIPT=1\nprintf sourced > sourced.txt\n");
    LogEnvironment env{QString()}; // the game logs into its working directory
    const PlatformFlavour &posix = PlatformFlavour::posix();
    const QString command = QLatin1Char('"') + tree.path(QStringLiteral("quake2")) +
                            QStringLiteral("\" +set game ctf +set hostname \"My Server\" +exec kzm.cfg");
    const QString script = tree.path(QStringLiteral("tarvex/kzm.sh"));
    ASSERT_TRUE(writeFileAtomically(
        script, posix.launchBatchText(tree.path(QStringLiteral("tarvex/kzm3dfx.sh")), command).toUtf8()));

    SystemProcessLauncher launcher;
    ASSERT_TRUE(launcher.startBatch(script, tree.gameDirectory()));

    const QList<FakeGameRun> runs = FakeGameLog::waitForRuns(FakeGameLog::defaultPath(tree.gameDirectory()));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].arguments,
              (QStringList{"+set", "game", "ctf", "+set", "hostname", "My Server", "+exec", "kzm.cfg"}));
    EXPECT_EQ(QFileInfo(runs[0].workingDirectory).canonicalFilePath(),
              QFileInfo(tree.gameDirectory()).canonicalFilePath());
    EXPECT_EQ(runs[0].config, std::optional<QByteArray>(kConfig));
    EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("sourced.txt")))) << "the user script ran first";
}

#endif

TEST(FakeGameLog, KeepsOnlyCompleteRecords)
{
    const QByteArray text =
        "run\nprogram=%2Fq%2Fquake2\ncwd=%2Fq%202\narg=%2Bset\narg=a%0Ab\ncfg-missing\nend\n"
        "run\ncwd=%2Fq\narg=x\ncfg=" +
        QByteArray("echo\r\n").toBase64() + "\nend\nrun\ncwd=%2Fhalf\n";
    const QList<FakeGameRun> runs = FakeGameLog::parse(text);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].program, QStringLiteral("/q/quake2"));
    EXPECT_EQ(runs[0].workingDirectory, QStringLiteral("/q 2"));
    EXPECT_EQ(runs[0].arguments, (QStringList{"+set", "a\nb"}));
    EXPECT_FALSE(runs[0].config.has_value());
    EXPECT_EQ(runs[1].config, std::optional<QByteArray>("echo\r\n"));
    EXPECT_TRUE(FakeGameLog::read(QStringLiteral("/nonexistent/fakegame.log")).isEmpty());
}

} // namespace
