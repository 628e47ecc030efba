#include "launch/LaunchRunner.h"
#include "launch/CommandComposer.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProcessLauncher.h"
#include "platform/SystemProcessLauncher.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/EntryKinds.h"
#include "support/FakeGameLog.h"
#include "support/GameTreeBuilder.h"
#include "support/RowPrinter.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

class FakeProcesses final : public ProcessLauncher
{
public:
    bool succeed = true;
    QStringList commandLines;
    QStringList batches;
    QString workingDirectory;
    QString wine; // what the PATH holds as wine; nothing unless set

    bool start(const LaunchCommand &command, WindowState) override
    {
        commandLines << commandLineOf(command);
        workingDirectory = command.workingDirectory;
        return succeed;
    }
    bool startBatch(const QString &batchPath, const QString &wd) override
    {
        batches << batchPath;
        workingDirectory = wd;
        return succeed;
    }
    QString findProgram(const QString &name) const override
    {
        return name == QLatin1String("wine") ? wine : QString();
    }
};

void makeRunnable(const QString &path)
{
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Fixture
{
    QTemporaryDir program;
    QTemporaryDir game;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    LaunchSettings settings;
    test::ScriptedUserSeam user;
    FakeProcesses processes;
    int locationDialogs = 0;
    int editorsClosed = 0;
    int botSaves = 0;
    LaunchRunner runner{settings, location, where, user, processes, PlatformFlavour::posix(),
                        LaunchRunner::Hooks{[this] { ++botSaves; }, [this] { ++locationDialogs; },
                                            [this] { ++editorsClosed; }}};

    Fixture()
    {
        QDir(game.path()).mkpath(QStringLiteral("tarvex"));
        QDir(game.path()).mkpath(QStringLiteral("ctf"));
        QFile exe(game.filePath(QStringLiteral("quake2")));
        exe.open(QIODevice::WriteOnly);
        exe.close();
        makeRunnable(exe.fileName());
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), game.path());
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"),
                          QStringLiteral("quake2"));
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
        settings.setCheck(FieldId::chkClose, 0);
    }
    // The launch command as composed for the game's executable.
    QString command(const QString &executable = QStringLiteral("quake2")) const
    {
        return QLatin1Char('"') + game.filePath(executable) +
               QStringLiteral("\" +set game tarvex +exec kzm.cfg");
    }
};

const QString kLines = QStringLiteral("set game tarvex\r\nmap q2dm1\r\n");

} // namespace

TEST(LaunchRunner, WritesKzmCfgAndStartsTheCommandDirectly)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    Fixture fx;
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::Started);
    EXPECT_EQ(readAll(fx.game.filePath(QStringLiteral("tarvex/kzm.cfg"))),
              QByteArray("echo\r\necho Tarvex Bot Launcher\r\necho by the KZM developers\r\necho\r\n"
                         "set game tarvex\r\nmap q2dm1\r\n\r\n"));
    EXPECT_EQ(fx.processes.commandLines, QStringList{fx.command()});
    EXPECT_EQ(fx.processes.workingDirectory, fx.game.path());
    EXPECT_EQ(fx.botSaves, 1);
    EXPECT_FALSE(QFile::exists(fx.game.filePath(QStringLiteral("tarvex/kzm.sh"))));
    // The settings were saved into kzm.ini.
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Save"), QStringLiteral("gamedir"),
                               QString(), 49),
              QStringLiteral("tarvex"));
}

TEST(LaunchRunner, RunBatchWritesTheTwoLineScriptInTarvexEvenForAnotherMod)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    Fixture fx;
    fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    fx.settings.setCheck(FieldId::chkAddBatch, 1);
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::Started);
    EXPECT_TRUE(QFile::exists(fx.game.filePath(QStringLiteral("ctf/kzm.cfg"))));
    const QString batch = fx.game.filePath(QStringLiteral("tarvex/kzm.sh"));
    EXPECT_EQ(readAll(batch), (". '" + fx.game.path() + "/tarvex/kzm3dfx.sh'\n'" + fx.game.path() +
                               "/quake2' '+set' 'game' 'tarvex' '+exec' 'kzm.cfg'\n")
                                  .toUtf8());
    EXPECT_EQ(fx.processes.batches, QStringList{batch});
    EXPECT_TRUE(fx.processes.commandLines.isEmpty());
}

