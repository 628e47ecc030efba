#include "platform/PlatformFlavour.h"

#include "platform/SystemProcessLauncher.h"

#include <algorithm>

namespace kzm {

QString PlatformFlavour::join(std::initializer_list<QString> parts) const
{
    QString out;
    // A flag rather than a test for empty output, so an empty first part still gets its separator:
    // "" and "usr" give "/usr" on POSIX. An empty list gives an empty string.
    bool first = true;
    for (const QString &p : parts) {
        if (!first)
            out += separator;
        out += p;
        first = false;
    }
    return out;
}

QString PlatformFlavour::launchBatchText(const QString &userBatchPath, const QString &launchCommand,
                                         const QString &wineProgram) const
{
    if (isWindows()) {
        const QString crLf = QStringLiteral("\r\n");
        return QStringLiteral("CALL ") + cmdCallTarget(userBatchPath) + crLf + cmdLine(launchCommand) + crLf;
    }
    // Inside double quotes the shell still expands $NAME and runs `...`; in
    // single quotes nothing is special but the closing quote. Lines end with
    // LF alone: the shell would take a CR as part of the line's last word.
    QStringList words;
    if (const auto invocation = SplitLaunchCommand(launchCommand, wineProgram)) {
        words << shellQuoted(invocation->program);
        for (const QString &argument : invocation->arguments)
            words << shellQuoted(argument);
    }
    return QStringLiteral(". ") + shellQuoted(userBatchPath) + QLatin1Char('\n') +
           words.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

QString PlatformFlavour::shellQuoted(const QString &word)
{
    QString inner = word;
    // Closes the quoted run, adds an escaped quote and opens a new run: it's becomes 'it'\''s'. An
    // empty word becomes '', which the shell still passes as an argument.
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString PlatformFlavour::cmdLine(const QString &commandLine)
{
    QString out;
    out.reserve(commandLine.size() + 8);
    bool quoted = false;
    for (const QChar c : commandLine) {
        switch (c.unicode()) {
        case u'"':
            quoted = !quoted;
            out += c;
            break;
        case u'%':
            out += QStringLiteral("%%");
            break;
        case u'\r':
        case u'\n':
            out += QLatin1Char(' ');
            break;
        case u'^':
        case u'&':
        case u'|':
        case u'<':
        case u'>':
        case u'(':
        case u')':
            if (!quoted)
                out += QLatin1Char('^');
            out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString PlatformFlavour::cmdCallTarget(const QString &path)
{
    // CALL reads its line a second time, expanding "%" again and doubling
    // every "^" even inside quotes, and Wine's cmd loses the rest of the
    // caller after such a CALL. A path holding either is named from the game
    // folder instead, which the batch runs in (and the game needs as its
    // working folder anyway): its folder and name, "tarvex\kzm3dfx.bat".
    QString named = path;
    if (path.contains(u'%') || path.contains(u'^')) {
        const QStringList parts = QString(path).replace(u'/', u'\\').split(u'\\');
        named = parts.mid(std::max<qsizetype>(0, parts.size() - 2)).join(u'\\');
    }
    return QLatin1Char('"') + named + QLatin1Char('"');
}

const PlatformFlavour &PlatformFlavour::windows()
{
    static const PlatformFlavour f{
        Kind::Windows,
        QLatin1Char('\\'),
        true,
        QStringLiteral("c:\\quake2"),
        QStringLiteral("quake2.exe"),
        QStringLiteral("kzm.bat"),
        QStringLiteral("kzm3dfx.bat"),
        {QStringLiteral("gamex86.dll")},
        QStringLiteral("Quake II Executable (quake2.exe)"),
        QStringLiteral("*.exe"),
        QStringLiteral("All Files"),
        QStringLiteral("*.*"),
        QStringLiteral("C:\\quake2"),
        QStringLiteral("( c:\\quake2\\quake2.exe )"),
        32767, // with the long-path prefix
        QStringLiteral("notepad.exe"),
        {}, // Steam's folder is in the registry
        {QStringLiteral("C:\\quake2"), QStringLiteral("C:\\Games\\Quake2"),
         QStringLiteral("%ProgramFiles(x86)%\\Steam\\steamapps\\common\\Quake 2")},
        TextEncoding::ConsoleCodePage,
    };
    return f;
}

const PlatformFlavour &PlatformFlavour::posix()
{
    static const PlatformFlavour f{
        Kind::Posix,
        QLatin1Char('/'),
        false,
        QStringLiteral("/usr/share/games/quake2"),
        QStringLiteral("quake2"),
        QStringLiteral("kzm.sh"),
        QStringLiteral("kzm3dfx.sh"),
        {QStringLiteral("gamex86.dll"), QStringLiteral("game.so"), QStringLiteral("gamei386.so"),
         QStringLiteral("gamex86_64.so"), QStringLiteral("gameaarch64.so")},
        QStringLiteral("Quake II Executable (quake2)"),
        QStringLiteral("quake2* q2pro* *.exe"),
        QStringLiteral("All Files"),
        QStringLiteral("*"),
        QStringLiteral("/usr/share/games/quake2"),
        QStringLiteral("( ~/quake2/quake2 )"),
        4096, // PATH_MAX
        QString(), // the desktop's default handler for the file
        {QStringLiteral("~/.steam/steam"), QStringLiteral("~/.local/share/Steam"),
         // Steam as a Flatpak and as a Snap keeps its folder in the sandbox's home.
         QStringLiteral("~/.var/app/com.valvesoftware.Steam/.local/share/Steam"),
         QStringLiteral("~/snap/steam/common/.local/share/Steam")},
        {QStringLiteral("~/GOG Games/Quake II"), QStringLiteral("/usr/share/games/quake2"),
         QStringLiteral("/usr/local/share/games/quake2"), QStringLiteral("/usr/lib/yamagi-quake2"),
         QStringLiteral("/usr/games"),
         // Windows copies in Wine's prefix, at the places they have on Windows.
         QStringLiteral("~/.wine/drive_c/quake2"), QStringLiteral("~/.wine/drive_c/Games/Quake2"),
         QStringLiteral("~/.wine/drive_c/Program Files (x86)/Steam/steamapps/common/Quake 2")},
        TextEncoding::Utf8,
    };
    return f;
}

const PlatformFlavour &PlatformFlavour::host()
{
#ifdef Q_OS_WIN
    return windows();
#else
    return posix();
#endif
}

} // namespace kzm
