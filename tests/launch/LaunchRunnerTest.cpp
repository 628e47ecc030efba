#include "launch/LaunchRunner.h"
#include "launch/CommandComposer.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProcessLauncher.h"
#include "platform/SystemProcessLauncher.h"
#include "platform/TextCodec.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/EntryKinds.h"
#include "support/FakeGameLog.h"
#include "support/GameTreeBuilder.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace kzm;

namespace {

// Starts nothing: each call is written down and answered with succeed. A launch is expected to
// fill one of the two lists, so a test can tell from them which way was taken, and that nothing
// was tried when both are empty.
class FakeProcesses final : public ProcessLauncher
{
public:
    // The answer to both kinds of start. Calls are recorded even when it is false, so a refused
    // start still shows in the lists.
    bool succeed = true;
    QStringList commandLines;
    QStringList batches;
    // The folder of the latest start of either kind; an earlier one is overwritten.
    QString workingDirectory;
    QString wine; // what the PATH holds as wine; nothing unless set

    bool startCommandLine(const QString &commandLine, const QString &wd, WindowState) override
    {
        commandLines << commandLine;
        workingDirectory = wd;
        return succeed;
    }
    bool startBatch(const QString &batchPath, const QString &wd) override
    {
        batches << batchPath;
        workingDirectory = wd;
        return succeed;
    }
    // Any name but wine comes back empty, as does wine itself until a test sets it, so the result
    // does not depend on what the host has installed.
    QString findProgram(const QString &name) const override
    {
        return name == QLatin1String("wine") ? wine : QString();
    }
};

// Adds the three run bits to the permissions the file already has. The file must exist, since its
// present permissions are read first.
void makeRunnable(const QString &path)
{
    QFile::setPermissions(path,
                          QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// A file that cannot be opened gives the text <missing> instead of no bytes, so that a comparison
// with an empty QByteArray passes only for a file that exists and is empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The members are built in the order they are declared, and the later ones take references to the
// earlier ones, so the order matters: the folders come before where, where before location, and
// the runner last.
struct Fixture
{
    // The body runs after all members exist, so the Path values reach the profile when location
    // has already been built. The tests that do not call setFields count on location finding them
    // there. The flavour is kept by reference and must outlive the fixture.
    explicit Fixture(const PlatformFlavour &f = PlatformFlavour::posix()) : flavour(f)
    {
        QDir(game.path()).mkpath(QStringLiteral("tarvex"));
        QDir(game.path()).mkpath(QStringLiteral("ctf"));
        // An empty file is enough for the game here, because the fake launcher never runs it. It
        // does need the run bit, as a POSIX launch refuses a file without one.
        QFile exe(game.filePath(QStringLiteral("quake2")));
        exe.open(QIODevice::WriteOnly);
        exe.close();
        makeRunnable(exe.fileName());
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), game.path());
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"),
                          QStringLiteral("quake2"));
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
        // With this off a successful launch gives Started; with it on it gives StartedAndQuit,
        // which tests that want that result set for themselves.
        settings.setCheck(FieldId::chkClose, 0);
    }

    const PlatformFlavour &flavour;
    QTemporaryDir program;
    QTemporaryDir game;
    SettingsLocation where{program.path(), flavour.separator};
    GameLocation location{where, flavour};
    LaunchSettings settings;
    test::ScriptedUserSeam user;
    FakeProcesses processes;
    int locationDialogs = 0;
    int editorsClosed = 0;
    int botSaves = 0;
    // The hooks are, in this order, saving the bots, opening the location dialog and closing the
    // editors. The lambdas hold this, so a fixture has to stay where it was built: a copy would
    // count into the old one.
    LaunchRunner runner{settings, location, where, user, processes, flavour,
                        LaunchRunner::Hooks{[this] { ++botSaves; }, [this] { ++locationDialogs; },
                                            [this] { ++editorsClosed; }}};

    // The launch command as composed for the game's executable.
    QString command(const QString &executable = QStringLiteral("quake2")) const
    {
        // For a game folder /tmp/g this gives "/tmp/g/quake2" +set game tarvex +exec kzm.cfg. The
        // text is fixed and does not follow the settings: a test that selects ctf still passes
        // game tarvex here.
        return QLatin1Char('"') + game.filePath(executable) +
               QStringLiteral("\" +set game tarvex +exec kzm.cfg");
    }
};

// Configuration lines as a caller hands them to launch, each already ended with CR LF.
const QString kLines = QStringLiteral("set game tarvex\r\nmap q2dm1\r\n");

} // namespace

