#include "ProgramInstall.h"

#include "app/ui/NetWindows.h"
#include "launch/LaunchSettings.h"
#include "support/net/StandInServer.h"

#include <QAbstractSocket>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kzm::test {
namespace {

using Mode = StandInServer::Mode;
// The limit for each wait in join(), not for both together. A wait ends as soon as its condition
// holds, so only a failing run takes this long.
constexpr int kWaitMs = 5000;

// Join checks the game's executable as a launch does, so the game is this
// system's own: its flavour, and the game named as this system runs programs.
const PlatformFlavour &host()
{
    return PlatformFlavour::host();
}

struct Joining
{
    ProgramInstall in{host(), host().isWindows() ? QStringLiteral("quake2.exe") : QStringLiteral("quake2")};

    // Checks with EXPECT because gtest's ASSERT macros need a function that returns void, and this
    // one returns the window.
    QWidget &open()
    {
        child<QAction>(&in.window(), "mnuJoinGame")->trigger();
        QWidget *join = in.app->joinGameWindow();
        EXPECT_TRUE(join && join->isVisible());
        return *join;
    }
    // Adds the server as the user does, waits for its answer and its status,
    // and presses Join.
    void join(const StandInServer &server)
    {
        QWidget &window = open();
        auto *address = child<QLineEdit>(&window, "txtServerAddress");
        address->setText(QString::fromLatin1(server.address()));
        QTest::mouseClick(child<QPushButton>(&window, "cmdAddServer"), Qt::LeftButton);
        auto *servers = child<QTreeWidget>(&window, "lstServers");
        // The count is tested first, so no missing row is read. It must be exactly one: a second
        // server in the list would let the wait run out. A failed ASSERT leaves only join(), so
        // the calling test goes on and has to check the recorded calls itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return servers->topLevelItemCount() == 1 &&
                       servers->topLevelItem(0)->text(0) == QStringLiteral("Stand-in");
            },
            kWaitMs));
        servers->setCurrentItem(servers->topLevelItem(0));
        auto *join = child<QPushButton>(&window, "cmdJoin");
        // A click on a disabled button does nothing, so the press has to wait for this.
        ASSERT_TRUE(QTest::qWaitFor([&] { return join->isEnabled(); }, kWaitMs));
        QTest::mouseClick(join, Qt::LeftButton);
    }
    // The quoted program that begins the expected command line: a game in /games/q2 gives
    // "/games/q2/quake2", quotes included, where the separator is a slash.
    QString program() const
    {
        return QLatin1Char('"') + in.tree.gameDirectory() + host().separator +
               (host().isWindows() ? QStringLiteral("quake2.exe\"") : QStringLiteral("quake2\""));
    }
};

TEST(JoinGame, NothingOfTheNetworkIsMadeBeforeTheWindowOpens)
{
    Joining j;
    EXPECT_EQ(j.in.app->joinGameWindow(), nullptr);
    EXPECT_TRUE(j.in.window().findChildren<QAbstractSocket *>().isEmpty());
    j.open();
    EXPECT_TRUE(netWindowsLoaded());
    // The same search now finds a socket, which shows that the empty result before opening was not
    // just a search in the wrong place.
    EXPECT_FALSE(j.in.window().findChildren<QAbstractSocket *>().isEmpty());
}

TEST(JoinGame, JoinStartsTheGameConnectedToTheServerAsALaunchDoes)
{
    // A fixed port, so that the expected command line can be written out in full.
    StandInServer server(Mode::Answer, 27911);
    ASSERT_TRUE(server.listening()) << "port 27911 is taken on this machine";
    Joining j;
    const QByteArray profileBefore = j.in.profileBytes();
    j.join(server);
    ASSERT_EQ(j.in.processes.calls().size(), 1);
    EXPECT_EQ(j.in.processes.commandLines(),
              QStringList{j.program() + QStringLiteral(" +connect 127.0.0.1:27911")});
    EXPECT_EQ(j.in.processes.calls()[0].state, ProcessLauncher::WindowState::Maximized);
    EXPECT_EQ(j.in.processes.calls()[0].workingDirectory, j.in.tree.gameDirectory());
    // The server's settings rule the game: no kzm.cfg is written, and the
    // profile only gained the added server.
    EXPECT_FALSE(QFile::exists(j.in.tree.path(QStringLiteral("tarvex/kzm.cfg"))));
    EXPECT_TRUE(j.in.profileBytes().startsWith(profileBefore));
    EXPECT_TRUE(j.in.user.boxes().isEmpty());
}

