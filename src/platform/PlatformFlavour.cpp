#include "platform/PlatformFlavour.h"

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

QString PlatformFlavour::launchBatchText(const QString &gameDirectory, const QString &launchCommand) const
{
    const QString userBatch =
        gameDirectory + separator + QStringLiteral("tarvex") + separator + userBatchName;
    const QString call = isWindows() ? QStringLiteral("CALL ") : QStringLiteral(". ");
    // The shell takes a CR before the line feed as part of the last word, so
    // the script would source "kzm3dfx.sh\r" and hand the game "+map q2dm1\r":
    // a shell script ends its lines with LF alone.
    const QString lineEnd = isWindows() ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return call + QLatin1Char('"') + userBatch + QLatin1Char('"') + lineEnd + launchCommand + lineEnd;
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
        32767, // with the long-path prefix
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
        4096, // PATH_MAX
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
