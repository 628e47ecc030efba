// Feeds arbitrary datagrams to the reader of the game servers' replies, as
// any host on the network may send them: nothing it gives may exceed its
// bounds or show a control character, and a game directory it lets through
// is one plain folder name. The same bytes, read as a typed address, must
// give an address that reads back as itself.
#include "net/ServerAddress.h"
#include "net/ServerReplies.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kzm::net;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "net invariant broken: %s\n", what);
    std::abort();
}

void shownSafely(const QString &text)
{
    if (text.size() > kMaxTextLength)
        fail("a text longer than its bound");
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7f)
            fail("a control or high character shown");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // As the reader gets them: the header the fuzzer need not find itself.
    for (const QByteArray &bytes : {datagram, QByteArray("\xff\xff\xff\xff", 4) + datagram}) {
        if (const auto info = parseInfoReply(bytes)) {
            shownSafely(info->name);
            shownSafely(info->map);
            if (!info->wrongVersion && (info->players < 0 || info->maxPlayers < 0))
                fail("a negative count");
        }
        if (const auto status = parseStatusReply(bytes)) {
            if (status->settings.size() > std::size_t(kMaxSettings) ||
                status->players.size() > std::size_t(kMaxPlayers))
                fail("more rows than the bound");
            for (const auto &[key, value] : status->settings) {
                shownSafely(key);
                shownSafely(value);
                if (key.isEmpty())
                    fail("a setting without a name");
            }
            for (const PlayerRow &p : status->players)
                shownSafely(p.name);
            if (const auto mod = modDirectoryOf(*status)) {
                if (mod->size() > 63 || *mod == QLatin1String("..") || *mod == QLatin1String("."))
                    fail("a game directory that is no plain folder name");
                for (QChar c : *mod)
                    if (c.unicode() <= 0x20 || c.unicode() >= 0x7f || QStringLiteral("/\\;\"$").contains(c))
                        fail("a game directory the command line cannot carry");
            }
        }
    }
    const QString typed = QString::fromUtf8(datagram.left(300));
    if (const auto address = parseServerAddress(typed)) {
        if (parseServerAddress(address->text()) != address)
            fail("an address that does not read back as itself");
        for (QChar c : address->text())
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-' && c != u':')
                fail("an address with a character the console splits on");
    }
    const quint16 port = hostedPort(typed);
    if (port == 0)
        fail("no port");
    return 0;
}
