#include "platform/PlatformFlavour.h"

#include "platform/ProcessLauncher.h"

#include <algorithm>

namespace kzm {

QString PlatformFlavour::join(std::initializer_list<QString> parts) const
{
    QString out;
    bool first = true;
    for (const QString &p : parts) {
        if (!first)
            out += separator;
        out += p;
        first = false;
    }
    return out;
}

QString PlatformFlavour::launchBatchText(const QString &userBatchPath, const LaunchCommand &command,
                                         const QString &wineProgram) const
{
    if (isWindows()) {
        const QString crLf = QStringLiteral("\r\n");
        return QStringLiteral("CALL ") + cmdCallTarget(userBatchPath) + crLf + cmdLine(commandLineOf(command)) +
               crLf;
    }
    // Inside double quotes the shell still expands $NAME and runs `...`; in
    // single quotes nothing is special but the closing quote. Lines end with
    // LF alone: the shell would take a CR as part of the line's last word.
    const ProcessInvocation invocation = posixInvocation(command, wineProgram);
    QStringList words{shellQuoted(invocation.program)};
    for (const QString &argument : invocation.arguments)
        words << shellQuoted(argument);
    return QStringLiteral(". ") + shellQuoted(userBatchPath) + QLatin1Char('\n') +
           words.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

QString PlatformFlavour::shellQuoted(const QString &word)
{
    QString inner = word;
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
        .kind = Kind::Windows,
        .separator = QLatin1Char('\\'),
        .caseInsensitiveFileSystem = true,
        .defaultGameDirectory = QStringLiteral("c:\\quake2"),
        .defaultExecutable = QStringLiteral("quake2.exe"),
        .launchBatchName = QStringLiteral("kzm.bat"),
        .userBatchName = QStringLiteral("kzm3dfx.bat"),
        .modLibraryNames = {QStringLiteral("gamex86.dll")},
        .executableFilterName = QStringLiteral("Quake II Executable (quake2.exe)"),
        .executableFilterPatterns = QStringLiteral("*.exe"),
        .allFilesFilterName = QStringLiteral("All Files"),
        .allFilesFilterPattern = QStringLiteral("*.*"),
        .browseFallbackDirectory = QStringLiteral("C:\\quake2"),
        .gameLocationExample = QStringLiteral("( c:\\quake2\\quake2.exe )"),
        .longestPath = 32767,  // with the long-path prefix
        .textEditor = QStringLiteral("notepad.exe"),
        .steamFolders = {},  // Steam's folder is in the registry
        .gameFolders = {QStringLiteral("C:\\quake2"), QStringLiteral("C:\\Games\\Quake2"),
         QStringLiteral("%ProgramFiles(x86)%\\Steam\\steamapps\\common\\Quake 2")},
        .batchEncoding = TextEncoding::ConsoleCodePage,
    };
    return f;
}

const PlatformFlavour &PlatformFlavour::posix()
{
    static const PlatformFlavour f{
        .kind = Kind::Posix,
        .separator = QLatin1Char('/'),
        .caseInsensitiveFileSystem = false,
        .defaultGameDirectory = QStringLiteral("/usr/share/games/quake2"),
        .defaultExecutable = QStringLiteral("quake2"),
        .launchBatchName = QStringLiteral("kzm.sh"),
        .userBatchName = QStringLiteral("kzm3dfx.sh"),
        .modLibraryNames = {QStringLiteral("gamex86.dll"), QStringLiteral("game.so"), QStringLiteral("gamei386.so"),
         QStringLiteral("gamex86_64.so"), QStringLiteral("gameaarch64.so")},
        .executableFilterName = QStringLiteral("Quake II Executable (quake2)"),
        .executableFilterPatterns = QStringLiteral("quake2* q2pro* *.exe"),
        .allFilesFilterName = QStringLiteral("All Files"),
        .allFilesFilterPattern = QStringLiteral("*"),
        .browseFallbackDirectory = QStringLiteral("/usr/share/games/quake2"),
        .gameLocationExample = QStringLiteral("( ~/quake2/quake2 )"),
        .longestPath = 4096,  // PATH_MAX
        .textEditor = QString(),  // the desktop's default handler for the file
        .steamFolders = {QStringLiteral("~/.steam/steam"), QStringLiteral("~/.local/share/Steam"),
         // Steam as a Flatpak and as a Snap keeps its folder in the sandbox's home.
         QStringLiteral("~/.var/app/com.valvesoftware.Steam/.local/share/Steam"),
         QStringLiteral("~/snap/steam/common/.local/share/Steam")},
        .gameFolders = {QStringLiteral("~/GOG Games/Quake II"), QStringLiteral("/usr/share/games/quake2"),
         QStringLiteral("/usr/local/share/games/quake2"), QStringLiteral("/usr/lib/yamagi-quake2"),
         QStringLiteral("/usr/games"),
         // Windows copies in Wine's prefix, at the places they have on Windows.
         QStringLiteral("~/.wine/drive_c/quake2"), QStringLiteral("~/.wine/drive_c/Games/Quake2"),
         QStringLiteral("~/.wine/drive_c/Program Files (x86)/Steam/steamapps/common/Quake 2")},
        .batchEncoding = TextEncoding::Utf8,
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
