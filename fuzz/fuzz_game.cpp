// Feeds arbitrary names to the console rules: a name the rules let through
// must read back through the game's tokenizer as exactly that one word of
// that one command, in UTF-8 and byte for byte; a mod directory they accept
// must be one plain folder name the console takes unquoted.
#include "game/ConsoleText.h"
#include "platform/TextCodec.h"
#include "support/ConsoleOracle.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kzm;
using kzm::test::ConsoleCommand;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "console rule broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // As a name comes from a folder or a file: UTF-8 when it is, else one
    // character a byte.
    const DecodedText decoded = decodeFile(bytes);
    const QString &name = decoded.text;
    const std::optional<QString> written = consoleName(name);
    const bool uncarried = name.contains(QLatin1Char('"')) || name.contains(QLatin1Char('\n')) ||
                           name.contains(QLatin1Char('\r')) || name.contains(QChar(0));
    if (written.has_value() == uncarried)
        fail("a name is left out that the console could carry, or kept that it cannot");
    // No name leaves the command without its word.
    if (written && !name.isEmpty()) {
        const QByteArray line = encodeText(QStringLiteral("map ") + *written + QStringLiteral("\r\n"), decoded.encoding);
        const QList<ConsoleCommand> read = test::consoleCommands(line);
        if (read != QList<ConsoleCommand>{{{"map", encodeText(name, decoded.encoding)}, false}})
            fail("a name the rules let through reads back as something else");
    }
    if (!modDirectoryFault(name) && !name.isEmpty()) {
        if (consoleFit(name) != ConsoleFit::Plain || name == QLatin1String(".") || name == QLatin1String("..") ||
            name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            fail("a mod directory was accepted that is no plain folder name");
        const QList<ConsoleCommand> read =
            test::commandLineCommands({QStringLiteral("+set"), QStringLiteral("game"), name});
        if (read != QList<ConsoleCommand>{{{"set", "game", name.toUtf8()}, false}})
            fail("an accepted mod directory reads back as something else");
    }
    return 0;
}
