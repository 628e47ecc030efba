// bench-links: kzm_ui_net
// The Join a Game window against 32 game servers on the loopback, each a
// socket of a thread of its own answering "info" and "status" at once.
//
// Time to list: a refresh, from the click on Refresh to the last answer read
// and shown, against its floor measured in the same rounds: a bare socket
// sending the same 32 queries and reading the 32 answers without looking at
// them. The time from opening the window to its first full list is printed
// beside it.
// Longest event-loop block: a probe object posts itself an event and, on each
// delivery, posts the next; the longest time between two deliveries, from
// opening the window (its first time: the network code is made then) through
// a refresh and a selected server's status, is the figure. Its floor is the
// longest stretch of the same loop over the same time with nothing to do;
// the goal is the ceiling, half a 60 Hz frame.
#include "net/ServerBook.h"
#include "net/ServerReplies.h"
#include "net/ui/JoinGameWindow.h"
#include "platform/UserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"
#include "SilentSeam.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMutex>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUdpSocket>

#include <cstdio>
#include <map>
#include <memory>

namespace {

using kzm::bench::Clock;
using kzm::bench::median;

constexpr int kServers = 32;
constexpr int kRounds = 15;
constexpr double kCeilingMs = 1000.0 / 60 / 2;

// The servers: sockets made and served by a thread of their own, so that
// answering costs the measured loop nothing.
class Servers final : public QThread
{
public:
    std::vector<quint16> ports;

