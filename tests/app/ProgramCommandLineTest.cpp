// The program itself started with each command line: what it prints, its
// exit code, and what it does to the game, with the stand-in game installed.
#include "app/BuildInfo.h"
#include "app/ui/KzmApplication.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "profile/ProfileFile.h"
#include "launch/SavedSets.h"
#include "support/FakeGameLog.h"
#include "support/GameTreeBuilder.h"
#include "support/RecordingProcessLauncher.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// On Windows the program keeps its files beside itself, so a test cannot give
// it a folder of its own: these run where it keeps them in the user's.
#ifdef Q_OS_UNIX
namespace kzm {
namespace {

using test::FakeGameLog;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A user's home and configuration folder with kzm.ini pointing at a game tree
// whose executable is the stand-in game, and a saved set "Evening": a
// deathmatch on q2dm1 with a time limit of 20 that closes the program on
// launch.
struct UserInstall
{
    UserInstall()
    {
        tree.addMaps({QStringLiteral("q2dm1"), QStringLiteral("mymap")});
        tree.addMod(QStringLiteral("tarvex")).addGameExecutable();
        QDir().mkpath(programDirectory());
        const QString ini = QDir(programDirectory()).filePath(QStringLiteral("kzm.ini"));
        WriteProfileValue(ini, QStringLiteral("Path"), QStringLiteral("pth"), tree.gameDirectory());
        WriteProfileValue(ini, QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("quake2"));

        // The set is saved as the saved sets dialog saves it.
        test::ScriptedUserSeam user;
        test::RecordingProcessLauncher processes;
        KzmApplication app({user, processes, PlatformFlavour::posix(), programDirectory()});
        EXPECT_TRUE(app.start());
        LaunchSettings &s = app.settings();
        s.setChoice(FieldId::optDM, true);
        s.setText(FieldId::cmbMap, QStringLiteral("q2dm1"));
        s.setText(FieldId::cmbTimeL, QStringLiteral("20"));
        s.setCheck(FieldId::chkClose, 1);
        SavedSets sets(app.settings(), app.location(), app.settingsLocation(), user);
        QStringList list;
        sets.save(QStringLiteral("Evening"), list);
        EXPECT_EQ(list, QStringList{QStringLiteral("Evening")});
        profileBefore = fileBytes(ini);
    }

    QString programDirectory() const { return home.filePath(QStringLiteral("config/kzm")); }
    QString profilePath() const { return QDir(programDirectory()).filePath(QStringLiteral("kzm.ini")); }
    QString logPath() const { return FakeGameLog::defaultPath(tree.gameDirectory()); }

    struct Outcome
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    enum class Display { Offscreen, None };

