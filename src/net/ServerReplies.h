#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kzm {

// The game's connectionless packets: four bytes FF FF FF FF, then text. The
// replies come from any host on the network and are read as hostile input:
// every length, count and text is bounded, and the bytes are shown safely.
namespace net {

inline constexpr int kProtocolVersion = 34;
inline constexpr quint16 kServerPort = 27910;
// The largest datagram read; the game's own packets are at most 1400 bytes.
inline constexpr int kMaxDatagram = 2048;
// Bounds on what one reply may fill in.
inline constexpr int kMaxTextLength = 64;
inline constexpr int kMaxSettings = 128;
inline constexpr int kMaxPlayers = 256;

QByteArray infoQuery();   // "info 34"
QByteArray statusQuery(); // "status"

// The text of the game's bytes as the game's font draws them: the high bit
// only colours a character, so it is dropped; the font's glyphs below 32
// become their ASCII look-alikes, any other control byte a dot. At most
// maxLength characters; blanks at both ends trimmed.
QString gameText(QByteArrayView bytes, int maxLength = kMaxTextLength);

struct ServerInfo
{
    QString name;
    QString map;
    int players = 0;
    int maxPlayers = 0;
    // The server speaks another protocol: only its name is known.
    bool wrongVersion = false;
};

struct PlayerRow
{
    int frags = 0;
    int ping = 0;
    QString name;
};

struct ServerStatus
{
    std::vector<std::pair<QString, QString>> settings; // in the server's order
    std::vector<PlayerRow> players;
    // Players or settings beyond the bounds, left out.
    bool cut = false;
    // The "gamedir" setting (else "game") as its bytes came, for the
    // command line: the shown text may differ from it.
    QByteArray gameDirBytes;

    QString setting(const QString &key) const;
};

// The reply to "info 34": "info\n" and "%16s %8s %2i/%2i\n", or
// "<hostname>: wrong version\n". Nothing for anything else.
std::optional<ServerInfo> parseInfoReply(QByteArrayView datagram);
// The reply to "status": "print\n", "\key\value..." and a line break, then
// one line per player: <frags> <ping> "<name>". Nothing when it is not one.
std::optional<ServerStatus> parseStatusReply(QByteArrayView datagram);

// The server's game directory as a plain folder name, empty for the game's
// own (baseq2, or none set); nothing when the name is not one plain folder
// name a command line can carry.
std::optional<QString> modDirectoryOf(const ServerStatus &status);

} // namespace net
} // namespace kzm

Q_DECLARE_METATYPE(kzm::net::ServerStatus)