    void start()
    {
        QThread::start();
        m_ready.acquire();
    }
    ~Servers() override
    {
        quit();
        wait();
    }

protected:
    void run() override
    {
        std::vector<std::unique_ptr<QUdpSocket>> sockets;
        const QByteArray info = "\xff\xff\xff\xffinfo\n        Stand-in    q2dm1  2/ 8\n";
        const QByteArray status = "\xff\xff\xff\xffprint\n\\dmflags\\1028\\fraglimit\\30\\gamedir\\baseq2\n"
                                  "12 48 \"Tarvex\"\n3 999 \"Bot\"\n";
        for (int i = 0; i < kServers; ++i) {
            auto socket = std::make_unique<QUdpSocket>();
            socket->bind(QHostAddress(QHostAddress::LocalHost), 0);
            ports.push_back(socket->localPort());
            QUdpSocket *s = socket.get();
            QObject::connect(s, &QUdpSocket::readyRead, s, [s, info, status] {
                for (int n = 0; n < 64 && s->hasPendingDatagrams(); ++n) {
                    const QNetworkDatagram d = s->receiveDatagram(2048);
                    s->writeDatagram(d.data().contains("status") ? status : info, d.senderAddress(),
                                     quint16(d.senderPort()));
                }
            });
            sockets.push_back(std::move(socket));
        }
        m_ready.release();
        exec();
    }

private:
    QSemaphore m_ready;
};

// Measures the longest stretch between two deliveries of its own posted event.
class LoopProbe final : public QObject
{
public:
    void start()
    {
        m_running = true;
        m_longest = 0;
        m_last = Clock::now();
        post();
    }
    double stop()
    {
        m_running = false;
        return std::max(m_longest, std::chrono::duration<double, std::milli>(Clock::now() - m_last).count());
    }

protected:
    void customEvent(QEvent *) override
    {
        m_pending = false;
        const auto now = Clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        if (m_running)
            post();
    }

private:
    void post()
    {
        if (m_pending)
            return;
        m_pending = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    bool m_running = false;
    bool m_pending = false;
    double m_longest = 0;
    Clock::time_point m_last;
};

std::map<std::string, std::vector<double>> &samples()
{
    static std::map<std::string, std::vector<double>> all;
    return all;
}

// Runs the loop until done() or for at most ms.
bool spinUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start(0);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// The floor of the listing: the same queries and answers on a bare socket.
double bareRoundTrips(const std::vector<quint16> &ports)
{
    QUdpSocket socket;
    socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    int answers = 0;
    QEventLoop loop;
    QObject::connect(&socket, &QUdpSocket::readyRead, &loop, [&] {
        while (socket.hasPendingDatagrams()) {
            socket.receiveDatagram(2048);
            if (++answers == int(ports.size()))
                loop.quit();
        }
    });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    const QByteArray query = kzm::net::infoQuery();
    for (quint16 port : ports)
        socket.writeDatagram(query, QHostAddress(QHostAddress::LocalHost), port);
    loop.exec();
    return answers == int(ports.size()) ? kzm::bench::seconds(start, Clock::now()) * 1000 : NAN;
}

void JoinWindow(benchmark::State &state)
{
    Servers servers;
    servers.start();
    QTemporaryDir dir;
    const QString profile = QDir(dir.path()).filePath(QStringLiteral("kzm.ini"));
    QList<kzm::net::ServerAddress> added;
    for (quint16 port : servers.ports)
        added << kzm::net::ServerAddress{QStringLiteral("127.0.0.1"), port};
    if (!kzm::net::writeAddedServers(profile, added)) {
        state.SkipWithError("could not write the profile");
        return;
    }
    kzm::bench::SilentSeam user;
    LoopProbe probe;
    for (auto _ : state) {
        samples()["floor_list"].push_back(bareRoundTrips(servers.ports));

        kzm::net::JoinGameWindow::Setup setup{user, profile, [](const QString &, const QString &) {}};
        setup.options.broadcast = QHostAddress();
        auto window = std::make_unique<kzm::net::JoinGameWindow>(std::move(setup));
        auto *list = window->findChild<QTreeWidget *>(QStringLiteral("lstServers"));
        auto *join = window->findChild<QPushButton *>(QStringLiteral("cmdJoin"));
        auto listed = [&] {
            if (window->browser().refreshing() || list->topLevelItemCount() != kServers)
                return false;
            for (int i = 0; i < kServers; ++i)
                if (list->topLevelItem(i)->text(0).isEmpty())
                    return false;
            return true;
        };

        const auto opened = Clock::now();
        probe.start();
        window->show(); // the first refresh goes out as it shows
        const bool ok = spinUntil(listed, 3000);
        const double listMs = kzm::bench::seconds(opened, Clock::now()) * 1000;
        list->setCurrentItem(list->topLevelItem(kServers / 2));
        const bool status = spinUntil([&] { return join->isEnabled(); }, 3000);
        // A refresh on demand: from the click to every row's answer shown.
        auto *refresh = window->findChild<QPushButton *>(QStringLiteral("cmdRefresh"));
        const auto asked = Clock::now();
        refresh->click();
        const bool again = spinUntil(
            [&] {
                for (const auto &row : window->browser().servers())
                    if (row.state != kzm::net::ServerBrowser::State::Answered)
                        return false;
                return list->topLevelItem(kServers - 1)->text(4).endsWith(QLatin1String(" ms"));
            },
            3000);
        const double refreshMs = kzm::bench::seconds(asked, Clock::now()) * 1000;
        const double blockMs = probe.stop();
        const auto busy = kzm::bench::seconds(opened, Clock::now());
        if (!ok || !status || !again) {
            state.SkipWithError("the servers were not listed");
            return;
        }
        samples()["open_to_listed"].push_back(listMs);
        samples()["time_to_list"].push_back(refreshMs);
        samples()["longest_block"].push_back(blockMs);
        window.reset();

        probe.start();
        spinUntil([] { return false; }, std::max(1, int(busy * 1000)));
        samples()["idle"].push_back(probe.stop());
    }
}

BENCHMARK(JoinWindow)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kzm::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    auto &s = samples();
    std::printf(
        "over %d rounds, %d servers, median ms: opened to listed %.3f; refreshed %.3f (bare round trips "
        "%.3f); longest block %.3f (idle %.3f)\n",
        kRounds, kServers, median(s["open_to_listed"]), median(s["time_to_list"]), median(s["floor_list"]),
        median(s["longest_block"]), median(s["idle"]));
    kzm::bench::printFigure("net_join.time_to_list", median(s["time_to_list"]), median(s["floor_list"]), "ms",
                            5);
    kzm::bench::printFigure("net_join.longest_block", median(s["longest_block"]), median(s["idle"]), "ms", 0,
                            kCeilingMs);
    return 0;
}
