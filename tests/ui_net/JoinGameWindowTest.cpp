#include "net/ui/JoinGameWindow.h"
#include "net/ui/HostedGameWindow.h"

#include "net/ServerBook.h"
#include "profile/ProfileFile.h"
#include "support/ScriptedUserSeam.h"
#include "support/net/StandInServer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace kzm::net {
namespace {

using test::ScriptedUserSeam;
using test::StandInServer;
using Mode = StandInServer::Mode;

// An upper limit only: a wait ends as soon as its condition holds, so a generous value costs time
// just when a test fails.
constexpr int kWaitMs = 5000;

// The arguments of one call to the join callback.
struct Joined
{
    QString address;
    QString mod;
};

// The window is the last member and so the first destroyed, while the servers, the user seam and
// the list its callback appends to still exist.
struct World
{
    QTemporaryDir dir;
    ScriptedUserSeam user;
    StandInServer alpha{Mode::Answer};
    StandInServer beta{Mode::Answer};
    StandInServer silent{Mode::Silent};
    QList<Joined> joined;
    std::unique_ptr<JoinGameWindow> window;

    World()
    {
        StandInServer::Game b;
        b.name = "Beta";
        b.map = "q2ctf1";
        b.players = 5;
        b.maxPlayers = 16;
        // Keys and values alternate, each after a backslash: gamedir is ctf and fraglimit is 0.
        b.settings = "\\gamedir\\ctf\\fraglimit\\0";
        // The name begins with a byte above ASCII and a control byte, which the window must show
        // as two dots: "..Sly". The S is no hex digit, so it ends the \x01 escape; a name starting
        // with a to f would be swallowed by it.
        b.playerLines = {"7 20 \"\x80\x01Sly\""};
        beta.setGame(b);
        // The order written here is the order of the rows: alpha is 0, beta is 1 and silent is 2.
        EXPECT_TRUE(writeAddedServers(profile(), {address(alpha), address(beta), address(silent)}));
    }
    QString profile() const { return QDir(dir.path()).filePath(QStringLiteral("kzm.ini")); }
    static ServerAddress address(const StandInServer &s) { return {QStringLiteral("127.0.0.1"), s.port()}; }
    JoinGameWindow &open(std::function<void(JoinGameWindow::Setup &)> change = {})
    {
        JoinGameWindow::Setup setup{user, profile(), [this](const QString &a, const QString &m) {
                                        joined.append({a, m});
                                    }};
        // A null address gives no broadcast target, so the rows come from the stored servers and
        // not from whatever else runs on the network.
        setup.options.broadcast = QHostAddress();
        // Short enough that the silent server is given up long before the tests' own wait runs
        // out.
        setup.options.timeoutMs = 400;
        setup.options.onNetwork = true;
        // The test's changes come last and can override any of the values above.
        if (change)
            change(setup);
        window = std::make_unique<JoinGameWindow>(std::move(setup));
        window->show();
        return *window;
    }
    // Needs open() first, since there is no window before it. A missing widget is recorded as a
    // failure and returned as null.
    template <typename T> T *find(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTreeWidget *servers() const { return find<QTreeWidget>("lstServers"); }
    // A row that does not exist gives an empty list, so row(3).value(0) can be polled before the
    // row appears. Calling last() on it needs the row count checked first, as listed() does.
    QStringList row(int i) const
    {
        QStringList out;
        const QTreeWidgetItem *item = servers()->topLevelItem(i);
        for (int c = 0; item && c < servers()->columnCount(); ++c)
            out << item->text(c);
        return out;
    }
    // The silent server's row is the slowest to settle, as it has to run into the timeout; once it
    // reads "no answer" the list is taken as complete.
    bool listed() const
    {
        return QTest::qWaitFor(
            [this] {
                return servers()->topLevelItemCount() == 3 && row(2).last() == QStringLiteral("no answer");
            },
            kWaitMs);
    }
    static QStringList texts(const QTreeWidget *tree, int column)
    {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            out << tree->topLevelItem(i)->text(column);
        return out;
    }
};

TEST(JoinGameWindow, ListsTheServersWithTheirMapsAndPlayers)
{
    World w;
    w.open();
    ASSERT_TRUE(w.listed());
    // The last column holds a measured time that differs from run to run, so it is left out here
    // and only its unit is checked.
    EXPECT_EQ(w.row(0).mid(0, 4),
              (QStringList{QStringLiteral("Stand-in"), QString::fromLatin1(w.alpha.address()),
                           QStringLiteral("q2dm1"), QStringLiteral("2/8")}));
    EXPECT_TRUE(w.row(0).last().endsWith(QStringLiteral(" ms"))) << w.row(0).last().toStdString();
    EXPECT_EQ(w.row(1).mid(0, 4), (QStringList{QStringLiteral("Beta"), QString::fromLatin1(w.beta.address()),
                                               QStringLiteral("q2ctf1"), QStringLiteral("5/16")}));
    EXPECT_EQ(w.row(2), (QStringList{QString(), QString::fromLatin1(w.silent.address()), QString(), QString(),
                                     QStringLiteral("no answer")}));
    // One server stayed silent, but others answered, so there is no reason for the hint.
    EXPECT_FALSE(w.find<QLabel>("lblFirewallHint")->isVisible());
}

TEST(JoinGameWindow, TheSelectedServersSettingsAndPlayersAreShownAndJoined)
{
    World w;
    w.open();
    ASSERT_TRUE(w.listed());
    auto *join = w.find<QPushButton>("cmdJoin");
    auto *settings = w.find<QTreeWidget>("lstServerSettings");
    auto *players = w.find<QTreeWidget>("lstPlayers");

    w.servers()->setCurrentItem(w.servers()->topLevelItem(1));
    // The button is enabled once the selected server's details are in, so the settings and players
    // can be read right after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return join->isEnabled(); }, kWaitMs));
    EXPECT_EQ(World::texts(settings, 0),
              (QStringList{QStringLiteral("gamedir"), QStringLiteral("fraglimit")}));
    EXPECT_EQ(World::texts(settings, 1), (QStringList{QStringLiteral("ctf"), QStringLiteral("0")}));
    EXPECT_EQ(World::texts(players, 0), QStringList{QStringLiteral("..Sly")});
    EXPECT_EQ(World::texts(players, 1), QStringList{QStringLiteral("7")});
    EXPECT_EQ(World::texts(players, 2), QStringList{QStringLiteral("20")});
    QTest::mouseClick(join, Qt::LeftButton);
    ASSERT_EQ(w.joined.size(), 1);
    EXPECT_EQ(w.joined[0].address, QString::fromLatin1(w.beta.address()));
    // The mod passed on is the server's own gamedir setting.
    EXPECT_EQ(w.joined[0].mod, QStringLiteral("ctf"));

    // A silent server cannot be joined: its game directory is not known.
    w.servers()->setCurrentItem(w.servers()->topLevelItem(2));
    // Checked at once and again after the query has failed: the button must not stay enabled from
    // the previous selection, nor become enabled by the outcome.
    EXPECT_FALSE(join->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return World::texts(settings, 0) == QStringList{QStringLiteral("The server did not answer.")};
        },
        kWaitMs));
    EXPECT_EQ(players->topLevelItemCount(), 0);
    EXPECT_FALSE(join->isEnabled());
}

