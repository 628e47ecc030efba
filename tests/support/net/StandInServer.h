#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>

class QHostAddress;
class QUdpSocket;

namespace kzm::test {

// A game server for the tests: answers the game's connectionless "info" and
// "status" queries over UDP as the game's server does, or keeps silent,
// answers garbage, or answers late. It listens on every IPv4 address (so a
// broadcast to the loopback network reaches it) and answers only the sender.
class StandInServer final : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Answer, Silent, Garbage, Slow };

    struct Game
    {
        QByteArray name = "Stand-in";
        QByteArray map = "q2dm1";
        int players = 2;
        int maxPlayers = 8;
        // The status reply's settings line, "\key\value...".
        QByteArray settings = "\\dmflags\\1028\\fraglimit\\30\\timelimit\\20\\maxclients\\8\\gamedir\\baseq2";
        // One "<frags> <ping> \"<name>\"" line each.
        QList<QByteArray> playerLines = {"12 48 \"Tarvex\"", "3 999 \"Bot\""};
    };

    // port 0: any free port. delayMs: how late a Slow server answers.
    explicit StandInServer(Mode mode, quint16 port = 0, int delayMs = 0, QObject *parent = nullptr);
    ~StandInServer() override;

    bool listening() const;
    quint16 port() const;
    QByteArray address() const; // "127.0.0.1:<port>"
    void setGame(const Game &game) { m_game = game; }
    // Datagrams received so far.
    int queries() const { return m_queries; }
    // Answers sent so far (a slow server's once it sent them).
    int answersSent() const { return m_answersSent; }
    // The answer to one query, as this server would send it; empty for none.
    QByteArray answerTo(const QByteArray &query) const;
    // Sends a datagram from this server's port, as a server would answer.
    void sendTo(const QByteArray &datagram, const QHostAddress &host, quint16 port);

private:
    void readPending();

    Mode m_mode;
    int m_delayMs;
    Game m_game;
    QUdpSocket *m_socket;
    int m_queries = 0;
    int m_answersSent = 0;
};

} // namespace kzm::test
