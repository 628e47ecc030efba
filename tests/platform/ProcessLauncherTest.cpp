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
// GoogleTest finds PrintTo through the namespace of the printed type, so it has to stand in kzm.
// The bar between arguments shows where each one ends: [+set|name|Big Bot] is three arguments, not
// four.
void PrintTo(const ProcessInvocation &invocation, std::ostream *os)
{
    *os << invocation.program.toStdString() << " ["
        << invocation.arguments.join(QStringLiteral("|")).toStdString() << "]";
}
// Names the working directory as well, which an invocation does not show: quake2 [+map|q2dm1] in
// /q2.
void PrintTo(const LaunchCommand &command, std::ostream *os)
{
    *os << command.program.toStdString() << " [" << command.arguments.join(QStringLiteral("|")).toStdString()
        << "] in " << command.workingDirectory.toStdString();
}
} // namespace kzm

namespace {

// The working directory stays empty, because a command line has no place for one and these values
// are compared with split lines.
LaunchCommand commandOf(const QString &program, const QStringList &arguments)
{
    return LaunchCommand{program, arguments, QString()};
}

struct SplitRow
{
    // Becomes the end of the test's name, so it must be unique in the table and hold no blanks or
    // punctuation.
    const char *label;
    QString commandLine;
    // No value means that the line names no program, which is not the same as a program without
    // arguments.
    std::optional<LaunchCommand> expected;
};

using kzm::test::PrintTo;

class SplitLaunchCommandRows : public ::testing::TestWithParam<SplitRow>
{
};

TEST_P(SplitLaunchCommandRows, GivesProgramAndArguments)
{
    EXPECT_EQ(splitLaunchCommand(GetParam().commandLine), GetParam().expected);
}

// Quotes keep blanks inside a word and are themselves dropped. In the row "EmptyQuotedProgram"
// arguments follow an empty program; the whole line is refused, and +map does not move up to
// become the program.
INSTANTIATE_TEST_SUITE_P(
    Commands, SplitLaunchCommandRows,
    ::testing::Values(
        SplitRow{
            "QuotedProgramWithBlank",
            QStringLiteral("\"/games/Quake II/quake2\" +set game tarvex +map q2dm1"),
            commandOf(QStringLiteral("/games/Quake II/quake2"), {"+set", "game", "tarvex", "+map", "q2dm1"})},
        SplitRow{"QuotedArgumentStaysOneWord", QStringLiteral("quake2 +set name \"Big Bot\" +exec kzm.cfg"),
                 commandOf(QStringLiteral("quake2"), {"+set", "name", "Big Bot", "+exec", "kzm.cfg"})},
        SplitRow{"Empty", QString(), std::nullopt}, SplitRow{"Blank", QStringLiteral("   "), std::nullopt},
        SplitRow{"EmptyQuotedProgram", QStringLiteral("\"\" +map q2dm1"), std::nullopt},
        SplitRow{"OnlyAnEmptyQuotedProgram", QStringLiteral(" \"\""), std::nullopt}),
    [](const ::testing::TestParamInfo<SplitRow> &info) { return std::string(info.param.label); });

const QString kWine = QStringLiteral("/usr/bin/wine");

struct WineRow
{
    const char *label;
    QString program;
    // Empty where no Wine was found.
    QString wine;
    ProcessInvocation expected;
};

class PosixInvocationRows : public ::testing::TestWithParam<WineRow>
{
};

// The same two arguments go in for each row, so the result shows whether the program moved in
// front of them: three arguments through Wine, two without.
TEST_P(PosixInvocationRows, StartsAnExeThroughWineWhenThereIsOne)
{
    EXPECT_EQ(posixInvocation(commandOf(GetParam().program, {"+map", "q2dm1"}), GetParam().wine),
              GetParam().expected);
}

// The ending is matched in any case but passed on as it was spelled, as QUAKE2.EXE shows. A Wine
// path alone changes nothing for a program without that ending.
INSTANTIATE_TEST_SUITE_P(
    Programs, PosixInvocationRows,
    ::testing::Values(WineRow{"ExeThroughWine", QStringLiteral("/games/q2/quake2.exe"), kWine,
                              ProcessInvocation{kWine, {"/games/q2/quake2.exe", "+map", "q2dm1"}}},
                      WineRow{"ExeIgnoringCase", QStringLiteral("/games/q2/QUAKE2.EXE"), kWine,
                              ProcessInvocation{kWine, {"/games/q2/QUAKE2.EXE", "+map", "q2dm1"}}},
                      WineRow{"ExeWithoutWineStartsDirectly", QStringLiteral("/games/q2/quake2.exe"),
                              QString(),
                              ProcessInvocation{QStringLiteral("/games/q2/quake2.exe"), {"+map", "q2dm1"}}},
                      WineRow{"NoExeStartsDirectly", QStringLiteral("quake2"), kWine,
                              ProcessInvocation{QStringLiteral("quake2"), {"+map", "q2dm1"}}}),
    [](const ::testing::TestParamInfo<WineRow> &info) { return std::string(info.param.label); });

TEST(BatchInvocation, RunsTheScriptWithBinSh)
{
    // The path is an argument of its own and not part of a shell command, so the blank in "/q 2"
    // needs no quotes. The parentheses around the expected value are needed, as the macro would
    // otherwise split it at the comma inside the braces.
    EXPECT_EQ(BatchInvocation(QStringLiteral("/q 2/tarvex/kzm.sh")),
              (ProcessInvocation{QStringLiteral("/bin/sh"), {"/q 2/tarvex/kzm.sh"}}));
}

// Words as folder names hold them; each must come back whole from the line
// a command is written as, as the program and as an argument.
class CommandWord : public ::testing::TestWithParam<QString>
{
};

TEST_P(CommandWord, ComesBackWholeFromTheCommandLineAsProgramAndArgument)
{
    const QString word = GetParam();
    // An argument with a blank follows the word, so a quote closed too early or too late would
    // spoil the arguments as well.
    const LaunchCommand asProgram = commandOf(word, {"+set", "name", "Big Bot"});
    EXPECT_EQ(splitLaunchCommand(commandLineOf(asProgram)), asProgram)
        << commandLineOf(asProgram).toStdString();
    // Here the word ends the line, which tests a closing quote with nothing after it.
    const LaunchCommand asArgument = commandOf(QStringLiteral("quake2"), {word});
    EXPECT_EQ(splitLaunchCommand(commandLineOf(asArgument)), asArgument)
        << commandLineOf(asArgument).toStdString();
}

// The words hold blanks, quotes at the start, in the middle, doubled and alone, and characters a
// shell would act on. The word "/q2" has quotes of its own: written as it stands, it would be
// split into /q2 without them.
INSTANTIATE_TEST_SUITE_P(Names, CommandWord,
                         ::testing::Values(QStringLiteral("/q2/quake2"), QStringLiteral("/Quake II/quake2"),
                                           QStringLiteral("/a\"b/quake2"), QStringLiteral("\"/q2\""),
                                           QStringLiteral("/q\"\"2/x\""), QStringLiteral("\""),
                                           QStringLiteral("/q 2/it's/$HOME/`x`;\\/quake2")));

// The program is quoted although it holds no blank, while an argument is quoted only where it
// needs it: hostname stays bare, "My Server" does not. Backslashes are not doubled.
TEST(CommandLineOf, QuotesTheProgramAsTheComposerDoesAndPlainArgumentsNot)
{
    EXPECT_EQ(
        commandLineOf(commandOf(QStringLiteral("C:\\Quake2\\quake2.exe"), {"+set", "hostname", "My Server"})),
        QStringLiteral("\"C:\\Quake2\\quake2.exe\" +set hostname \"My Server\""));
}

TEST(RecordingProcessLauncher, RecordsEveryStartAndAnswersAsTold)
{
    RecordingProcessLauncher launcher;
    EXPECT_TRUE(
        launcher.start(LaunchCommand{QStringLiteral("quake2"), {"+map", "q2dm1"}, QStringLiteral("/q2")},
                       ProcessLauncher::WindowState::Maximized));
    launcher.setSucceeds(false);
    EXPECT_FALSE(launcher.startBatch(QStringLiteral("/q2/tarvex/kzm.sh"), QStringLiteral("/q2")));
    // A start answered with false is recorded too, hence two calls. The assertion ends the test
    // here if one is missing, because the lines below index the list.
    ASSERT_EQ(launcher.calls().size(), 2);
    EXPECT_EQ(launcher.calls()[0].kind, RecordingProcessLauncher::Kind::CommandLine);
    EXPECT_EQ(launcher.calls()[0].state, ProcessLauncher::WindowState::Maximized);
    EXPECT_EQ(launcher.calls()[1].kind, RecordingProcessLauncher::Kind::Batch);
    EXPECT_EQ(launcher.calls()[1].workingDirectory, QStringLiteral("/q2"));
    EXPECT_EQ(launcher.calls()[0].command.workingDirectory, QStringLiteral("/q2"));
    // Each list holds the calls of its own kind only, so the script does not turn up among the
    // command lines.
    EXPECT_EQ(launcher.commandLines(), QStringList{"\"quake2\" +map q2dm1"});
    EXPECT_EQ(launcher.batches(), QStringList{"/q2/tarvex/kzm.sh"});
}

#ifndef Q_OS_WIN

// Points the stand-in game's log somewhere for one test.
class LogEnvironment final
{
public:
    // Both members take the old state before the body changes the variable. An empty path removes
    // the variable instead of setting it to nothing, which leaves the game to its default log.
    explicit LogEnvironment(const QString &path)
        : m_had(qEnvironmentVariableIsSet("KZM_FAKE_GAME_LOG")), m_old(qgetenv("KZM_FAKE_GAME_LOG"))
    {
        if (path.isEmpty())
            qunsetenv("KZM_FAKE_GAME_LOG");
        else
            qputenv("KZM_FAKE_GAME_LOG", path.toLocal8Bit());
    }
    // Runs also when a failed assertion leaves the test early, so the path does not reach the next
    // test.
    ~LogEnvironment()
    {
        if (m_had)
            qputenv("KZM_FAKE_GAME_LOG", m_old);
        else
            qunsetenv("KZM_FAKE_GAME_LOG");
    }

private:
    // Needed beside the old value, because qgetenv gives an empty array both for a variable that
    // is not set and for one set to nothing.
    bool m_had;
    QByteArray m_old;
};

// CR LF line ends and an empty last line, so that a comparison of bytes shows a change to either.
const QByteArray kConfig = "echo\r\necho Tarvex Bot Launcher\r\nset fraglimit 30\r\n\r\n";

TEST(SystemProcessLauncher, StartsTheGameDetachedInItsDirectoryWithSplitArguments)
{
    GameTreeBuilder tree(QStringLiteral("Quake II"));
    tree.addGameExecutable()
        .addMod(QStringLiteral("tarvex"))
        .addFile(QStringLiteral("tarvex/kzm.cfg"), kConfig);
    const QString log = tree.siblingDirectory(QStringLiteral("logs")) + QStringLiteral("/game.log");
    // A process gets its environment when it is started, so this has to come before the launcher
    // is used.
    LogEnvironment env(log);

    SystemProcessLauncher launcher;
    const LaunchCommand command{
        tree.path(QStringLiteral("quake2")),
        {"+set", "game", "tarvex", "+set", "name", "Big Bot", "+exec", "kzm.cfg", "+map", "q2dm1"},
        tree.gameDirectory()};
    ASSERT_TRUE(launcher.start(command, ProcessLauncher::WindowState::Maximized));

    // The game runs detached and start() does not wait for its end; the log is the only sign of
    // what it was given.
    const QList<FakeGameRun> runs = FakeGameLog::waitForRuns(log);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].arguments, (QStringList{"+set", "game", "tarvex", "+set", "name", "Big Bot", "+exec",
                                              "kzm.cfg", "+map", "q2dm1"}));
    // Both sides are resolved first, because a temporary folder may be reached through a link and
    // the two paths would then differ as text.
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
    EXPECT_FALSE(launcher.start(
        LaunchCommand{tree.path(QStringLiteral("nothere")), {"+map", "q2dm1"}, tree.gameDirectory()},
        maximized));
    // A game started outside its directory would not find its files.
    EXPECT_FALSE(launcher.start(
        LaunchCommand{tree.path(QStringLiteral("quake2")), {}, tree.path(QStringLiteral("gone"))},
        maximized));
    // The shell that runs scripts does exist and would start, so the missing script must be
    // noticed before that, or the answer would be true.
    EXPECT_FALSE(launcher.startBatch(tree.path(QStringLiteral("tarvex/kzm.sh")), tree.gameDirectory()));
}