TEST(JoinGameWindow, AServerOfAGameDirectoryNoCommandLineCanCarryIsNotJoined)
{
    World w;
    StandInServer::Game odd;
    // Read as pairs, this gives gamedir the value ".." and x the value y, so the directory is a
    // path step and not a mod's name.
    odd.settings = "\\gamedir\\..\\x\\y";
    w.alpha.setGame(odd);
    w.open();
    ASSERT_TRUE(w.listed());
    w.servers()->setCurrentItem(w.servers()->topLevelItem(0));
    auto *join = w.find<QPushButton>("cmdJoin");
    // The server answers, so the button is enabled; the directory is refused only on the click,
    // with a message and no call to the callback.
    ASSERT_TRUE(QTest::qWaitFor([&] { return join->isEnabled(); }, kWaitMs));
    join->click();
    EXPECT_TRUE(w.joined.isEmpty());
    EXPECT_EQ(w.user.titles(), QStringList{QStringLiteral("Cannot join")});
}

TEST(JoinGameWindow, AddedServersAreKeptWithTheSettings)
{
    World w;
    StandInServer extra(Mode::Answer);
    w.open();
    ASSERT_TRUE(w.listed());
    auto *address = w.find<QLineEdit>("txtServerAddress");

    // The refused text leads to a message and the stored list keeps its three entries.
    address->setText(QStringLiteral("no such:host"));
    w.find<QPushButton>("cmdAddServer")->click();
    EXPECT_EQ(w.user.titles(), QStringList{QStringLiteral("Not a server address")});
    EXPECT_EQ(readAddedServers(w.profile()).size(), 3);

    address->setText(QString::fromLatin1(extra.address()));
    // Return in the field does the same as the Add button, and the field is cleared after a
    // successful add.
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(address->text().isEmpty());
    EXPECT_EQ(readAddedServers(w.profile()).last(), World::address(extra));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.row(3).value(0) == QStringLiteral("Stand-in"); }, kWaitMs));

    // Only a server the user added can be removed.
    auto *remove = w.find<QPushButton>("cmdRemoveServer");
    w.servers()->setCurrentItem(w.servers()->topLevelItem(1));
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    // Beta is gone and the others keep their order, with the newly added one last.
    EXPECT_EQ(
        readAddedServers(w.profile()),
        (QList<ServerAddress>{World::address(w.alpha), World::address(w.silent), World::address(extra)}));
    EXPECT_EQ(w.servers()->topLevelItemCount(), 3);
    // The single message is the one for the refused address: neither adding nor removing asks
    // anything.
    EXPECT_EQ(w.user.boxes().size(), 1);
}

