#pragma once

#include "net/ServerAddress.h"

#include <QList>
#include <QString>

namespace kzm::net {

// The servers the user added, kept in the profile file in a section of their
// own ("Servers", keys "Server1" to "Server32"), each "host:port".
inline constexpr int kMaxAddedServers = 32;

// In the order kept; entries that are not an address are passed over.
QList<ServerAddress> readAddedServers(const QString &profilePath);
// Writes the list whole, emptying the keys after it. False with *error when
// the file could not be written.
bool writeAddedServers(const QString &profilePath, const QList<ServerAddress> &servers,
                       QString *error = nullptr);

} // namespace kzm::net