// The tests below launch with this system's own flavour: the run bit and
// /bin/sh on POSIX, cmd's batch on Windows.
TEST(LaunchRunner, WritesKzmCfgAndStartsTheCommandDirectly)
{
    Fixture fx(PlatformFlavour::host());
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::Started);
    // The expected file is four echo lines, then kLines unchanged, then one more CR LF. As kLines
    // ends its own last line, the file closes with an empty line.
    EXPECT_EQ(readAll(fx.game.filePath(QStringLiteral("tarvex/kzm.cfg"))),
              QByteArray("echo\r\necho Tarvex Bot Launcher\r\necho by the KZM developers\r\necho\r\n"
                         "set game tarvex\r\nmap q2dm1\r\n\r\n"));
    EXPECT_EQ(fx.processes.commandLines, QStringList{fx.command()});
    // Canonical paths are compared because a temporary folder may be reached through a link or
    // another spelling, which would make equal folders differ as text.
    EXPECT_EQ(QFileInfo(fx.processes.workingDirectory).canonicalFilePath(),
              QFileInfo(fx.game.path()).canonicalFilePath());
    EXPECT_EQ(fx.botSaves, 1);
    // The batch option was not set, so a direct start must leave no script behind.
    EXPECT_FALSE(QFile::exists(fx.game.filePath(QStringLiteral("tarvex/") + fx.flavour.launchBatchName)));
    // The settings were saved into kzm.ini.
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Save"), QStringLiteral("gamedir"),
                               QString(), 49),
              QStringLiteral("tarvex"));
}

// Two folders are in play: kzm.cfg follows the selected mod, here ctf, while the launch script
// stays in tarvex whatever mod is selected. The fixture makes both folders.
TEST(LaunchRunner, RunBatchWritesTheTwoLineScriptInTarvexEvenForAnotherMod)
{
    Fixture fx(PlatformFlavour::host());
    fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    fx.settings.setCheck(FieldId::chkAddBatch, 1);
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::Started);
    EXPECT_TRUE(QFile::exists(fx.game.filePath(QStringLiteral("ctf/kzm.cfg"))));
    const QString batch = fx.game.filePath(QStringLiteral("tarvex/") + fx.flavour.launchBatchName);
    if (fx.flavour.isWindows()) {
        // CALL makes cmd come back after the user's batch; a batch started without it would end
        // the outer one, and the game's line would not be reached. The lines end with CR LF.
        EXPECT_EQ(readAll(batch), ("CALL \"" + fx.game.path() + "\\tarvex\\kzm3dfx.bat\"\r\n\"" + fx.game.path() +
                                   "/quake2\" +set game tarvex +exec kzm.cfg\r\n")
                                      .toLocal8Bit());
    } else {
        // The dot runs the user's script in the same shell, so variables it exports reach the game
        // on the next line. Every word of the command is put in single quotes of its own, and the
        // lines end with a bare LF, since sh would take a CR as part of the last word.
        EXPECT_EQ(readAll(batch), (". '" + fx.game.path() + "/tarvex/kzm3dfx.sh'\n'" + fx.game.path() +
                                   "/quake2' '+set' 'game' 'tarvex' '+exec' 'kzm.cfg'\n")
                                      .toUtf8());
    }
    // An ASSERT, because front() on an empty list below would be undefined.
    ASSERT_EQ(fx.processes.batches.size(), 1);
    EXPECT_EQ(QFileInfo(fx.processes.batches.front()).canonicalFilePath(), QFileInfo(batch).canonicalFilePath())
        << fx.processes.batches.front().toStdString();
    EXPECT_TRUE(fx.processes.commandLines.isEmpty());
}

// The order inside launch is what counts here: kzm.cfg is written, then the executable is looked
// for, and only after that would a script be written or anything started.
TEST(LaunchRunner, MissingExecutableIsReportedAndTheProgramStaysOpen)
{
    for (bool batch : {true, false}) {
        // A new fixture for each pass, so boxes, counters and files from the first do not leak
        // into the second. It has the POSIX flavour on any host, hence the kzm.sh looked for
        // below.
        Fixture fx;
        QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
        fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);
        // Closing on launch is on, yet the result must be NotStarted: a launch that failed must
        // not end the program.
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
        // After the message the user is taken to the location dialog once, and the open editors
        // are closed once.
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
    Fixture fx(PlatformFlavour::host());
    fx.settings.setCheck(FieldId::chkClose, 1);
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::StartedAndQuit);
}

// The folder nosuchmod does not exist and launch does not make it, so kzm.cfg cannot be opened for
// writing. The game must then stay unstarted, as it would run with no configuration from this
// launch.
TEST(LaunchRunner, AnUnwritableKzmCfgIsToldAndTheGameIsNotStarted)
{
    Fixture fx(PlatformFlavour::host());
    fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("nosuchmod"));
    EXPECT_EQ(fx.runner.launch(fx.command(), kLines), LaunchRunner::Outcome::NotStarted);
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error writing file"));
    // The path in the message is spelled with the flavour's own separator, so on Windows the test
    // looks for nosuchmod\kzm.cfg and elsewhere for nosuchmod/kzm.cfg.
    EXPECT_TRUE(fx.user.boxes()[0].text.contains(QStringLiteral("nosuchmod") + fx.flavour.separator +
                                                  QStringLiteral("kzm.cfg")))
        << fx.user.boxes()[0].text.toStdString();
    EXPECT_TRUE(fx.processes.commandLines.isEmpty());
}

