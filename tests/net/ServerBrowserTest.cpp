#include "net/ServerBrowser.h"

#include "support/QtPrinters.h"
#include "support/net/StandInServer.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>

namespace kzm::net {
namespace {

using test::StandInServer;
using Mode = StandInServer::Mode;
using State = ServerBrowser::State;

// Every wait is bounded: a round never takes longer than its timeout.
constexpr int kWaitMs = 5000;

StandInServer::Game game(const char *name, const char *map, int players)
{
    StandInServer::Game g;
    g.name = name;
    g.map = map;
    g.players = players;
    return g;
}

// Several stand-in servers at once on the loopback: two answer, one is
// silent, one answers garbage, one answers late.
struct Servers
{
    StandInServer alpha{Mode::Answer};
    StandInServer beta{Mode::Answer};
    StandInServer silent{Mode::Silent};
    StandInServer garbage{Mode::Garbage};
    StandInServer slow;

    // The delay decides on which side of the timeout the slow server falls: 300 ms is in time for
    // a round of 1500 ms, 600 ms is too late for one of 150 ms.
    explicit Servers(int slowDelayMs = 300) : slow(Mode::Slow, 0, slowDelayMs)
    {
        alpha.setGame(game("Alpha", "q2dm1", 2));
        beta.setGame(game("Beta Base", "q2ctf1", 5));
        slow.setGame(game("Slowpoke", "base1", 1));
        // A server that failed to bind would later look like a silent one. EXPECT is used since
        // ASSERT returns from the function, which a constructor does not allow.
        for (StandInServer *s : all())
            EXPECT_TRUE(s->listening());
    }
    // The order fixes the row numbers in a browser given addresses(): 0 is alpha, 2 is silent, 3
    // is garbage. The status test relies on it.
    QList<StandInServer *> all() { return {&alpha, &beta, &silent, &garbage, &slow}; }
    QList<ServerAddress> addresses()
    {
        QList<ServerAddress> out;
        for (StandInServer *s : all())
            out << ServerAddress{QStringLiteral("127.0.0.1"), s->port()};
        return out;
    }
};

// With a null broadcast address a round asks only the added servers, so machines on a real network
// cannot add rows and upset the counts.
BrowserOptions loopbackOnly(int timeoutMs)
{
    BrowserOptions o;
    o.broadcast = QHostAddress();
    o.timeoutMs = timeoutMs;
    o.onNetwork = true;
    return o;
}

// Gives null when no row has the server's port. The pointer is into the browser's rows, so look it
// up again after a refresh.
const ServerBrowser::Server *rowFor(const ServerBrowser &b, const StandInServer &s)
{
    for (const ServerBrowser::Server &row : b.servers())
        if (row.port == s.port())
            return &row;
    return nullptr;
}

bool refreshed(ServerBrowser &browser)
{
    // The spy is connected before the round starts, so a finish signalled early is still counted.
    QSignalSpy finished(&browser, &ServerBrowser::refreshFinished);
    browser.refresh();
    return QTest::qWaitFor([&] { return finished.count() == 1; }, kWaitMs);
}

TEST(ServerBrowser, ListsEveryServerAndShowsTheSilentOnesAsSuch)
{
    Servers servers;
    ServerBrowser browser(loopbackOnly(1500));
    browser.setAddedServers(servers.addresses());
    // Adding an address makes its row at once, before anything is asked.
    ASSERT_EQ(browser.servers().size(), 5u);
    ASSERT_TRUE(refreshed(browser));

    const auto *alpha = rowFor(browser, servers.alpha);
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha->state, State::Answered);
    EXPECT_EQ(alpha->info.name, QStringLiteral("Alpha"));
    EXPECT_EQ(alpha->info.map, QStringLiteral("q2dm1"));
    EXPECT_EQ(alpha->info.players, 2);
    EXPECT_EQ(alpha->info.maxPlayers, 8);
    // 0 is a real time on the loopback; a row without an answer holds -1.
    EXPECT_GE(alpha->roundTripMs, 0);
    EXPECT_EQ(rowFor(browser, servers.beta)->info.name, QStringLiteral("Beta Base"));
    EXPECT_EQ(rowFor(browser, servers.silent)->state, State::Silent);
    // An unreadable answer leaves the row as if none had come.
    EXPECT_EQ(rowFor(browser, servers.garbage)->state, State::Silent);
    const auto *slow = rowFor(browser, servers.slow);
    EXPECT_EQ(slow->state, State::Answered);
    EXPECT_GE(slow->roundTripMs, 300);
    EXPECT_FALSE(browser.nothingAnswered());
    // One query per server and round: even the silent one is not asked a second time.
    for (StandInServer *s : servers.all())
        EXPECT_EQ(s->queries(), 1);
}

TEST(ServerBrowser, AnAnswerAfterTheTimeoutChangesNothing)
{
    Servers servers(600);
    ServerBrowser browser(loopbackOnly(150));
    // Only the slow server is listed, so its answer, due about 450 ms after the round gives up, is
    // the one thing left to arrive.
    browser.setAddedServers({ServerAddress{QStringLiteral("127.0.0.1"), servers.slow.port()}});
    QSignalSpy changed(&browser, &ServerBrowser::serversChanged);
    ASSERT_TRUE(refreshed(browser));
    EXPECT_EQ(browser.servers()[0].state, State::Silent);
    EXPECT_TRUE(browser.nothingAnswered());
    // Counted after the round, so that only a later signal can satisfy the wait below.
    const qsizetype atTheEnd = changed.count();
    // The late answer is read (the rows are shown again) and changes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return servers.slow.answersSent() == 1 && changed.count() > atTheEnd; },
                                kWaitMs));
    EXPECT_EQ(browser.servers()[0].state, State::Silent);
    EXPECT_EQ(browser.servers()[0].roundTripMs, -1);
}

