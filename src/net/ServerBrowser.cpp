/*
 * Finds game servers and follows their answers over one UDP socket. refresh() opens a round: it
 * queries the known rows, looks up host names and sends the broadcast, and the round timer or the
 * last answer closes it. Datagrams pass from readPending to take, which matches them by sender to
 * a pending status query or to a row, or adds a row for a broadcast answer. Rows are addressed by
 * index, so rebuilding the list cancels a pending status query.
 */
#include "net/ServerBrowser.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

namespace kzm::net {

namespace {

// Datagrams read in one go: a flood is read in slices, so the window stays
// responsive.
constexpr int kReadSlice = 64;

// An IPv4 sender may be reported in its IPv6-mapped form, which would not compare equal to the
// plain addresses in the rows.
QHostAddress plainIPv4(const QHostAddress &address)
{
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4) : address;
}

} // namespace

ServerBrowser::ServerBrowser(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_socket(new QUdpSocket(this))
{
    // Any free port: the game's own client port may be in use by a game.
    m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0);
    connect(m_socket, &QUdpSocket::readyRead, this, &ServerBrowser::readPending);
    m_roundTimer.setSingleShot(true);
    connect(&m_roundTimer, &QTimer::timeout, this, &ServerBrowser::finishRound);
    m_statusTimer.setSingleShot(true);
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        // The pending row is cleared before the signal goes out, so a handler can start a new
        // query without having it wiped afterwards.
        const int row = m_statusRow;
        m_statusRow = -1;
        if (row >= 0)
            emit statusFailed(row);
    });
}

ServerBrowser::~ServerBrowser()
{
    // Ends the lookups still running, whose callbacks use this object.
    for (int id : std::as_const(m_lookups))
        QHostInfo::abortHostLookup(id);
}

quint16 ServerBrowser::localPort() const
{
    return m_socket->localPort();
}

void ServerBrowser::setAddedServers(const QList<ServerAddress> &servers)
{
    m_added = servers;
    rebuildFixedRows();
}

void ServerBrowser::setThisMachine(std::optional<quint16> port)
{
    m_thisMachinePort = port;
    rebuildFixedRows();
}

// Builds the list anew in the order this machine, added servers, network finds. Rows that stay
// keep their state and last answer; new ones start Silent and are first queried by the next
// refresh.
void ServerBrowser::rebuildFixedRows()
{
    std::vector<Server> rows;
    // Matches origin and label together, so a changed port makes a new row. Nothing comes back
    // when there was no such row.
    auto keep = [this](Origin origin, const QString &label) -> std::optional<Server> {
        for (const Server &s : m_servers)
            if (s.origin == origin && s.label == label)
                return s;
        return std::nullopt;
    };
    if (m_thisMachinePort) {
        const QString label = ServerAddress{QStringLiteral("127.0.0.1"), *m_thisMachinePort}.text();
        Server s = keep(Origin::ThisMachine, label)
                       .value_or(Server{Origin::ThisMachine,
                                        label,
                                        QHostAddress(QHostAddress::LocalHost),
                                        *m_thisMachinePort,
                                        State::Silent,
                                        {},
                                        -1,
                                        0});
        rows.push_back(std::move(s));
    }
    for (const ServerAddress &a : std::as_const(m_added)) {
        const QString label = a.text();
        // A row of the same label keeps its last answer; two of the same
        // address are one server.
        if (std::any_of(rows.begin(), rows.end(), [&](const Server &r) { return r.label == label; }))
            continue;
        Server row = keep(Origin::Added, label)
                         .value_or(Server{Origin::Added, label, {}, a.port, State::Silent, {}, -1, 0});
        // A numeric address is set at once, so the row can take a status query before any refresh.
        // A host name leaves the address null until it is looked up.
        QHostAddress literal;
        if (row.address.isNull() && literal.setAddress(a.host) &&
            literal.protocol() == QAbstractSocket::IPv4Protocol)
            row.address = literal;
        rows.push_back(std::move(row));
    }
    for (const Server &s : m_servers)
        if (s.origin == Origin::Network)
            rows.push_back(s);
    m_servers = std::move(rows);
    // The rows moved: an answer to a status query would land on another.
    m_statusRow = -1;
    m_statusTimer.stop();
    emit serversChanged();
}

