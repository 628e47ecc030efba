/*
 * Keeps the user's servers in numbered keys of the profile file. Reading parses each slot in turn;
 * writing fills the slots from 1 and empties the used ones behind them.
 */
#include "net/ServerBook.h"

#include "profile/ProfileFile.h"

namespace kzm::net {

namespace {
const QString kSection = QStringLiteral("Servers");
QString keyOf(int n)
{
    return QStringLiteral("Server") + QString::number(n);
}
// A host name of 253 characters, a colon and a port.
constexpr int kMaxEntryLength = 253 + 6;
} // namespace

QList<ServerAddress> readAddedServers(const QString &profilePath)
{
    ProfileReadScope once;
    QList<ServerAddress> servers;
    for (int n = 1; n <= kMaxAddedServers; ++n) {
        const auto address =
            parseServerAddress(ReadProfileValue(profilePath, kSection, keyOf(n), QString(), kMaxEntryLength));
        // Gaps and duplicates close up: with only slots 1 and 3 valid the list has two servers,
        // and writing it back uses slots 1 and 2 and empties 3.
        if (address && !servers.contains(*address))
            servers << *address;
    }
    return servers;
}

bool writeAddedServers(const QString &profilePath, const QList<ServerAddress> &servers, QString *error)
{
    ProfileBatch batch(profilePath);
    ProfileReadScope once;
    // Servers beyond the limit are not written.
    const qsizetype count = std::min<qsizetype>(servers.size(), kMaxAddedServers);
    for (qsizetype i = 0; i < count; ++i)
        batch.write(kSection, keyOf(int(i) + 1), servers[i].text());
    // Keys only ever written once stay, emptied: the file keeps its shape.
    for (int n = int(count) + 1; n <= kMaxAddedServers; ++n)
        if (!ReadProfileValue(profilePath, kSection, keyOf(n), QString(), kMaxEntryLength).isEmpty())
            batch.write(kSection, keyOf(n), QString());
    // The writes are gathered in the batch, and the result is that of this one commit.
    return batch.commit(error);
}

} // namespace kzm::net
