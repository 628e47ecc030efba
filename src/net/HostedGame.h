#pragma once

#include <QStringList>

namespace kzm::net {

// Where friends on the local network reach a game started here: each IPv4
// address of this machine's running network interfaces (not the loopback)
// with the game's port, "a.b.c.d:port".
QStringList hostedGameAddresses(quint16 port);

} // namespace kzm::net
