/*
 * Turns a received datagram into at most one reply, chosen by the mode and by what the datagram
 * asks. The socket's readyRead signal starts readPending(), which counts the datagram, has
 * answerTo() build the reply from m_game and passes it to sendTo(), at once or after the slow
 * mode's delay. answerTo() sends nothing itself, so a test can also ask it for the expected bytes.
 */
#include "support/net/StandInServer.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace kzm::test {

namespace {
const QByteArray kHeader("\xff\xff\xff\xff", 4);
// At most this many datagrams are read in one go: a test's loop is bounded.
constexpr int kReadSlice = 64;
} // namespace

StandInServer::StandInServer(Mode mode, quint16 port, int delayMs, QObject *parent)
    : QObject(parent), m_mode(mode), m_delayMs(delayMs), m_socket(new QUdpSocket(this))
{
    m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), port);
    connect(m_socket, &QUdpSocket::readyRead, this, &StandInServer::readPending);
}

StandInServer::~StandInServer() = default;

bool StandInServer::listening() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

quint16 StandInServer::port() const
{
    return m_socket->localPort();
}

QByteArray StandInServer::address() const
{
    return "127.0.0.1:" + QByteArray::number(port());
}

QByteArray StandInServer::answerTo(const QByteArray &query) const
{
    if (m_mode == Mode::Silent || !query.startsWith(kHeader))
        return {};
    if (m_mode == Mode::Garbage) {
        // A header and the reply's first line, then bytes no server sends.
        QByteArray junk = kHeader + "info\n\x01\xfe/ /\x80\x80" + QByteArray(40, '\xff') + "x/y\n";
        return query.contains("status") ? kHeader + "print\n\x01\xff garbage\n99999999999 -x \"" : junk;
    }
    const QByteArray text = query.mid(4).trimmed();
    if (text.startsWith("info ")) {
        // toInt() gives 0 for text that is no number, so "info abc" is refused just as "info 33"
        // is.
        if (text.mid(5).toInt() != 34)
            return kHeader + "info\n" + m_game.name + ": wrong version\n";
        // "%16s %8s %2i/%2i\n", as the game's server writes it.
        return kHeader + "info\n" + m_game.name.rightJustified(16, ' ') + ' ' +
               m_game.map.rightJustified(8, ' ') + ' ' +
               QByteArray::number(m_game.players).rightJustified(2, ' ') + '/' +
               QByteArray::number(m_game.maxPlayers).rightJustified(2, ' ') + '\n';
    }
    if (text == "status") {
        QByteArray reply = kHeader + "print\n" + m_game.settings + '\n';
        for (const QByteArray &line : m_game.playerLines)
            reply += line + '\n';
        return reply;
    }
    return {};
}

void StandInServer::sendTo(const QByteArray &datagram, const QHostAddress &host, quint16 port)
{
    m_socket->writeDatagram(datagram, host, port);
    ++m_answersSent;
}

void StandInServer::readPending()
{
    for (int n = 0; n < kReadSlice && m_socket->hasPendingDatagrams(); ++n) {
        const QNetworkDatagram d = m_socket->receiveDatagram(4096);
        ++m_queries;
        const QByteArray answer = answerTo(d.data());
        // Such a query is already in queries() but never adds to answersSent().
        if (answer.isEmpty())
            continue;
        const QHostAddress to = d.senderAddress();
        const quint16 toPort = quint16(d.senderPort());
        // The reply is built now and copied into the timer's call, so a later setGame() does not
        // change it. A server destroyed before the delay is up sends nothing, as it is the timer's
        // context object.
        if (m_mode == Mode::Slow)
            QTimer::singleShot(m_delayMs, this, [this, answer, to, toPort] { sendTo(answer, to, toPort); });
        else
            sendTo(answer, to, toPort);
    }
    // readyRead is not signalled anew for datagrams left waiting, so a 65th one needs this further
    // call from the event loop.
    if (m_socket->hasPendingDatagrams())
        QTimer::singleShot(0, this, &StandInServer::readPending);
}

} // namespace kzm::test