// Three calls in a row on one fixture: the first makes the user's script, the second finds it
// filled in, the third finds its folder gone.
TEST(LaunchRunner, MakeBatchCreatesBothFilesOnceAndReportsAMissingTarvexDirectory)
{
    Fixture fx;
    EXPECT_TRUE(fx.runner.makeBatch());
    // The new script must exist and be empty; a missing one would read as <missing> and fail.
    EXPECT_EQ(readAll(fx.game.filePath(QStringLiteral("tarvex/kzm3dfx.sh"))), QByteArray());
    QFile user(fx.game.filePath(QStringLiteral("tarvex/kzm3dfx.sh")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("export X=1\n");
    // Closing flushes the text to disk before makeBatch and readAll look at the file.
    user.close();
    EXPECT_TRUE(fx.runner.makeBatch());
    // The script belongs to the user once it exists, so a further call succeeds without touching
    // its contents.
    EXPECT_EQ(readAll(fx.game.filePath(QStringLiteral("tarvex/kzm3dfx.sh"))), QByteArray("export X=1\n"));
    EXPECT_TRUE(fx.user.boxes().isEmpty());

    // Takes the script away along with the folder. makeBatch does not make the folder again but
    // fails with a message and opens the location dialog.
    QDir(fx.game.filePath(QStringLiteral("tarvex"))).removeRecursively();
    EXPECT_FALSE(fx.runner.makeBatch());
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding Tarvex directory"));
    EXPECT_EQ(fx.user.boxes()[0].text,
              QStringLiteral("KZM cannot find your tarvex Directory. The directory\r\nlocation is incorrect in KZM "
                             "or the mod is not installed."));
    EXPECT_EQ(fx.locationDialogs, 1);
}

// launchBatchText only joins texts, so the Windows form can be checked on any system. The first
// argument is put in quotes after CALL; the second is a finished command line and goes in with the
// quotes it already has.
TEST(LaunchRunner, WindowsFlavourWritesTheCallLine)
{
    Fixture fx;
    const PlatformFlavour &w = PlatformFlavour::windows();
    EXPECT_EQ(
        w.launchBatchText(QStringLiteral("C:\\Quake2\\tarvex\\kzm3dfx.bat"),
                          QStringLiteral("\"C:\\Quake2\\quake2.exe\" +x")),
        QStringLiteral("CALL \"C:\\Quake2\\tarvex\\kzm3dfx.bat\"\r\n\"C:\\Quake2\\quake2.exe\" +x\r\n"));
}

namespace {

// What a launch started, whichever way: the program and its arguments.
QStringList startedWords(const Fixture &fx)
{
    // Splitting undoes the double quotes, so a path with blanks comes back as one word.
    if (!fx.processes.commandLines.isEmpty())
        return QProcess::splitCommand(fx.processes.commandLines.front());
    // No start of either kind gives an empty list, which the tests use as the sign that nothing
    // ran.
    if (fx.processes.batches.isEmpty())
        return {};
    if (fx.flavour.isWindows()) {
        // The batch's second line, in the console's code page, as cmd hands
        // it on: the test's folders hold no character cmd acts on but "%".
        QFile batch(fx.processes.batches.front());
        if (!batch.open(QIODevice::ReadOnly))
            return {};
        // The first line is the CALL of the user's batch, so the command is at index 1; value()
        // gives an empty text when there is no such line, and with it an empty list. A percent
        // sign is doubled in a batch, so a folder 100% stands there as 100%% and is turned back
        // here.
        QString line = decodeText(batch.readAll(), TextEncoding::ConsoleCodePage).split(QStringLiteral("\r\n")).value(1);
        return QProcess::splitCommand(line.replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
    // The script's second line, read back by the shell's own rules.
    QProcess sh;
    // sed picks the second line and read -r keeps its backslashes. The eval then lets the shell
    // take the quotes off and split the line into words, which printf writes one to a line. The
    // extra "sh" fills $0, so the script's path arrives as $1.
    sh.start(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("sed -n 2p \"$1\" | { read -r line; eval \"set -- $line\"; printf '%s\\n' \"$@\"; }"),
         QStringLiteral("sh"), fx.processes.batches.front()});
    sh.waitForFinished();
    QStringList words = QString::fromUtf8(sh.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The output ends with a newline, so the split leaves an empty last piece that is no word.
    // With no output at all that piece is the only one, and the list becomes empty.
    words.removeLast();
    return words;
}

// The words that follow the program in Fixture::command, compared with what startedWords returns
// after its first word.
const QStringList kArguments = {"+set", "game", "tarvex", "+exec", "kzm.cfg"};

// The first part of the parameter is the kind of entry on disk, the second whether the launch goes
// through the batch.
class ProgramEntry : public ::testing::TestWithParam<std::tuple<test::EntryCase, bool>>
{
};

// The executable stored as "quake2" is each kind of entry; a link to a file
// is that file, and a file of another case is the one started. With this
// system's own flavour, as the launch runs for real: quake2.exe on Windows.
TEST_P(ProgramEntry, StartsOnlyAFileAndNamesItAsFound)
{
    const auto [entry, batch] = GetParam();
    const PlatformFlavour &flavour = PlatformFlavour::host();
    const QString exe = flavour.isWindows() ? QStringLiteral("quake2.exe") : QStringLiteral("quake2");
    Fixture fx(flavour);
    // The game lives in the tree below, not in the fixture's folder. The fixture's own executable
    // is removed so that it cannot be found in its place.
    QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
    test::GameTreeBuilder tree;
    const test::MadeEntry made = test::makeEntry(tree, exe, entry, "#!/bin/sh\n");
    // The run bit goes on the real file, which for a link is its target. Kinds with no file behind
    // them have nothing to mark.
    if (!made.fileBehind.isEmpty())
        makeRunnable(made.fileBehind);
    // Replaces the location from the profile with the tree: full path, file name and folder, in
    // that order.
    fx.location.setFields(tree.path(exe), exe, tree.gameDirectory());
    // Without this folder kzm.cfg could not be written, and the launch would fail with another
    // message before it came to the executable.
    QDir(tree.gameDirectory()).mkpath(QStringLiteral("tarvex"));
    fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);

    // The command holds the name as stored, even where the entry on disk is spelled differently;
    // the launch has to put in the name it found.
    const QString command =
        QLatin1Char('"') + tree.path(exe) + QStringLiteral("\" +set game tarvex +exec kzm.cfg");
    const auto outcome = fx.runner.launch(command, kLines);
    if (entry.isFile()) {
        EXPECT_EQ(outcome, LaunchRunner::Outcome::Started);
        const QStringList started = startedWords(fx);
        ASSERT_FALSE(started.isEmpty());
        // A file system that ignores case starts the name as asked, which is the file.
        EXPECT_TRUE(test::sameEntryPath(started.front(), made.path)) << started.front().toStdString();
        EXPECT_EQ(started.mid(1), kArguments);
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

// Each kind of entry is run twice, directly and through the batch.
INSTANTIATE_TEST_SUITE_P(EveryKind, ProgramEntry,
                         ::testing::Combine(::testing::ValuesIn(test::entryCases()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ProgramEntry::ParamType> &info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name and wants each one unique; the ending keeps the two runs of
                             // one entry apart.
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
                         });

// One situation for the POSIX check. What is on disk and what is stored are given separately, so a
// row can let them differ in case or altogether.
struct ProgramRow
{
    const char *label;
    const char *onDisk; // the file in the game directory
    QFile::Permissions mode;
    const char *stored; // the executable the game location holds
    const char *wine;   // wine on the PATH, or nullptr
    bool started;
    QStringList program; // what starts it: the file as found, or wine and the file
    const char *told = ""; // when not started: "missing", "run bit" or "wine"
};

// Reading for all and writing for the owner, 0644 in octal. kRunnable adds the run bit for owner,
// group and others, which makes 0755.
const QFile::Permissions kReadable =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions kRunnable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

class ProgramCheck : public ::testing::TestWithParam<std::tuple<ProgramRow, bool>>
{
};

TEST_P(ProgramCheck, StartsInBothWaysTheFileThatWasCheckedOrTellsWhyNot)
{
    // The flavour under test is POSIX, but the run bits and the shell that reads the script back
    // come from the host.
    if (!test::kPosixHost)
        GTEST_SKIP() << "no run bits and no /bin/sh here for the POSIX launch";
    const auto [row, batch] = GetParam();
    Fixture fx;
    // Has to go before the row's own file is made: in the rows FileInCapitals and Missing, a
    // leftover quake2 would be found and started.
    QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
    const QString file = fx.game.filePath(QLatin1String(row.onDisk));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Set outright, because the mode of a new file depends on the umask of the process.
    ASSERT_TRUE(QFile::setPermissions(file, row.mode));
    const QString stored = QLatin1String(row.stored);
    fx.location.setFields(fx.game.filePath(stored), stored, fx.game.path());
    // An empty path is how the fake says that wine is not installed.
    fx.processes.wine = row.wine ? QLatin1String(row.wine) : QString();
    fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);

    // Written with the stored name. In the row StoredInCapitals the command says QUAKE2 while the
    // start must name quake2, the file that was checked.
    const auto outcome = fx.runner.launch(fx.command(stored), kLines);
    if (!row.started) {
        EXPECT_EQ(outcome, LaunchRunner::Outcome::NotStarted);
        ASSERT_EQ(fx.user.boxes().size(), 1);
        const std::string told = row.told;
        // The file as found on disk is named when it is there.
        const QString name = QFileInfo(file).fileName();
        if (told == "missing") {
            EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding executable used to launch Quake 2"));
            EXPECT_EQ(fx.user.boxes()[0].text,
                      QStringLiteral("The file %1 is not located in your %2 directory. Please select\r\na different "
                                     "file or locate the executable used to start Quake 2.")
                          .arg(stored, fx.game.path()));
        } else if (told == "run bit") {
            EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error starting executable used to launch Quake 2"));
            EXPECT_EQ(fx.user.boxes()[0].text,
                      QStringLiteral("The file %1 is in your %2 directory, but it cannot be run: it is not marked as "
                                     "a program.\r\nMake it runnable with the command\r\nchmod +x '%3'\r\nor locate "
                                     "the executable used to start Quake 2.")
                          .arg(name, fx.game.path(), file));
        } else {
            // Catches a row whose told has none of the known words, which would otherwise be
            // checked against the wine message.
            ASSERT_EQ(told, "wine");
            EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error starting executable used to launch Quake 2"));
            EXPECT_EQ(fx.user.boxes()[0].text,
                      QStringLiteral("The file %1 is in your %2 directory, but it is a Windows program, and wine, "
                                     "which starts it here, is not installed.\r\nInstall wine, or locate the "
                                     "executable used to start Quake 2.")
                          .arg(name, fx.game.path()));
        }
        EXPECT_TRUE(startedWords(fx).isEmpty());
        // The refusal comes before the script is written, so none may be left behind.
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

// Nine rows, each run directly and through the script, make 18 tests. The .exe rows have no run
// bit on purpose: wine only reads the file, so it must not be asked for. In the row Missing the
// file on disk is runnable, so only its name can be the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Executables, ProgramCheck,
    ::testing::Combine(
        ::testing::Values(
            ProgramRow{"AsStored", "quake2", kRunnable, "quake2", nullptr, true, {"<file>"}},
            ProgramRow{"StoredInCapitals", "quake2", kRunnable, "QUAKE2", nullptr, true, {"<file>"}},
            ProgramRow{"FileInCapitals", "QUAKE2", kRunnable, "quake2", nullptr, true, {"<file>"}},
            ProgramRow{"WithoutItsRunBit", "quake2", kReadable, "quake2", nullptr, false, {}, "run bit"},
            ProgramRow{"StoredInCapitalsWithoutItsRunBit", "quake2", kReadable, "QUAKE2", nullptr, false, {}, "run bit"},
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
            ProgramRow{"ExeWithoutWine", "quake2.exe", kReadable, "quake2.exe", nullptr, false, {}, "wine"},
            ProgramRow{"Missing", "other", kRunnable, "quake2", nullptr, false, {}, "missing"}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<ProgramCheck::ParamType> &info) {
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
    });

#ifdef Q_OS_WIN
// The same check on Windows, whose file system ignores case and which starts
// any file it is given: the file exists, or the game is not started.
struct WindowsProgramRow
{
    const char *label;
    const char *onDisk;
    const char *stored;
    bool started;
};

// GoogleTest finds this by the type of its argument and prints the label for a row. Without it the
// raw bytes of the struct would be printed, pointers included.
void PrintTo(const WindowsProgramRow &row, std::ostream *out)
{
    *out << row.label;
}

// The second part of the parameter is again the batch option.
class WindowsProgramCheck : public ::testing::TestWithParam<std::tuple<WindowsProgramRow, bool>>
{
};

TEST_P(WindowsProgramCheck, StartsInBothWaysAFileOfAnyCaseOrTellsWhyNot)
{
    const auto [row, batch] = GetParam();
    Fixture fx(PlatformFlavour::windows());
    // Leaves the row's own file as the only candidate in the game folder.
    QFile::remove(fx.game.filePath(QStringLiteral("quake2")));
    {
        QFile f(fx.game.filePath(QLatin1String(row.onDisk)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString stored = QLatin1String(row.stored);
    fx.location.setFields(fx.game.filePath(stored), stored, fx.game.path());
    fx.settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);

    const auto outcome = fx.runner.launch(fx.command(stored), kLines);
    // A missing file is the one refusal among these rows, so a single title is enough here; the
    // POSIX check has three.
    if (!row.started) {
        EXPECT_EQ(outcome, LaunchRunner::Outcome::NotStarted);
        ASSERT_EQ(fx.user.boxes().size(), 1);
        EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding executable used to launch Quake 2"));
        EXPECT_TRUE(startedWords(fx).isEmpty());
        EXPECT_FALSE(QFile::exists(fx.game.filePath(QStringLiteral("tarvex/kzm.bat"))));
        return;
    }
    EXPECT_EQ(outcome, LaunchRunner::Outcome::Started);
    EXPECT_TRUE(fx.user.boxes().isEmpty()) << fx.user.titles().join(u',').toStdString();
    const QStringList started = startedWords(fx);
    ASSERT_FALSE(started.isEmpty());
    // Compared as entries and not as text: the command may keep the stored QUAKE2.EXE for a file
    // named quake2.exe, which Windows opens all the same.
    EXPECT_TRUE(test::sameEntryPath(started.front(), fx.game.filePath(QLatin1String(row.onDisk))))
        << started.front().toStdString();
    EXPECT_EQ(started.mid(1), kArguments);
}

// Four rows in both ways make eight tests; only the last has no matching file on disk.
INSTANTIATE_TEST_SUITE_P(
    Executables, WindowsProgramCheck,
    ::testing::Combine(
        ::testing::Values(WindowsProgramRow{"AsStored", "quake2.exe", "quake2.exe", true},
                          WindowsProgramRow{"StoredInCapitals", "quake2.exe", "QUAKE2.EXE", true},
                          WindowsProgramRow{"FileInCapitals", "QUAKE2.EXE", "quake2.exe", true},
                          WindowsProgramRow{"Missing", "other.exe", "quake2.exe", false}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<WindowsProgramCheck::ParamType> &info) {
        return std::string(std::get<0>(info.param).label) +
               (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
    });
#endif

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

// Built without the fixture, because the real launcher has to start a real process in a folder
// with the name under test.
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
    // The hooks are left empty, so a launch has to get through without any of them.
    LaunchRunner runner{settings, location, where, user, processes, posix, LaunchRunner::Hooks{}};
    // Makes the user's script that the launch script names on its first line. A POSIX shell that
    // cannot find a file given to the dot command ends there and would not reach the game.
    ASSERT_TRUE(runner.makeBatch());

    // The command comes from the real composer, so the quoting is tested over the whole way from
    // the location to the process.
    const CommandTexts texts =
        composeCommand(settings, commandInputs(0, location.directory(), location.executable(), posix));
    ASSERT_EQ(runner.launch(texts.commander, texts.configLine), LaunchRunner::Outcome::Started)
        << user.titles().join(QStringLiteral(", ")).toStdString();

    // The game is a process of its own and may still be running when launch returns, so its log is
    // waited for. Exactly one run must show up in it.
    const QList<test::FakeGameRun> runs =
        test::FakeGameLog::waitForRuns(test::FakeGameLog::defaultPath(tree.gameDirectory()));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(QFileInfo(runs[0].workingDirectory).canonicalFilePath(),
              QFileInfo(tree.gameDirectory()).canonicalFilePath());
    EXPECT_EQ(runs[0].arguments.mid(0, 4), (QStringList{"+set", "game", "tarvex", "+exec"}));
    EXPECT_TRUE(runs[0].config.has_value());
    // The game runs in its folder, so a touch ran hidden in the folder's name would leave its file
    // there.
    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("ran"))));
    EXPECT_TRUE(user.boxes().isEmpty()) << user.titles().join(QStringLiteral(", ")).toStdString();
}

// The names cover variables, both forms of command substitution, both kinds of quotes,
// backslashes, semicolons and runs of blanks; the last one mixes most of them. A single quote
// matters most, since it would end the quoting that the script relies on.
INSTANTIATE_TEST_SUITE_P(Folders, ShellNames,
                         ::testing::Combine(::testing::Values("Games $HOME `touch ran`", "Games $(touch ran)",
                                                              "Quake \"II\"", "it's Quake", "back\\slash\\",
                                                              "semi;colon; touch ran", "  blanks   around  ",
                                                              "all $x `touch ran` \"y\" 'z' \\w ;touch ran"),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<ShellNames::ParamType> &info) {
                             // The folder names hold characters that a test name may not, so they
                             // are numbered. The batch flag changes fastest, so two neighbours
                             // share a number: index 4 is Folder2_Direct and index 5 is
                             // Folder2_RunBatch, both for the third name.
                             return "Folder" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
                         });

} // namespace
#endif

#ifdef Q_OS_WIN
namespace {

// Game folders whose names cmd acts on, and letters outside ASCII. The
// launch runs for real, directly and through kzm.bat with cmd, and the
// stand-in game must start in its folder with every argument whole; the
// user's batch leaves a mark, so the CALL line is seen to have run too.
class CmdNames : public ::testing::TestWithParam<std::tuple<const char16_t *, bool>>
{
};

TEST_P(CmdNames, TheGameStartsInAFolderOfThatNameWithEveryWordWhole)
{
    const auto [name, batch] = GetParam();
    const QString folder = QString::fromUtf16(name);
    test::GameTreeBuilder tree(folder);
    tree.addGameExecutable(QStringLiteral("quake2.exe")).addMod(QStringLiteral("tarvex"));
    // Native separators, because the path goes into a command line that cmd reads and is joined
    // with a backslash below.
    const QString game = QDir::toNativeSeparators(tree.gameDirectory());
    QTemporaryDir program;
    SettingsLocation where{QDir::toNativeSeparators(program.path()), QLatin1Char('\\')};
    const PlatformFlavour &windows = PlatformFlavour::windows();
    GameLocation location{where, windows};
    location.setFields(game + QStringLiteral("\\quake2.exe"), QStringLiteral("quake2.exe"), game);
    LaunchSettings settings;
    settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    // The value holds a blank and characters that cmd treats specially: &, |, ^, % and !. It has
    // to reach the game as one word with the outer quotes gone.
    settings.setText(FieldId::txtExtraCom, QStringLiteral("+set motd \"a&b|c ^d %e% !f!\""));
    settings.setCheck(FieldId::chkClose, 0);
    settings.setCheck(FieldId::chkAddBatch, batch ? 1 : 0);
    test::ScriptedUserSeam user;
    SystemProcessLauncher processes;
    LaunchRunner runner{settings, location, where, user, processes, windows, LaunchRunner::Hooks{}};
    ASSERT_TRUE(runner.makeBatch());
    {
        // Comes after makeBatch, which has made the file; its contents are replaced here. The
        // inner scope closes it before cmd has to read it.
        QFile mark(tree.path(QStringLiteral("tarvex/kzm3dfx.bat")));
        ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
        // The path is relative, so the mark lands in the tree only if cmd runs with the game
        // folder as its working directory.
        mark.write("@echo ran>tarvex\\dfx-ran.txt\r\n");
    }

    const CommandTexts texts =
        composeCommand(settings, commandInputs(0, location.directory(), location.executable(), windows));
    ASSERT_EQ(runner.launch(texts.commander, texts.configLine), LaunchRunner::Outcome::Started)
        << user.titles().join(QStringLiteral(", ")).toStdString();

    const QList<test::FakeGameRun> runs =
        test::FakeGameLog::waitForRuns(test::FakeGameLog::defaultPath(tree.gameDirectory()));
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(QFileInfo(runs[0].workingDirectory).canonicalFilePath(),
              QFileInfo(tree.gameDirectory()).canonicalFilePath());
    // Makes sure that the program that ran is the one in this folder, not another of the same name
    // found elsewhere.
    EXPECT_EQ(QFileInfo(runs[0].program).canonicalFilePath(),
              QFileInfo(tree.path(QStringLiteral("quake2.exe"))).canonicalFilePath());
    EXPECT_EQ(runs[0].arguments.mid(0, 4), (QStringList{"+set", "game", "tarvex", "+exec"}));
    // indexOf gives -1 when the word is missing. A +set stands before it, so a right position is
    // above 0, and the word after it is the value.
    const qsizetype motd = runs[0].arguments.indexOf(QStringLiteral("motd"));
    ASSERT_GT(motd, 0) << runs[0].arguments.join(u' ').toStdString();
    EXPECT_EQ(runs[0].arguments.value(motd + 1), QStringLiteral("a&b|c ^d %e% !f!"));
    EXPECT_TRUE(runs[0].config.has_value());
    EXPECT_TRUE(user.boxes().isEmpty()) << user.titles().join(QStringLiteral(", ")).toStdString();
    if (batch) {
        // The batch as cmd reads it: in the console's code page.
        const QByteArray bytes = readAll(tree.path(QStringLiteral("tarvex/kzm.bat")));
        // The bytes on disk must be the runner's own batch text, encoded in the console's code
        // page.
        EXPECT_EQ(bytes, encodeText(runner.batchFileText(texts.commander), TextEncoding::ConsoleCodePage));
        // A check with fixed bytes, possible only where the console uses code page 437. There the
        // letter è is the single byte 8A, while UTF-8 would need two bytes for it.
        if (GetOEMCP() == 437 && folder.contains(u'\u00e8')) {
            EXPECT_TRUE(bytes.contains("Biblioth\x8aque")) << bytes.toStdString();
        }
        // Looked for only in the batch runs, as a direct start does not go through the user's
        // batch.
        EXPECT_TRUE(QFileInfo::exists(tree.path(QStringLiteral("tarvex/dfx-ran.txt")))) << bytes.toStdString();
    }
}

// The first name contains a slash and so gives a folder inside a folder. The names are numbered as
// for the shell: index 3 is Folder1_RunBatch, the second name through the batch.
INSTANTIATE_TEST_SUITE_P(Folders, CmdNames,
                         ::testing::Combine(::testing::Values(u"Biblioth\u00e8que Steam/Quake 2", u"Tom & Jerry",
                                                              u"a^b", u"100%", u"Wow!", u"%PATH% (x86)",
                                                              u"all & ^ % ! ( ) ; , = \u00e9t\u00e9"),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<CmdNames::ParamType> &info) {
                             return "Folder" + std::to_string(info.index / 2) +
                                    (std::get<1>(info.param) ? "_RunBatch" : "_Direct");
                         });

// A letter the ANSI code page has and the console's has not: cmd would look
// for another file. Told before anything is written; nothing starts.
TEST(LaunchRunner, ABatchLineTheConsolesCodePageCannotHoldIsToldBeforeAnythingIsWritten)
{
    const QString letter = QString::fromUtf16(u"\u0161"); // in 1252, not in 437 or 850
    // The case exists only where the ANSI code page has the letter and the console's has not; with
    // any other pair the test would prove nothing.
    if (!canHold(letter, TextEncoding::CodePage) || canHold(letter, TextEncoding::ConsoleCodePage))
        GTEST_SKIP() << "this system's code pages do not differ in that letter";
    test::GameTreeBuilder tree(QStringLiteral("Igra ") + letter);
    tree.addGameExecutable(QStringLiteral("quake2.exe")).addMod(QStringLiteral("tarvex"));
    const QString game = QDir::toNativeSeparators(tree.gameDirectory());
    QTemporaryDir program;
    SettingsLocation where{QDir::toNativeSeparators(program.path()), QLatin1Char('\\')};
    const PlatformFlavour &windows = PlatformFlavour::windows();
    GameLocation location{where, windows};
    location.setFields(game + QStringLiteral("\\quake2.exe"), QStringLiteral("quake2.exe"), game);
    LaunchSettings settings;
    settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    // On for both launches: the refused one must still give NotStarted, the later direct one
    // StartedAndQuit.
    settings.setCheck(FieldId::chkClose, 1);
    settings.setCheck(FieldId::chkAddBatch, 1);
    test::ScriptedUserSeam user;
    FakeProcesses processes;
    int botSaves = 0;
    // Only saving the bots is counted; the other two hooks stay empty.
    LaunchRunner runner{settings, location, where, user, processes, windows,
                        LaunchRunner::Hooks{[&] { ++botSaves; }, {}, {}}};
    const CommandTexts texts =
        composeCommand(settings, commandInputs(0, location.directory(), location.executable(), windows));
    EXPECT_EQ(runner.launch(texts.commander, texts.configLine), LaunchRunner::Outcome::NotStarted);
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes()[0].title, QStringLiteral("Error writing file"));
    EXPECT_TRUE(user.boxes()[0].text.contains(QStringLiteral("kzm.bat"))) << user.boxes()[0].text.toStdString();
    // The message has to show the letter itself, so the user can see what in the path is in the
    // way.
    EXPECT_TRUE(user.boxes()[0].text.contains(letter)) << user.boxes()[0].text.toStdString();
    EXPECT_EQ(botSaves, 0);
    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("tarvex/kzm.cfg"))));
    // Not even the settings were saved. The profile file can prove this because nothing here
    // writes it beforehand, as the fixture would.
    EXPECT_FALSE(QFileInfo::exists(where.profileFilePath()));
    EXPECT_TRUE(processes.batches.isEmpty());
    EXPECT_TRUE(processes.commandLines.isEmpty());

    // Without the batch the same folder starts: the game takes it in the ANSI code page.
    settings.setCheck(FieldId::chkAddBatch, 0);
    // Drops the box of the refused launch, so the check below sees only what the second one shows.
    user.clear();
    EXPECT_EQ(runner.launch(texts.commander, texts.configLine), LaunchRunner::Outcome::StartedAndQuit);
    EXPECT_TRUE(user.boxes().isEmpty()) << user.titles().join(u',').toStdString();
}

// cmd that ends at once without finding the program it runs has not started
// the game: told as a missing executable, never counted as started.
TEST(LaunchRunner, ABatchWhoseCmdCannotFindTheGameIsNotCountedAsStarted)
{
    // Goes straight to the launcher with a batch written by hand, because the runner would refuse
    // a missing executable before cmd was started.
    test::GameTreeBuilder tree;
    tree.addDirectory(QStringLiteral("tarvex"));
    QFile bat(tree.path(QStringLiteral("tarvex/kzm.bat")));
    ASSERT_TRUE(bat.open(QIODevice::WriteOnly));
    bat.write("\"Z:\\no such folder\\quake2.exe\" +exec kzm.cfg\r\n");
    bat.close();
    SystemProcessLauncher processes;
    // cmd itself starts without trouble here, so a true answer would be wrong: the launcher has to
    // notice that it ended at once without running the game.
    EXPECT_FALSE(processes.startBatch(tree.path(QStringLiteral("tarvex/kzm.bat")), tree.gameDirectory()));
}

} // namespace
#endif

namespace {

// Only the kind of entry varies; makeBatch is called directly, so there is no second way to cover.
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
    // Puts the entry where the user's script belongs. Its text differs from the empty file that
    // makeBatch writes, so an overwritten script would show.
    const test::MadeEntry made =
        test::makeEntry(tree, QStringLiteral("tarvex/kzm3dfx.sh"), entry, "export X=1\n");
    // Points the runner to the tree. No quake2 is made there, as makeBatch needs the folder and
    // not the executable.
    fx.location.setFields(tree.path(QStringLiteral("quake2")), QStringLiteral("quake2"),
                          tree.gameDirectory());

    // A folder is the one kind that makes the call fail; an existing file and a place where one
    // can be made both count as success.
    EXPECT_EQ(fx.runner.makeBatch(), !entry.isDirectory());
    EXPECT_EQ(fx.user.boxes().size(), entry.isDirectory() ? 1 : 0);
    if (entry.isFile()) {
        // Read from the file behind the entry, so a link or a name in another case is followed to
        // the text that must have survived.
        EXPECT_EQ(readAll(made.fileBehind), QByteArray("export X=1\n"));
    } else if (entry.kind == test::EntryKind::DanglingLink) {
        // The link must still be a link and not have been replaced by a file. isFile() follows it,
        // so it is true only once the target exists.
        EXPECT_TRUE(QFileInfo(made.path).isSymLink());
        EXPECT_TRUE(QFileInfo(made.path).isFile()) << "the link's target was made";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UserBatchEntry, ::testing::ValuesIn(test::entryCases()),
                         test::entryCaseName);

} // namespace
