#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kzm::test {

// One start of the stand-in game, as it logged it.
struct FakeGameRun
{
    QString program;
    QString workingDirectory;
    QStringList arguments;
    std::optional<QByteArray> config; // <mod>/kzm.cfg at start; nothing when missing
};

// The log the stand-in game (tests/support/FakeGame.cpp) appends to.
class FakeGameLog final
{
public:
    // Where the stand-in writes when KZM_FAKE_GAME_LOG is not set: its
    // working directory, which a launch makes the game directory.
    static QString defaultPath(const QString &gameDirectory);

    // The complete records of a log text; a record still being written is left out.
    static QList<FakeGameRun> parse(const QByteArray &text);
    // The complete records of a log file; none when it does not exist.
    static QList<FakeGameRun> read(const QString &logPath);

    // Polls (processing events) until the log holds at least count complete
    // records or the timeout passes; the records found either way. For the
    // detached game, which finishes at its own pace.
    static QList<FakeGameRun> waitForRuns(const QString &logPath, int count = 1, int timeoutMs = 20000);
};

} // namespace kzm::test
