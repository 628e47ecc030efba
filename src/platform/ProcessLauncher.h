#pragma once

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

// One launch as the system is handed it: the program, its arguments and the
// folder it starts in. The launch command's text is read into it once, where
// the launch begins; only the Command Line Editor shows the text.
struct LaunchCommand
{
    QString program;
    QStringList arguments;
    QString workingDirectory;

    bool operator==(const LaunchCommand &) const = default;
};

// The one reading of a launch command's text, by the usual quoting rules
// (QProcess::splitCommand). Nothing when it names no program; the working
// directory is left empty.
std::optional<LaunchCommand> splitLaunchCommand(const QString &text);

// A word written so that splitLaunchCommand gives it back whole: as it is
// when it holds no blank and no double quote, else in double quotes with each
// double quote inside written as three.
QString quoteCommandWord(const QString &word);

// The command as one line again, for Windows, which starts a program from one
// line, and its batch file: the program in double quotes, as the composer
// writes it, each argument as quoteCommandWord writes it.
QString commandLineOf(const LaunchCommand &command);

// A program and its arguments as a POSIX system starts them, without a shell.
struct ProcessInvocation
{
    QString program;
    QStringList arguments;

    bool operator==(const ProcessInvocation &) const = default;
};

// How POSIX starts a launch command: an .exe through wineProgram when one is
// given, anything else as it is.
ProcessInvocation posixInvocation(const LaunchCommand &command, const QString &wineProgram);

// Starts programs without waiting for them. The real one starts processes; a
// recording one stands in for it where a test must not start anything.
class ProcessLauncher
{
public:
    enum class WindowState { Hidden, Maximized, Normal };

    virtual ~ProcessLauncher() = default;

    // Starts the launch command in its working directory: on Windows as one
    // line, on POSIX without a shell (an .exe through wine when wine is on the
    // PATH). False when it could not be started.
    virtual bool start(const LaunchCommand &command, WindowState state) = 0;
    // Starts a batch/script file through the platform's interpreter. False
    // when it could not be started, or, on Windows, when cmd ended at once
    // without finding the program its batch runs.
    virtual bool startBatch(const QString &batchPath, const QString &workingDirectory) = 0;

    // The program of that name on the PATH, empty when there is none: wine,
    // and a launch command's program named without a folder.
    virtual QString findProgram(const QString &name) const { return QStandardPaths::findExecutable(name); }
};

} // namespace kzm