TEST(SystemProcessLauncher, RunsTheLaunchScriptWhichSourcesTheUserScriptAndStartsTheGame)
{
    GameTreeBuilder tree(QStringLiteral("Quake II"));
    // The user script writes sourced.txt by a relative name, so the place where the file turns up
    // also shows the directory the script ran in.
    tree.addGameExecutable()
        .addMod(QStringLiteral("ctf"))
        .addFile(QStringLiteral("ctf/kzm.cfg"), kConfig)
        .addFile(QStringLiteral("tarvex/kzm3dfx.sh"),
                 "KZM_FROM_USER_SCRIPT=1\nprintf sourced > sourced.txt\n");
    LogEnvironment env{QString()}; // the game logs into its working directory
    const PlatformFlavour &posix = PlatformFlavour::posix();
    const LaunchCommand command{tree.path(QStringLiteral("quake2")),
                                {"+set", "game", "ctf", "+set", "hostname", "My Server", "+exec", "kzm.cfg"},
                                tree.gameDirectory()};
    const QString script = tree.path(QStringLiteral("tarvex/kzm.sh"));
    ASSERT_TRUE(writeFileAtomically(
        script, posix.launchBatchText(tree.path(QStringLiteral("tarvex/kzm3dfx.sh")), command).toUtf8()));

    SystemProcessLauncher launcher;
    ASSERT_TRUE(launcher.startBatch(script, tree.gameDirectory()));

    const QList<FakeGameRun> runs = FakeGameLog::waitForRuns(FakeGameLog::defaultPath(tree.gameDirectory()));
    ASSERT_EQ(runs.size(), 1);
    // "My Server" has been through the text of a shell script and must still arrive as one
    // argument.
    EXPECT_EQ(runs[0].arguments,
              (QStringList{"+set", "game", "ctf", "+set", "hostname", "My Server", "+exec", "kzm.cfg"}));
    EXPECT_EQ(QFileInfo(runs[0].workingDirectory).canonicalFilePath(),
              QFileInfo(tree.gameDirectory()).canonicalFilePath());
    EXPECT_EQ(runs[0].config, std::optional<QByteArray>(kConfig));
    // Looked for only after the game's record is in, since startBatch() may return before the
    // script has done its work.
    EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("sourced.txt")))) << "the user script ran first";
}