// Starts a new round, also in the middle of an old one: old lookups are aborted and restarting the
// timer gives the full time again. Only the state of a row is reset; its last info and round trip
// stay until a new answer comes.
void ServerBrowser::refresh()
{
    for (int id : std::as_const(m_lookups))
        QHostInfo::abortHostLookup(id);
    m_lookups.clear();
    m_networks.clear();
    m_ownAddresses.clear();
    bool onNetwork = false;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!i.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            m_ownAddresses << e.ip();
            m_networks.append({e.ip(), e.prefixLength()});
            onNetwork = onNetwork || !e.ip().isLoopback();
        }
    }
    // Starts true only when there is a network to hear from (or the option says so), and the first
    // accepted answer clears it. Being offline is thus not taken for silence.
    m_nothingAnswered = m_options.onNetwork.value_or(onNetwork);
    m_roundOpen = true;
    m_roundClock.start();

    for (Server &s : m_servers) {
        s.state = State::Waiting;
        // These rows always have an address; only added ones may need a lookup.
        if (s.origin != Origin::Added) {
            send(s);
            continue;
        }
        const QString host = s.label.left(s.label.lastIndexOf(u':'));
        QHostAddress literal;
        if (literal.setAddress(host) && literal.protocol() == QAbstractSocket::IPv4Protocol) {
            s.address = literal;
            send(s);
        } else {
            // The name is looked up on each round: its address may change.
            s.address.clear();
            m_lookups << QHostInfo::lookupHost(
                host, this, [this](const QHostInfo &info) { lookedUp(info.lookupId(), info); });
        }
    }
    if (!m_options.broadcast.isNull()) {
        const QByteArray query = infoQuery();
        // Rows found through the broadcast have no send time of their own and measure their round
        // trip from this moment.
        m_broadcastAtMs = m_roundClock.elapsed();
        for (quint16 port : std::as_const(m_options.broadcastPorts))
            m_socket->writeDatagram(query, m_options.broadcast, port);
    }
    m_roundTimer.start(m_options.timeoutMs);
    emit serversChanged();
}

// Queries one row and notes the time for its round trip. A row without an address is skipped.
void ServerBrowser::send(Server &server)
{
    if (server.address.isNull())
        return;
    server.sentAtMs = m_roundClock.elapsed();
    m_socket->writeDatagram(infoQuery(), server.address, server.port);
}

void ServerBrowser::lookedUp(int lookupId, const QHostInfo &info)
{
    // An id no longer in the list belongs to a cancelled lookup, and its result is dropped.
    if (!m_lookups.removeOne(lookupId) || !m_roundOpen)
        return;
    const QString host = info.hostName();
    for (Server &s : m_servers) {
        // Rows are found by host name, since the list may have been rebuilt meanwhile. One result
        // serves all waiting rows of that host, so two ports on one host are both queried here.
        if (s.origin != Origin::Added || s.state != State::Waiting || !s.address.isNull() ||
            s.label.left(s.label.lastIndexOf(u':')) != host)
            continue;
        for (const QHostAddress &a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                s.address = a;
                break;
            }
        }
        if (s.address.isNull())
            s.state = State::NotFound;
        else
            send(s);
    }
    emit serversChanged();
}

// Asks one row for its full status. Only one query is pending at a time, and a new one replaces
// the old. A row that is out of range or has no address cancels the pending query without emitting
// statusFailed.
void ServerBrowser::queryStatus(int row)
{
    if (row < 0 || row >= int(m_servers.size()) || m_servers[std::size_t(row)].address.isNull()) {
        m_statusRow = -1;
        m_statusTimer.stop();
        return;
    }
    const Server &s = m_servers[std::size_t(row)];
    m_statusRow = row;
    // Kept as a copy, so the reply is matched by its sender and not by looking the row up again.
    m_statusAddress = s.address;
    m_statusPort = s.port;
    m_socket->writeDatagram(statusQuery(), s.address, s.port);
    m_statusTimer.start(m_options.timeoutMs);
}

void ServerBrowser::readPending()
{
    m_readScheduled = false;
    bool changed = false;
    for (int n = 0; n < kReadSlice && m_socket->hasPendingDatagrams(); ++n) {
        const QNetworkDatagram d = m_socket->receiveDatagram(kMaxDatagram);
        take(d.data(), plainIPv4(d.senderAddress()), quint16(d.senderPort()));
        changed = true;
    }
    // What is left waits for the next turn of the event loop: 150 waiting datagrams are read as
    // 64, 64 and 22. The flag keeps a second pass from being queued.
    if (m_socket->hasPendingDatagrams() && !m_readScheduled) {
        m_readScheduled = true;
        QTimer::singleShot(0, this, &ServerBrowser::readPending);
    }
    // One signal for the whole slice, not one for each datagram.
    if (changed)
        emit serversChanged();
}

