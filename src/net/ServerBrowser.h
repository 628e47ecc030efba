#pragma once

#include "net/ServerAddress.h"
#include "net/ServerReplies.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>
#include <vector>

class QHostInfo;
class QUdpSocket;

namespace kzm::net {

// How a browser asks: where the broadcast goes, how long it waits.
struct BrowserOptions
{
    // Where the broadcast goes; a null address sends none.
    QHostAddress broadcast = QHostAddress(QHostAddress::Broadcast);
    QList<quint16> broadcastPorts = {27910, 27911, 27912, 27913, 27914};
    int timeoutMs = 2000;
    // Bounds what a flood of answers from the network can add.
    int maxNetworkServers = 256;
    // Whether this machine is on a network (for the firewall hint); found
    // from its interfaces when unset.
    std::optional<bool> onNetwork;
};

// Finds the game servers and asks them how they stand, as the game's own
// client does: "info 34" broadcast to the game's port and the next few on the
// local network, and sent to each server the user added and to the game
// started here; "status" to the one selected. Everything is asynchronous; a
// round of queries ends after its timeout, and whoever did not answer by then
// is shown as silent. A reply counts only from the address and port asked
// (for the broadcast: a host on one of this machine's networks, from a port
// asked), so a stray or forged packet changes nothing.
class ServerBrowser final : public QObject
{
    Q_OBJECT

public:
    enum class Origin { Network, Added, ThisMachine };
    enum class State { Waiting, Answered, Silent, WrongVersion, NotFound };

    struct Server
    {
        Origin origin = Origin::Network;
        QString label;        // the address as the user wrote it, or as it answered
        QHostAddress address; // null while a name is looked up, or when none was found
        quint16 port = 0;
        State state = State::Waiting;
        ServerInfo info;      // as of the last answer
        int roundTripMs = -1; // of the last answer
        qint64 sentAtMs = 0;  // when this round's query went, on the round's clock
    };

    using Options = BrowserOptions;

    explicit ServerBrowser(Options options, QObject *parent = nullptr);
    ~ServerBrowser() override;

    // The servers the user added. Rows: the game started here, the added
    // servers, then those the network answered with, in the order found.
    void setAddedServers(const QList<ServerAddress> &servers);
    // The game started here, listening on this port; nothing when none was.
    void setThisMachine(std::optional<quint16> port);

    // Sends a new round of queries; the rows keep their last answer meanwhile.
    void refresh();
    bool refreshing() const { return m_roundOpen; }
    // Asks the server of that row for its settings and players.
    void queryStatus(int row);

    const std::vector<Server> &servers() const { return m_servers; }
    // The last round ended with no answer at all while this machine is on a
    // network: a firewall may be in the way.
    bool nothingAnswered() const { return m_nothingAnswered; }
    // The port the queries go from, where the answers come.
    quint16 localPort() const;

signals:
    void serversChanged();
    void refreshFinished();
    void statusReceived(int row, const kzm::net::ServerStatus &status);
    void statusFailed(int row);

private:
    void rebuildFixedRows();
    void send(Server &server);
    void lookedUp(int lookupId, const QHostInfo &info);
    void readPending();
    void take(const QByteArray &data, const QHostAddress &sender, quint16 port);
    void finishRound();
    bool isOnThisMachine(const QHostAddress &address) const;
    bool isOnLocalNetwork(const QHostAddress &address) const;
    int rowOf(const QHostAddress &address, quint16 port) const;

    Options m_options;
    QUdpSocket *m_socket = nullptr;
    std::vector<Server> m_servers;
    QList<ServerAddress> m_added;
    std::optional<quint16> m_thisMachinePort;
    QList<int> m_lookups;
    QTimer m_roundTimer;
    QElapsedTimer m_roundClock;
    qint64 m_broadcastAtMs = 0;
    bool m_roundOpen = false;
    bool m_nothingAnswered = false;
    bool m_readScheduled = false;
    // The networks of this machine, as of the round's start.
    QList<std::pair<QHostAddress, int>> m_networks;
    QList<QHostAddress> m_ownAddresses;

    int m_statusRow = -1;
    QHostAddress m_statusAddress;
    quint16 m_statusPort = 0;
    QTimer m_statusTimer;
};

} // namespace kzm::net
