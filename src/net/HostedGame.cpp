/*
 * Lists the IPv4 addresses under which other machines can reach a game on this one, by walking the
 * network interfaces that are up and running, in the system's order.
 */
#include "net/HostedGame.h"

#include "net/ServerAddress.h"

#include <QNetworkInterface>

namespace kzm::net {

QStringList hostedGameAddresses(quint16 port)
{
    QStringList out;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries()) {
            if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || e.ip().isLoopback())
                continue;
            const QString text = ServerAddress{e.ip().toString(), port}.text();
            // Two interfaces may carry the same address; it is listed once.
            if (!out.contains(text))
                out << text;
        }
    }
    return out;
}

} // namespace kzm::net
