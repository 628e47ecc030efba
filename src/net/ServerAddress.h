#pragma once

#include <QString>

#include <optional>

namespace kzm::net {

// A server the user names: "host" or "host:port", host a name or an IPv4
// address (the game speaks IPv4 only).
struct ServerAddress
{
    QString host;
    quint16 port = 0;

    // "host:port", as the list shows it and "+connect" takes it.
    QString text() const;
    bool operator==(const ServerAddress &) const = default;
};

// Nothing when the text is not such an address: the host is a dotted name
// of letters, digits and "-" (at most 253 characters, each label at most 63),
// the port 1 to 65535, 27910 when none is given.
std::optional<ServerAddress> parseServerAddress(const QString &text);

// The "port" the extra command-line settings give the game ("+set port N"),
// the game's port when they give none: where a game started here listens.
quint16 hostedPort(const QString &extraCommands);

} // namespace kzm::net
