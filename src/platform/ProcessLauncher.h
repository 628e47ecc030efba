#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kzm {

// Starts programs without waiting for them. The real one starts processes; a
// recording one stands in for it where a test must not start anything.
class ProcessLauncher
{
public:
    enum class WindowState { Hidden, Maximized, Normal };

    virtual ~ProcessLauncher() = default;

    // Starts a command line: on POSIX it is split by the usual quoting rules and
    // started without a shell (an .exe through wine when wine is on the PATH).
    // False when it could not be started.
    virtual bool startCommandLine(const QString &commandLine, const QString &workingDirectory,
                                  WindowState state) = 0;
    // Starts a batch/script file through the platform's interpreter. False
    // when it could not be started, or, on Windows, when cmd ended at once
    // without finding the program its batch runs.
    virtual bool startBatch(const QString &batchPath, const QString &workingDirectory) = 0;

    // The program of that name on the PATH, empty when there is none: wine,
    // and a launch command's program named without a folder.
    virtual QString findProgram(const QString &name) const { return QStandardPaths::findExecutable(name); }
};

} // namespace kzm
