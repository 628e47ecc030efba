#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

// A program and its arguments as they go to the system, without a shell.
struct ProcessInvocation
{
    QString program;
    QStringList arguments;

    bool operator==(const ProcessInvocation &) const = default;
};

// Splits a POSIX launch command by the usual quoting rules (QProcess::splitCommand).
// A program ending in ".exe" goes through wineProgram when one is given.
// Nothing for a command line without a program.
std::optional<ProcessInvocation> SplitLaunchCommand(const QString &commandLine, const QString &wineProgram);

// The POSIX invocation of a launch batch: /bin/sh with the script.
ProcessInvocation BatchInvocation(const QString &batchPath);

// A word written so that QProcess::splitCommand gives it back whole: as it is
// when it holds no blank and no double quote, else in double quotes with each
// double quote inside written as three.
QString quoteCommandWord(const QString &word);

// The command line with its first word, the program, replaced by the given
// one (written by quoteCommandWord); the rest stays as it stands.
QString replaceCommandProgram(const QString &commandLine, const QString &program);

// Starts real processes, detached: the program never waits for the game.
class SystemProcessLauncher final : public ProcessLauncher
{
public:
    // On Windows the command line goes to the system as one string; on POSIX it
    // is split and started without a shell, an .exe through wine when wine is
    // on the PATH.
    bool startCommandLine(const QString &commandLine, const QString &workingDirectory,
                          WindowState state) override;
    // Windows: the batch through cmd.exe, its window hidden. POSIX: /bin/sh
    // with the script, no terminal.
    bool startBatch(const QString &batchPath, const QString &workingDirectory) override;
};

} // namespace kzm
