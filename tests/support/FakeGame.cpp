// Stand-in for the game in launch tests: appends the arguments and the working
// directory it was started with, and a copy of the mod's kzm.cfg, to the log
// file named by KZM_FAKE_GAME_LOG (default fakegame.log in the working
// directory), then exits.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    QString logPath = qEnvironmentVariable("KZM_FAKE_GAME_LOG");
    if (logPath.isEmpty())
        logPath = QDir::current().filePath(QStringLiteral("fakegame.log"));
    QString mod = QStringLiteral("tarvex");
    for (int i = 0; i + 2 < args.size(); ++i)
        if (args[i] == QLatin1String("+set") && args[i + 1] == QLatin1String("game"))
            mod = args[i + 2];
    QFile cfg(QDir::current().filePath(mod + QStringLiteral("/kzm.cfg")));
    QByteArray cfgBytes;
    if (cfg.open(QIODevice::ReadOnly))
        cfgBytes = cfg.readAll();

    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    QByteArray out;
    out += "cwd=" + QDir::currentPath().toUtf8() + "\n";
    for (const QString &a : args)
        out += "arg=" + a.toUtf8() + "\n";
    out += "cfg-bytes=" + QByteArray::number(cfgBytes.size()) + "\n";
    out += cfgBytes.toBase64() + "\n";
    out += "end\n";
    log.write(out);
    return 0;
}