TEST(ServerBrowser, RefreshAsksAgainAndShowsWhatChanged)
{
    Servers servers;
    ServerBrowser browser(loopbackOnly(1000));
    browser.setAddedServers({ServerAddress{QStringLiteral("127.0.0.1"), servers.alpha.port()}});
    ASSERT_TRUE(refreshed(browser));
    servers.alpha.setGame(game("Alpha", "q2dm2", 7));
    ASSERT_TRUE(refreshed(browser));
    EXPECT_EQ(browser.servers()[0].info.map, QStringLiteral("q2dm2"));
    EXPECT_EQ(browser.servers()[0].info.players, 7);
    // One query for each of the two rounds.
    EXPECT_EQ(servers.alpha.queries(), 2);
}

TEST(ServerBrowser, StatusGivesTheSelectedServersSettingsAndPlayers)
{
    Servers servers;
    ServerBrowser browser(loopbackOnly(300));
    browser.setAddedServers(servers.addresses());
    QSignalSpy received(&browser, &ServerBrowser::statusReceived);
    QSignalSpy failed(&browser, &ServerBrowser::statusFailed);

    // No refresh comes first: a row can be asked for its status as soon as it exists.
    browser.queryStatus(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, kWaitMs));
    // The signal carries the row number first and the parsed status second.
    EXPECT_EQ(received.at(0).at(0).toInt(), 0);
    const auto status = received.at(0).at(1).value<ServerStatus>();
    EXPECT_EQ(status.setting(QStringLiteral("fraglimit")), QStringLiteral("30"));
    ASSERT_EQ(status.players.size(), 2u);
    EXPECT_EQ(status.players[0].name, QStringLiteral("Tarvex"));

    for (int row : {2, 3}) { // silent, garbage
        SCOPED_TRACE(row);
        browser.queryStatus(row);
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed.count() == 1; }, kWaitMs));
        // Taking the signal out empties the spy, so the wait for a count of 1 works for the next
        // row too.
        EXPECT_EQ(failed.takeFirst().at(0).toInt(), row);
    }
    EXPECT_EQ(received.count(), 1);
}

