// Stand-in for the game in launch tests. It appends one record to a log and
// exits: the program path, the working directory, every argument, and a copy
// of <mod>/kzm.cfg as it was when the game started (the mod is the value of
// "+set game", baseq2 without one, as the game has it). The log is the file
// named by KZM_FAKE_GAME_LOG, else fakegame.log in the working directory.
// FakeGameLog reads it; a record counts only once its "end" line is there.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    QString mod = QStringLiteral("baseq2");
    for (qsizetype i = 0; i + 2 < args.size(); ++i)
        if (args[i] == QLatin1String("+set") && args[i + 1] == QLatin1String("game"))
            mod = args[i + 2];

    QByteArray record = "run\n";
    record += "program=" + app.applicationFilePath().toUtf8().toPercentEncoding() + "\n";
    record += "cwd=" + QDir::currentPath().toUtf8().toPercentEncoding() + "\n";
    for (const QString &a : args)
        record += "arg=" + a.toUtf8().toPercentEncoding() + "\n";
    QFile cfg(QDir::current().filePath(mod + QStringLiteral("/kzm.cfg")));
    if (cfg.open(QIODevice::ReadOnly))
        record += "cfg=" + cfg.readAll().toBase64() + "\n";
    else
        record += "cfg-missing\n";
    record += "end\n";

    QString logPath = qEnvironmentVariable("KZM_FAKE_GAME_LOG");
    if (logPath.isEmpty())
        logPath = QDir::current().filePath(QStringLiteral("fakegame.log"));
    QFile log(logPath);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return 1;
    // One write, so a reader sees a record whole or not at all in practice;
    // FakeGameLog also ignores a record without its end line.
    return log.write(record) == record.size() && log.flush() ? 0 : 1;
}