TEST(LaunchRunner, MissingExecutableIsReportedAndTheProgramStaysOpen)
{
    for (bool batch : {true, false}) {
        Fixture fx;
        QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
        fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);
        fx.settings.setCheck(FieldId::chkClose, 1);
        fx.processes.succeed = false;
        EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::NotStarted);
        ASSERT_EQ(fx.user.boxes().size(), 1);
        EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding executable used to launch Quake 2"));
        EXPECT_EQ(fx.user.boxes()[0].text,
                  "The file quake2 is not located in your " + fx.game.path() +
                      " directory. Please select\r\na different file or locate the executable used to start "
                      "Quake 2.");
        EXPECT_EQ(fx.user.boxes()[0].icon, UserSeam::Icon::Critical);
        EXPECT_EQ(fx.locationDialogs, 1);
        EXPECT_EQ(fx.editorsClosed, 1);
        // kzm.cfg was written before the check; the batch was not.
        EXPECT_TRUE(QFile::exists(fx.game.filePath(QStringLiteral("tarvex/kzm.cfg"))));
        EXPECT_FALSE(QFile::exists(fx.game.filePath(QStringLiteral("tarvex/kzm.sh"))));
        EXPECT_TRUE(fx.processes.batches.isEmpty());
    }
}

TEST(LaunchRunner, CloseOnLaunchAsksToEndTheProgram)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    Fixture fx;
    fx.settings.setCheck(FieldId::chkClose, 1);
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::StartedAndQuit);
}

TEST(LaunchRunner, AnUnwritableKzmCfgIsToldAndTheGameIsNotStarted)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    Fixture fx;
    fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("nosuchmod"));
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::NotStarted);
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error writing file"));
    EXPECT_TRUE(fx.user.boxes()[0].text.contains(QStringLiteral("nosuchmod/kzm.cfg")));
    EXPECT_TRUE(fx.processes.commandLines.isEmpty());
}

TEST(LaunchRunner, MakeBatchCreatesBothFilesOnceAndReportsAMissingTarvexDirectory)
{
    Fixture fx;
    EXPECT_TRUE(fx.runner.makeBatch());
    EXPECT_EQ(readAll(fx.game.filePath(QStringLiteral("tarvex/kzm3dfx.sh"))), QByteArray());
    QFile user(fx.game.filePath(QStringLiteral("tarvex/kzm3dfx.sh")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("export X=1\n");
    user.close();
    EXPECT_TRUE(fx.runner.makeBatch());
    EXPECT_EQ(readAll(fx.game.filePath(QStringLiteral("tarvex/kzm3dfx.sh"))), QByteArray("export X=1\n"));
    EXPECT_TRUE(fx.user.boxes().isEmpty());

    QDir(fx.game.filePath(QStringLiteral("tarvex"))).removeRecursively();
    EXPECT_FALSE(fx.runner.makeBatch());
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding Tarvex directory"));
    EXPECT_EQ(fx.user.boxes()[0].text,
              QStringLiteral("KZM cannot find your tarvex Directory. The directory\r\nlocation is incorrect in KZM "
                             "or the mod is not installed."));
    EXPECT_EQ(fx.locationDialogs, 1);
}

TEST(LaunchRunner, WindowsFlavourWritesTheCallLine)
{
    Fixture fx;
    const PlatformFlavour &w = PlatformFlavour::windows();
    EXPECT_EQ(
        w.launchBatchText(QStringLiteral("C:\\Quake2\\tarvex\\kzm3dfx.bat"),
                          LaunchCommand{QStringLiteral("C:\\Quake2\\quake2.exe"), {"+x"}, QString()}),
        QStringLiteral("CALL \"C:\\Quake2\\tarvex\\kzm3dfx.bat\"\r\n\"C:\\Quake2\\quake2.exe\" +x\r\n"));
}

namespace {

// What a launch started, whichever way: the program and its arguments.
QStringList startedWords(const Fixture &fx)
{
    if (!fx.processes.commandLines.isEmpty())
        return QProcess::splitCommand(fx.processes.commandLines.front());
    if (fx.processes.batches.isEmpty())
        return {};
    // The script's second line, read back by the shell's own rules.
    QProcess sh;
    sh.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("sed -n 2p \"$1\" | { read -r line; eval \"set -- $line\"; printf '%s\\n' \"$@\"; }"),
         QStringLiteral("sh"), fx.processes.batches.front()});
    sh.waitForFinished();
    QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QLatin1Char('\n'));
    words.removeLast();
    return words;
}

const QStringList kArguments = {"+set", "game", "tarvex", "+exec", "kzm.cfg"};

class ProgramEntry : public ::testing::TestWithParam<std::tuple<test::EntryCase, bool>>
{
};