TEST(JoinGameWindow, NoAnswerOnANetworkHintsAtAFirewall)
{
    World w;
    // Replaces the three stored servers with the silent one, so that nothing at all answers.
    ASSERT_TRUE(writeAddedServers(w.profile(), {World::address(w.silent)}));
    w.open();
    auto *hint = w.find<QLabel>("lblFirewallHint");
    ASSERT_TRUE(QTest::qWaitFor([&] { return hint->isVisible(); }, kWaitMs));
    EXPECT_TRUE(hint->text().contains(QStringLiteral("firewall"))) << hint->text().toStdString();
    EXPECT_TRUE(w.user.boxes().isEmpty()); // a hint, not a failure

    ASSERT_TRUE(writeAddedServers(w.profile(), {World::address(w.alpha)}));
    World again;
    again.open();
    // Once a server has answered, the hint must stay hidden, although this world has a silent
    // server too.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return again.row(0).value(0) == QStringLiteral("Stand-in"); }, kWaitMs));
    EXPECT_FALSE(again.find<QLabel>("lblFirewallHint")->isVisible());
}

TEST(JoinGameWindow, RefreshesWhileOpenAndOnDemand)
{
    World w;
    w.open([](JoinGameWindow::Setup &s) { s.refreshIntervalMs = 100; });
    // Three queries without a click show that the timer repeats.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.alpha.queries() >= 3; }, kWaitMs));
    w.window->hide();
    // The count is taken after hiding, so any later query has to come from the click on Refresh.
    const int whileHidden = w.alpha.queries();
    w.find<QPushButton>("cmdRefresh")->click();
    EXPECT_EQ(w.alpha.queries(), whileHidden); // the query is on its way
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.alpha.queries() == whileHidden + 1; }, kWaitMs));
    // Hidden, it asks no more: three rounds' time goes by without a query.
    EXPECT_FALSE(QTest::qWaitFor([&] { return w.alpha.queries() > whileHidden + 1; }, 300));
}

TEST(JoinGameWindow, EveryControlHasAnAccessibleNameAndTabFollowsTheLayout)
{
    World w;
    w.open();
    // Left out are widgets that take no focus, unnamed inner parts of compound widgets, and
    // labels. A push button passes by its type, as its caption serves as its name.
    for (QWidget *control : w.window->findChildren<QWidget *>()) {
        if (!control->focusPolicy() || control->objectName().isEmpty() || qobject_cast<QLabel *>(control))
            continue;
        const bool named = !control->accessibleName().isEmpty() || qobject_cast<QPushButton *>(control);
        EXPECT_TRUE(named) << control->objectName().toStdString();
    }
    QStringList order;
    QWidget *at = w.servers();
    // The focus chain is a ring, so the limit of 100 steps ends the walk if fewer than five named
    // tab stops exist. Unnamed inner widgets are stepped over.
    for (int i = 0; i < 100 && at && order.size() < 5; ++i, at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().isEmpty())
            order << at->objectName();
    EXPECT_EQ(order.mid(0, 5), (QStringList{QStringLiteral("lstServers"), QStringLiteral("txtServerAddress"),
                                            QStringLiteral("cmdAddServer"), QStringLiteral("cmdRemoveServer"),
                                            QStringLiteral("cmdRefresh")}));
}

TEST(HostedGameWindow, ShowsTheAddressesToCopy)
{
    HostedGameWindow window;
    // The flag set to true selects the dedicated server wording checked below, and the addresses
    // are joined one to a line.
    window.setAddresses(27911, {QStringLiteral("192.168.1.5:27911"), QStringLiteral("10.0.0.7:27911")}, true);
    EXPECT_EQ(window.addressText(), QStringLiteral("192.168.1.5:27911\n10.0.0.7:27911"));
    auto *intro = window.findChild<QLabel *>(QStringLiteral("lblHostedIntro"));
    EXPECT_TRUE(intro->text().contains(QStringLiteral("dedicated server listens on port 27911")));
    window.findChild<QPushButton *>(QStringLiteral("cmdCopyAddresses"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), window.addressText());

    // With no address to offer, the window falls back to the loopback address with the given port,
    // so the text is not left empty.
    window.setAddresses(27910, {}, false);
    EXPECT_EQ(window.addressText(), QStringLiteral("127.0.0.1:27910"));
}

} // namespace
} // namespace kzm::net