    Outcome run(const QStringList &arguments, bool quitWhenShown = false, Display display = Display::Offscreen)
    {
        QProcess kzm;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (display == Display::Offscreen) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            // A text console, or ssh without a forwarded display.
            for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(QString::fromLatin1(name));
        }
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("KZM_QUIT_WHEN_SHOWN"));
        if (quitWhenShown)
            env.insert(QStringLiteral("KZM_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        kzm.setProcessEnvironment(env);
        kzm.start(QStringLiteral(KZM_PROGRAM_PATH), arguments);
        Outcome outcome;
        if (!kzm.waitForFinished(60000)) {
            kzm.kill();
            kzm.waitForFinished();
            ADD_FAILURE() << "kzm " << arguments.join(QLatin1Char(' ')).toStdString() << " did not end";
            return outcome;
        }
        EXPECT_EQ(kzm.exitStatus(), QProcess::NormalExit);
        outcome.exitCode = kzm.exitCode();
        outcome.out = kzm.readAllStandardOutput();
        // Qt's notes about the offscreen platform are not the program's.
        for (const QByteArray &line : kzm.readAllStandardError().split('\n'))
            if (!line.startsWith("QStandardPaths:") && !line.isEmpty())
                outcome.err += line + '\n';
        return outcome;
    }

    QTemporaryDir home;
    test::GameTreeBuilder tree;
    QByteArray profileBefore;
};

struct RefusalRow
{
    const char *name;
    QStringList arguments;
    QByteArray error; // the whole of standard error
};

class RefusedCommandLine : public ::testing::TestWithParam<RefusalRow>
{
};

// Exit code 2, the reason on standard error, and nothing done: no window (the
// program ends at once, before the profile is even rewritten), no game.
TEST_P(RefusedCommandLine, EndsWithCodeTwoSayingWhyAndDoingNothing)
{
    UserInstall user;
    const auto outcome = user.run(GetParam().arguments);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, QByteArray(GetParam().error).replace("%1", user.programDirectory().toUtf8()));
    EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
    EXPECT_EQ(fileBytes(user.profilePath()), user.profileBefore);
    EXPECT_TRUE(FakeGameLog::read(user.logPath()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLine,
    ::testing::Values(
        RefusalRow{"UnknownOption", {"--bogus"}, "kzm: Unknown option 'bogus'.\nTry 'kzm --help' for the options.\n"},
        RefusalRow{"UnknownSet",
                   {"--set", "Morning", "--launch"},
                   "kzm: There is no saved set named 'Morning' in %1.\nThe saved sets are: Evening.\n"},
        RefusalRow{"LaunchWithoutASet",
                   {"--launch"},
                   "kzm: --launch needs --set NAME: it launches the saved set NAME.\nTry 'kzm --help' for the options.\n"},
        RefusalRow{"StrayArgument", {"Evening"}, "kzm: Unexpected argument 'Evening'.\nTry 'kzm --help' for the options.\n"}),
    [](const ::testing::TestParamInfo<RefusalRow> &info) { return std::string(info.param.name); });

struct NoDisplayRow
{
    const char *name;
    QStringList arguments;
    int exitCode;
    QByteArray out;   // a part of standard output; empty: nothing printed there
    QByteArray error; // a part of standard error; empty: nothing printed there
};

void PrintTo(const NoDisplayRow &row, std::ostream *os)
{
    *os << row.name;
}

class WithoutADisplay : public ::testing::TestWithParam<NoDisplayRow>
{
};

// Over ssh or on a text console the command line is answered as the manual
// page says, and only the window itself is refused.
TEST_P(WithoutADisplay, TheCommandLineIsAnsweredAndOnlyTheWindowRefused)
{
    const NoDisplayRow &row = GetParam();
    UserInstall user;
    const auto outcome = user.run(row.arguments, false, UserInstall::Display::None);
    EXPECT_EQ(outcome.exitCode, row.exitCode) << outcome.err.toStdString();
    if (row.out.isEmpty()) {
        EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
    } else {
        EXPECT_TRUE(outcome.out.contains(row.out)) << outcome.out.toStdString();
    }
    if (row.error.isEmpty()) {
        EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
    } else {
        EXPECT_TRUE(outcome.err.contains(row.error)) << outcome.err.toStdString();
    }
    EXPECT_EQ(fileBytes(user.profilePath()), user.profileBefore);
    EXPECT_TRUE(FakeGameLog::read(user.logPath()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, WithoutADisplay,
    ::testing::Values(NoDisplayRow{"Version", {"--version"}, 0, "kzm " + QByteArray(build::version), {}},
                      NoDisplayRow{"Help", {"--help"}, 0, "Usage: kzm [options]", {}},
                      NoDisplayRow{"HelpWithQtsOptions", {"--help-all"}, 0, "--platform <platformName", {}},
                      NoDisplayRow{"UnknownOption", {"--bogus"}, 2, {}, "kzm: Unknown option 'bogus'."},
                      NoDisplayRow{"UnknownSet", {"--set", "Morning"}, 2, {}, "no saved set named 'Morning'"},
                      NoDisplayRow{"TheWindow", {}, 1, {}, "kzm: The window needs a display, and there is none"},
                      NoDisplayRow{"AKnownSet", {"--set", "Evening", "--launch"}, 1, {}, "there is none"}),
    [](const ::testing::TestParamInfo<NoDisplayRow> &info) { return std::string(info.param.name); });

TEST(ProgramCommandLine, HelpWithQtsOwnOptionsIsPrintedAndEndsWithZero)
{
    UserInstall user;
    const auto outcome = user.run({QStringLiteral("--help-all")});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(outcome.out.startsWith("Usage: kzm [options]\n")) << outcome.out.toStdString();
    for (const char *option : {"--set <name>", "--launch", "--platform", "--reverse"})
        EXPECT_TRUE(outcome.out.contains(option)) << option;
    EXPECT_EQ(fileBytes(user.profilePath()), user.profileBefore);
}

TEST(ProgramCommandLine, HelpAndVersionArePrintedAndEndWithZero)
{
    UserInstall user;
    const auto version = user.run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QByteArray("kzm ") + build::version + "\n");
    const auto help = user.run({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: kzm [options]\n")) << help.out.toStdString();
    for (const char *option : {"--set <name>", "--launch", "--version", "--help"})
        EXPECT_TRUE(help.out.contains(option)) << option;
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
}

TEST(ProgramCommandLine, SetAndLaunchStartsTheGameWithTheSetAndEndsWithCloseOnLaunch)
{
    UserInstall user;
    // Named in another case, as a shortcut typed by hand may name it.
    const auto outcome = user.run({QStringLiteral("--set"), QStringLiteral("evening"), QStringLiteral("--launch")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    const auto runs = FakeGameLog::waitForRuns(user.logPath());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].workingDirectory, user.tree.gameDirectory());
    ASSERT_TRUE(runs[0].config.has_value());
    EXPECT_TRUE(runs[0].config->contains("set timelimit 20\r\n")) << runs[0].config->toStdString();
    EXPECT_TRUE(runs[0].config->contains("map q2dm1\r\n")) << runs[0].config->toStdString();
    // The launch wrote the set's settings as the ones of the last launch.
    EXPECT_TRUE(fileBytes(user.profilePath()).contains("timel=20\r\n"));
}

TEST(ProgramCommandLine, SetAloneOpensTheWindowWithoutLaunching)
{
    UserInstall user;
    const auto outcome = user.run({QStringLiteral("--set"), QStringLiteral("Evening")}, true);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(FakeGameLog::read(user.logPath()).isEmpty());
    EXPECT_FALSE(fileBytes(user.profilePath()).contains("timel=20\r\n"));
}

} // namespace
} // namespace kzm
#endif