// The executable stored as "quake2" is each kind of entry; a link to a file
// is that file, and a file of another case is the one started.
TEST_P(ProgramEntry, StartsOnlyAFileAndNamesItAsFound)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    const auto [entry, batch] = GetParam();
    Fixture fx;
    QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
    test::GameTreeBuilder tree;
    const test::MadeEntry made = test::makeEntry(tree, QStringLiteral("quake2"), entry, "#!/bin/sh\n");
    if (!made.fileBehind.isEmpty())
        makeRunnable(made.fileBehind);
    fx.location.setFields(tree.path(QStringLiteral("quake2")), QStringLiteral("quake2"),
                          tree.gameDirectory());
    QDir(tree.gameDirectory()).mkpath(QStringLiteral("tarvex"));
    fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);

    const QString command = QLatin1Char('"') + tree.path(QStringLiteral("quake2")) +
                            QStringLiteral("\" +set game tarvex +exec kzm.cfg");
    const auto outcome = fx.runner.launch(command, kLines);
    if (entry.isFile()) {
        EXPECT_EQ(outcome, LaunchRunner::Outcome::Started);
        EXPECT_EQ(startedWords(fx), QStringList{made.path} + kArguments);
        EXPECT_TRUE(fx.user.boxes().isEmpty());
    } else {
        EXPECT_EQ(outcome, LaunchRunner::Outcome::NotStarted);
        EXPECT_TRUE(fx.processes.commandLines.isEmpty());
        EXPECT_TRUE(fx.processes.batches.isEmpty());
        ASSERT_EQ(fx.user.boxes().size(), 1);
        EXPECT_EQ(fx.user.boxes()[0].title,
                  QStringLiteral("Error finding executable used to launch Quake 2"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ProgramEntry,
                         ::testing::Combine(::testing::ValuesIn(test::entryCases()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ProgramEntry::ParamType> &info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
                         });

struct ProgramRow
{
    const char *label;
    const char *onDisk; // the file in the game directory
    QFile::Permissions mode;
    const char *stored; // the executable the game location holds
    const char *wine;   // wine on the PATH, or nullptr
    bool started;
    QStringList program; // what starts it: the file as found, or wine and the file
};

using kzm::test::PrintTo;

const QFile::Permissions kReadable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kRunnable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

class ProgramCheck : public ::testing::TestWithParam<std::tuple<ProgramRow, bool>>
{
};

TEST_P(ProgramCheck, StartsInBothWaysTheFileThatWasCheckedOrTellsWhyNot)
{
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    const auto [row, batch] = GetParam();
    Fixture fx;
    QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
    const QString file = fx.game.filePath(QLatin1String(row.onDisk));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(file, row.mode));
    const QString stored = QLatin1String(row.stored);
    fx.location.setFields(fx.game.filePath(stored), stored, fx.game.path());
    fx.processes.wine = row.wine ? QLatin1String(row.wine) : QString();
    fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);

    const auto outcome = fx.runner.launch(fx.command(stored), kLines);
    if (!row.started) {
        EXPECT_EQ(outcome, LaunchRunner::Outcome::NotStarted);
        ASSERT_EQ(fx.user.boxes().size(), 1);
        EXPECT_EQ(fx.user.boxes()[0].title,
                  QStringLiteral("Error finding executable used to launch Quake 2"));
        EXPECT_EQ(fx.user.boxes()[0].text,
                  "The file " + stored + " is not located in your " + fx.game.path() +
                      " directory. Please select\r\na different file or locate the executable used to start "
                      "Quake 2.");
        EXPECT_TRUE(startedWords(fx).isEmpty());
        EXPECT_FALSE(QFile::exists(fx.game.filePath(QStringLiteral("tarvex/kzm.sh"))));
        return;
    }
    EXPECT_EQ(outcome, LaunchRunner::Outcome::Started);
    EXPECT_TRUE(fx.user.boxes().isEmpty());
    QStringList expected;
    for (const QString &word : row.program)
        expected << (word == QLatin1String("<file>") ? file : word);
    // A direct start passes an .exe to wine itself; the script names wine.
    if (!batch && row.wine && expected.size() > 1)
        expected.removeFirst();
    EXPECT_EQ(startedWords(fx), expected + kArguments);
}

INSTANTIATE_TEST_SUITE_P(
    Executables, ProgramCheck,
    ::testing::Combine(
        ::testing::Values(
            ProgramRow{"AsStored", "quake2", kRunnable, "quake2", nullptr, true, {"<file>"}},
            ProgramRow{"StoredInCapitals", "quake2", kRunnable, "QUAKE2", nullptr, true, {"<file>"}},
            ProgramRow{"FileInCapitals", "QUAKE2", kRunnable, "quake2", nullptr, true, {"<file>"}},
            ProgramRow{"WithoutItsRunBit", "quake2", kReadable, "quake2", nullptr, false, {}},
            ProgramRow{"StoredInCapitalsWithoutItsRunBit", "quake2", kReadable, "QUAKE2", nullptr, false, {}},
            ProgramRow{"ExeThroughWine",
                       "quake2.exe",
                       kReadable,
                       "quake2.exe",
                       "/usr/bin/wine",
                       true,
                       {"/usr/bin/wine", "<file>"}},
            ProgramRow{"ExeInCapitalsThroughWine",
                       "QUAKE2.EXE",
                       kReadable,
                       "quake2.exe",
                       "/usr/bin/wine",
                       true,
                       {"/usr/bin/wine", "<file>"}},
            ProgramRow{"ExeWithoutWine", "quake2.exe", kReadable, "quake2.exe", nullptr, false, {}},
            ProgramRow{"Missing", "other", kRunnable, "quake2", nullptr, false, {}}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<ProgramCheck::ParamType> &info) {
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
    });

} // namespace

#ifndef Q_OS_WIN
namespace {

// Game folders whose names the shell would take as code outside single
// quotes. The launch runs for real, through /bin/sh for the script, and the
// stand-in game must start in its folder with every argument whole; had a
// name run as code, "ran" would exist.
class ShellNames : public ::testing::TestWithParam<std::tuple<const char *, bool>>
{
};

TEST_P(ShellNames, TheGameStartsInAFolderOfThatNameAndNothingElseRuns)
{
    const auto [name, batch] = GetParam();
    test::GameTreeBuilder tree(QString::fromUtf8(name));
    tree.addGameExecutable().addMod(QStringLiteral("tarvex"));
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    const PlatformFlavour &posix = PlatformFlavour::posix();
    GameLocation location{where, posix};
    location.setFields(tree.path(QStringLiteral("quake2")), QStringLiteral("quake2"), tree.gameDirectory());
    LaunchSettings settings;
    settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    settings.setCheck(FieldId::chkClose, 0);
    settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);
    test::ScriptedUserSeam user;
    SystemProcessLauncher processes;
    LaunchRunner runner{settings, location, where, user, processes, posix, LaunchRunner::Hooks{}};
    ASSERT_TRUE(runner.makeBatch());

    const CommandTexts texts =
        composeCommand(settings, commandInputs(0, location.directory(), location.executable(), posix));
    ASSERT_EQ(runner.launch(texts.commander, texts.configLine), LaunchRunner::Outcome::Started)
        << user.titles().join(QStringLiteral(", ")).toStdString();

    const QList<test::FakeGameRun> runs =
        test::FakeGameLog::waitForRuns(test::FakeGameLog::defaultPath(tree.gameDirectory()));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(QFileInfo(runs[0].workingDirectory).canonicalFilePath(),
              QFileInfo(tree.gameDirectory()).canonicalFilePath());
    EXPECT_EQ(runs[0].arguments.mid(0, 4), (QStringList{"+set", "game", "tarvex", "+exec"}));
    EXPECT_TRUE(runs[0].config.has_value());
    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("ran"))));
    EXPECT_TRUE(user.boxes().isEmpty()) << user.titles().join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Folders, ShellNames,
                         ::testing::Combine(::testing::Values("Games $HOME `touch ran`", "Games $(touch ran)",
                                                              "Quake \"II\"", "it's Quake", "back\\slash\\",
                                                              "semi;colon; touch ran", "  blanks   around  ",
                                                              "all $x `touch ran` \"y\" 'z' \\w ;touch ran"),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ShellNames::ParamType> &info) {
                             return "Folder" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
                         });

} // namespace
#endif