TEST(JoinGame, TheServersModIsSetWhenInstalledAndToldWhenNot)
{
    struct Row
    {
        const char *gamedir;
        const char *expected; // the command's words after the program; none: not started
    };
    // The first two rows differ only in case, and the command keeps the server's spelling. For
    // baseq2 no game is set.
    const Row rows[] = {
        {"tarvex", " +set game tarvex +connect "},
        {"TARVEX", " +set game TARVEX +connect "},
        {"baseq2", " +connect "},
        {"ctf", nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.gamedir);
        StandInServer server(Mode::Answer);
        StandInServer::Game game;
        // A key and its value, each after a backslash: the last row sends \gamedir\ctf.
        game.settings = QByteArray("\\gamedir\\") + row.gamedir;
        server.setGame(game);
        Joining j;
        j.join(server);
        if (row.expected) {
            EXPECT_EQ(j.in.processes.commandLines(), QStringList{j.program() + QLatin1String(row.expected) +
                                                                 QString::fromLatin1(server.address())});
            EXPECT_TRUE(j.in.user.boxes().isEmpty());
        } else {
            EXPECT_TRUE(j.in.processes.calls().isEmpty());
            ASSERT_EQ(j.in.user.titles(), QStringList{QStringLiteral("Mod not installed")});
            EXPECT_TRUE(j.in.user.boxes()[0].text.contains(QStringLiteral("\"ctf\"")));
        }
    }
}

// Each block makes its own program, so settings and records do not carry over; only the server is
// shared.
TEST(JoinGame, JoinTakesTheLaunchsChecksAndBatch)
{
    StandInServer server(Mode::Answer);
    {
        Joining j;
        j.in.app->settings().setCheck(FieldId::chkAddBatch, 1);
        j.join(server);
        ASSERT_EQ(j.in.processes.batches().size(), 1);
        QFile batch(j.in.processes.batches()[0]);
        ASSERT_TRUE(batch.open(QIODevice::ReadOnly));
        const QByteArray text = batch.readAll();
        // The command's last words, as the platform's script quotes them.
        const qsizetype connect = text.lastIndexOf("+connect");
        // lastIndexOf gives -1 when the word is missing, and 0 would mean no program before it.
        // The address is searched from there on, so it must follow.
        EXPECT_TRUE(connect > 0 && text.indexOf(server.address(), connect) > connect) << text.toStdString();
    }
    {
        Joining j;
        // Removed once the install is made, so the executable is missing only when Join looks for
        // it.
        QFile::remove(j.in.tree.path(host().isWindows() ? QStringLiteral("quake2.exe") : QStringLiteral("quake2")));
        j.join(server);
        EXPECT_TRUE(j.in.processes.calls().isEmpty());
        EXPECT_EQ(j.in.user.titles(),
                  QStringList{QStringLiteral("Error finding executable used to launch Quake 2")});
        EXPECT_EQ(j.in.dialogsRun, QStringList{QStringLiteral("frmDirBox")});
    }
    {
        Joining j;
        j.in.app->settings().setCheck(FieldId::chkClose, 1);
        // Made before the join, as a spy counts only signals sent after it is connected.
        QSignalSpy quit(j.in.app.get(), &KzmApplication::quitRequested);
        j.join(server);
        EXPECT_EQ(quit.count(), 1);
    }
}

TEST(JoinGame, AHostedGameShowsItsAddressesAndIsListed)
{
    Joining j;
    LaunchSettings &s = j.in.app->settings();
    s.setCheck(FieldId::chkDedServ, 1);
    // With this set the program asks to quit after starting the game, as the join test above
    // shows.
    s.setCheck(FieldId::chkClose, 0);
    s.setText(FieldId::txtExtraCom, QStringLiteral("+set port 27915"));
    QTest::mouseClick(child<QPushButton>(&j.in.window(), "cmdLaunch"), Qt::LeftButton);
    ASSERT_EQ(j.in.processes.calls().size(), 1);
    QWidget *hosted = j.in.app->hostedGameWindow();
    ASSERT_NE(hosted, nullptr);
    EXPECT_TRUE(hosted->isVisible());
    // Empty text splits into one empty line, which fails the check, so a window without addresses
    // does not pass.
    for (const QString &line :
         child<QPlainTextEdit>(hosted, "txtHostedAddresses")->toPlainText().split(u'\n'))
        EXPECT_TRUE(line.endsWith(QStringLiteral(":27915"))) << line.toStdString();

    QWidget &window = j.open();
    auto *servers = child<QTreeWidget>(&window, "lstServers");
    ASSERT_GE(servers->topLevelItemCount(), 1);
    EXPECT_EQ(servers->topLevelItem(0)->text(1), QStringLiteral("127.0.0.1:27915"));
    EXPECT_TRUE(servers->topLevelItem(0)->text(0).contains(QStringLiteral("your game")));
    EXPECT_TRUE(child<QLineEdit>(&window, "txtHostedGame")->isVisible());

    // A game for one player hosts nothing.
    Joining alone;
    alone.in.app->settings().setText(FieldId::cmbMaxCli, QStringLiteral("1"));
    alone.in.app->settings().setCheck(FieldId::chkClose, 0);
    QTest::mouseClick(child<QPushButton>(&alone.in.window(), "cmdLaunch"), Qt::LeftButton);
    // The game did start, so the missing window below is not the result of a failed launch.
    ASSERT_EQ(alone.in.processes.calls().size(), 1);
    EXPECT_EQ(alone.in.app->hostedGameWindow(), nullptr);
}

} // namespace
} // namespace kzm::test