TEST(ServerBrowser, AnswersFromAnotherAddressOrPortAreIgnored)
{
    Servers servers;
    // The forger sends from a port the browser never asked; its address is the right one, so the
    // port alone must give it away.
    StandInServer forger(Mode::Silent);
    ServerBrowser browser(loopbackOnly(500));
    browser.setAddedServers({ServerAddress{QStringLiteral("127.0.0.1"), servers.silent.port()}});
    QSignalSpy received(&browser, &ServerBrowser::statusReceived);
    QSignalSpy changed(&browser, &ServerBrowser::serversChanged);

    // Both kinds of query are open, so that each forged reply has a question it could be taken to
    // answer.
    browser.queryStatus(0);
    browser.refresh();
    const QHostAddress loopback(QHostAddress::LocalHost);
    // The replies are well formed, as alpha would give them, so they cannot be dropped merely for
    // being unreadable.
    forger.sendTo(servers.alpha.answerTo(infoQuery()), loopback, browser.localPort());
    forger.sendTo(servers.alpha.answerTo(statusQuery()), loopback, browser.localPort());
    changed.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.count() > 0; }, kWaitMs));
    QSignalSpy finished(&browser, &ServerBrowser::refreshFinished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, kWaitMs));
    EXPECT_EQ(browser.servers().size(), 1u);
    EXPECT_EQ(browser.servers()[0].state, State::Silent);
    EXPECT_EQ(received.count(), 0);
}

TEST(ServerBrowser, NothingAnsweredIsToldOnlyOnANetwork)
{
    Servers servers;
    BrowserOptions off = loopbackOnly(100);
    off.onNetwork = false;
    // The same silent server and timeout twice, with only onNetwork differing: true gives the
    // message, false withholds it.
    for (const auto &[options, expected] : {std::pair{loopbackOnly(100), true}, std::pair{off, false}}) {
        ServerBrowser browser(options);
        browser.setAddedServers({ServerAddress{QStringLiteral("127.0.0.1"), servers.silent.port()}});
        ASSERT_TRUE(refreshed(browser));
        EXPECT_EQ(browser.nothingAnswered(), expected);
    }
}

TEST(ServerBrowser, ANameIsLookedUp)
{
    Servers servers;
    ServerBrowser browser(loopbackOnly(2000));
    browser.setAddedServers({ServerAddress{QStringLiteral("localhost"), servers.alpha.port()}});
    ASSERT_TRUE(refreshed(browser));
    EXPECT_EQ(browser.servers()[0].state, State::Answered);
    // The label keeps the name as entered, not the address it was resolved to.
    EXPECT_EQ(browser.servers()[0].label,
              QStringLiteral("localhost:") + QString::number(servers.alpha.port()));
}

// Whether a datagram to the loopback network's broadcast address arrives here.
bool loopbackBroadcastArrives(StandInServer &server)
{
    QUdpSocket probe;
    const int before = server.queries();
    if (probe.writeDatagram("probe", QHostAddress(QStringLiteral("127.255.255.255")), server.port()) < 0)
        return false;
    return QTest::qWaitFor([&] { return server.queries() > before; }, 1000);
}

TEST(ServerBrowser, TheBroadcastFindsTheServersOfTheNetworkOnceEach)
{
    Servers servers;
    if (!loopbackBroadcastArrives(servers.alpha))
        GTEST_SKIP() << "a broadcast to 127.255.255.255 does not arrive on this system";
    BrowserOptions options = loopbackOnly(1000);
    options.broadcast = QHostAddress(QStringLiteral("127.255.255.255"));
    options.broadcastPorts = {servers.alpha.port(), servers.beta.port(), servers.silent.port()};
    ServerBrowser browser(options);
    // The game started here answers the broadcast too, and is listed once.
    browser.setThisMachine(servers.beta.port());
    ASSERT_TRUE(refreshed(browser));
    // Three ports are asked but two rows appear: the silent server never answers, and a network
    // row comes only from an answer.
    ASSERT_EQ(browser.servers().size(), 2u);
    EXPECT_EQ(browser.servers()[0].origin, ServerBrowser::Origin::ThisMachine);
    EXPECT_EQ(browser.servers()[0].info.name, QStringLiteral("Beta Base"));
    EXPECT_EQ(browser.servers()[1].origin, ServerBrowser::Origin::Network);
    EXPECT_EQ(browser.servers()[1].info.name, QStringLiteral("Alpha"));

    // A flood adds no more rows than the bound.
    options.maxNetworkServers = 1;
    // Two servers would answer and neither is marked as this machine's, so both compete for the
    // single network row.
    options.broadcastPorts = {servers.alpha.port(), servers.beta.port()};
    ServerBrowser bounded(options);
    ASSERT_TRUE(refreshed(bounded));
    EXPECT_EQ(bounded.servers().size(), 1u);
}

} // namespace
} // namespace kzm::net