namespace {

class UserBatchEntry : public ::testing::TestWithParam<test::EntryCase>
{
};

// The user's batch is left as it is when it is a file of any case; a folder in
// its place is told; a dangling link is written through, which makes its target.
TEST_P(UserBatchEntry, MakeBatchKeepsAFileAndMakesOneOnlyWhereNoneIs)
{
    const test::EntryCase entry = GetParam();
    Fixture fx;
    test::GameTreeBuilder tree;
    tree.addDirectory(QStringLiteral("tarvex"));
    const test::MadeEntry made =
        test::makeEntry(tree, QStringLiteral("tarvex/kzm3dfx.sh"), entry, "export X=1\n");
    fx.location.setFields(tree.path(QStringLiteral("quake2")), QStringLiteral("quake2"),
                          tree.gameDirectory());

    EXPECT_EQ(fx.runner.makeBatch(), !entry.isDirectory());
    EXPECT_EQ(fx.user.boxes().size(), entry.isDirectory() ? 1 : 0);
    if (entry.isFile()) {
        EXPECT_EQ(readAll(made.fileBehind), QByteArray("export X=1\n"));
    } else if (entry.kind == test::EntryKind::DanglingLink) {
        EXPECT_TRUE(QFileInfo(made.path).isSymLink());
        EXPECT_TRUE(QFileInfo(made.path).isFile()) << "the link's target was made";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UserBatchEntry, ::testing::ValuesIn(test::entryCases()),
                         test::entryCaseName);

} // namespace