int ServerBrowser::rowOf(const QHostAddress &address, quint16 port) const
{
    for (std::size_t i = 0; i < m_servers.size(); ++i)
        if (m_servers[i].port == port && m_servers[i].address == address)
            return int(i);
    return -1;
}

// Sorts one datagram: a status reply first, then an info reply to a known row, then an answer to
// the broadcast. Whatever fits none of these is dropped.
void ServerBrowser::take(const QByteArray &data, const QHostAddress &sender, quint16 port)
{
    if (m_statusRow >= 0 && sender == m_statusAddress && port == m_statusPort) {
        // A datagram that is no status reply goes on to the checks below, as the same server may
        // be answering the info query.
        if (const auto status = parseStatusReply(data)) {
            const int row = m_statusRow;
            m_statusRow = -1;
            m_statusTimer.stop();
            emit statusReceived(row, *status);
            return;
        }
    }
    if (!m_roundOpen)
        return;
    const auto info = parseInfoReply(data);
    if (!info)
        return;
    // Known rows are matched first, so a listed server may answer from outside the local networks.
    int row = rowOf(sender, port);
    if (row < 0) {
        // An answer to the broadcast: from a host on this machine's networks
        // and a port it went to. The game started here answers as its own row.
        if (m_options.broadcast.isNull() || !m_options.broadcastPorts.contains(port) ||
            !isOnLocalNetwork(sender))
            return;
        if (m_thisMachinePort && port == *m_thisMachinePort && isOnThisMachine(sender))
            return;
        const auto network = std::count_if(m_servers.begin(), m_servers.end(),
                                           [](const Server &s) { return s.origin == Origin::Network; });
        // Caps the rows that broadcast answers can add; rows of other origins do not count towards
        // it.
        if (network >= m_options.maxNetworkServers)
            return;
        m_servers.push_back(Server{Origin::Network,
                                   ServerAddress{sender.toString(), port}.text(),
                                   sender,
                                   port,
                                   State::Waiting,
                                   {},
                                   -1,
                                   m_broadcastAtMs});
        row = int(m_servers.size()) - 1;
    }
    Server &s = m_servers[std::size_t(row)];
    if (s.state != State::Waiting)
        return; // one answer a round
    s.info = *info;
    s.state = info->wrongVersion ? State::WrongVersion : State::Answered;
    s.roundTripMs = int(m_roundClock.elapsed() - s.sentAtMs);
    m_nothingAnswered = false;
    // With no broadcast out, the round is over once everyone answered.
    if (m_options.broadcast.isNull() && m_lookups.isEmpty() &&
        std::none_of(m_servers.begin(), m_servers.end(),
                     [](const Server &r) { return r.state == State::Waiting; })) {
        m_roundTimer.stop();
        // Put off so that readPending finishes its slice first. A refresh in between starts the
        // timer again, and the check then leaves the new round alone.
        QTimer::singleShot(0, this, [this] {
            if (m_roundOpen && !m_roundTimer.isActive())
                finishRound();
        });
    }
}

// Closes the round, after which take accepts no more info replies. Rows still waiting become
// NotFound when an added name has no address yet, and Silent otherwise.
void ServerBrowser::finishRound()
{
    m_roundOpen = false;
    for (int id : std::as_const(m_lookups))
        QHostInfo::abortHostLookup(id);
    m_lookups.clear();
    for (Server &s : m_servers)
        if (s.state == State::Waiting)
            s.state = s.origin == Origin::Added && s.address.isNull() ? State::NotFound : State::Silent;
    emit serversChanged();
    emit refreshFinished();
}

bool ServerBrowser::isOnThisMachine(const QHostAddress &address) const
{
    return address.isLoopback() || m_ownAddresses.contains(address);
}

bool ServerBrowser::isOnLocalNetwork(const QHostAddress &address) const
{
    if (address.isLoopback())
        return true;
    for (const auto &[ip, prefix] : m_networks)
        if (prefix > 0 && address.isInSubnet(ip, prefix))
            return true;
    return false;
}

} // namespace kzm::net