#endif

TEST(FakeGameLog, KeepsOnlyCompleteRecords)
{
    // Three records: one without a config, one with a config in Base64, and one that breaks off
    // before its "end". Values are percent-encoded, so a line break inside an argument, a%0Ab,
    // cannot pass for the end of its line.
    const QByteArray text =
        "run\nprogram=%2Fq%2Fquake2\ncwd=%2Fq%202\narg=%2Bset\narg=a%0Ab\ncfg-missing\nend\n"
        "run\ncwd=%2Fq\narg=x\ncfg=" +
        QByteArray("echo\r\n").toBase64() + "\nend\nrun\ncwd=%2Fhalf\n";
    const QList<FakeGameRun> runs = FakeGameLog::parse(text);
    // The third record is dropped, as happens when the log is read while a game is still writing
    // it.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].program, QStringLiteral("/q/quake2"));
    EXPECT_EQ(runs[0].workingDirectory, QStringLiteral("/q 2"));
    EXPECT_EQ(runs[0].arguments, (QStringList{"+set", "a\nb"}));
    // No value says that there was no config, which an empty one would not.
    EXPECT_FALSE(runs[0].config.has_value());
    EXPECT_EQ(runs[1].config, std::optional<QByteArray>("echo\r\n"));
    // A log that does not exist reads as no runs and not as an error, so it can be looked at
    // before the game has written it.
    EXPECT_TRUE(FakeGameLog::read(QStringLiteral("/nonexistent/fakegame.log")).isEmpty());
}

} // namespace
