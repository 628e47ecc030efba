/*
 * Turns text typed by the user into a host and port, and back into text. Parsing checks both
 * halves strictly and returns nothing rather than a partly valid address.
 */
#include "net/ServerAddress.h"

#include "net/ServerReplies.h"

#include <QStringList>

namespace kzm::net {

namespace {

// toUInt alone would accept a sign, so the first character must be a digit: "27910" passes, "+80"
// and "70000" do not.
std::optional<quint16> portNumber(QStringView text)
{
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value < 1 || value > 65535 || !text.front().isDigit())
        return std::nullopt;
    return quint16(value);
}

bool isHostName(QStringView host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (QStringView label : host.split(u'.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (QChar c : label)
            if (!(c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-')))
                return false;
    }
    return true;
}

} // namespace

QString ServerAddress::text() const
{
    return host + QLatin1Char(':') + QString::number(port);
}

std::optional<ServerAddress> parseServerAddress(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.indexOf(u':');
    // Without a colon the index is -1, and left(-1) returns the whole text, so the default port
    // stands.
    ServerAddress address{t.left(colon), kServerPort};
    if (colon >= 0) {
        const auto port = portNumber(QStringView(t).sliced(colon + 1));
        if (!port)
            return std::nullopt;
        address.port = *port;
    }
    if (!isHostName(address.host))
        return std::nullopt;
    // Host names ignore case; one spelling lets equal servers compare equal.
    address.host = address.host.toLower();
    return address;
}

quint16 hostedPort(const QString &extraCommands)
{
    // The game runs "+set port N" from its command line; the last one wins.
    const QStringList words = extraCommands.split(u' ', Qt::SkipEmptyParts);
    quint16 port = kServerPort;
    // A bad number is passed over: "+set port 27911 +set port x" gives 27911.
    for (qsizetype i = 0; i + 2 < words.size(); ++i) {
        if (words[i] == QLatin1String("+set") && words[i + 1] == QLatin1String("port"))
            if (const auto p = portNumber(words[i + 2]))
                port = *p;
    }
    return port;
}

} // namespace kzm::net
