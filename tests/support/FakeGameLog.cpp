/*
 * Reads the fake game's log back into a list of runs. waitForRuns calls read again and again, and
 * read hands the file's bytes to parse.
 */
#include "FakeGameLog.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace kzm::test {

QString FakeGameLog::defaultPath(const QString &gameDirectory)
{
    return QDir(gameDirectory).filePath(QStringLiteral("fakegame.log"));
}

QList<FakeGameRun> FakeGameLog::parse(const QByteArray &text)
{
    QList<FakeGameRun> runs;
    std::optional<FakeGameRun> current;
    // The prefix is the key's length, 4 for "arg=". Percent encoding keeps line ends inside a
    // value from splitting its line.
    const auto value = [](const QByteArray &line, qsizetype prefix) {
        return QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(prefix)));
    };
    for (const QByteArray &line : text.split('\n')) {
        if (line == "run") {
            // A record begun but never ended is dropped here.
            current = FakeGameRun{};
        } else if (!current) {
            continue;
        } else if (line == "end") {
            runs.append(*current);
            current.reset();
        } else if (line.startsWith("program=")) {
            current->program = value(line, 8);
        } else if (line.startsWith("cwd=")) {
            current->workingDirectory = value(line, 4);
        } else if (line.startsWith("arg=")) {
            current->arguments.append(value(line, 4));
        } else if (line.startsWith("cfg=")) {
            current->config = QByteArray::fromBase64(line.mid(4));
        }
    }
    return runs;
}

QList<FakeGameRun> FakeGameLog::read(const QString &logPath)
{
    QFile file(logPath);
    // A log that cannot be opened, such as before the first run, counts as no runs.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll());
}

QList<FakeGameRun> FakeGameLog::waitForRuns(const QString &logPath, int count, int timeoutMs)
{
    QList<FakeGameRun> runs;
    // The outcome is the records found; the caller checks their number.
    (void)QTest::qWaitFor(
        [&] {
            // Each poll parses the whole file anew, so runs never holds duplicates; on a timeout
            // the shorter list is returned.
            runs = read(logPath);
            return runs.size() >= count;
        },
        timeoutMs);
    return runs;
}

} // namespace kzm::test
