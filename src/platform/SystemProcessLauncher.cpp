#include "platform/SystemProcessLauncher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <string>
#endif

namespace kzm {

std::optional<ProcessInvocation> SplitLaunchCommand(const QString &commandLine, const QString &wineProgram)
{
    // splitCommand drops an empty quoted word, which would make the first
    // argument the program: an empty program path is no program.
    const QString trimmed = commandLine.trimmed();
    if (trimmed.startsWith(QLatin1String("\"\"")) && (trimmed.size() == 2 || trimmed.at(2).isSpace()))
        return std::nullopt;
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty() || parts.front().isEmpty())
        return std::nullopt;
    ProcessInvocation invocation;
    if (!wineProgram.isEmpty() && parts.front().endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        invocation.program = wineProgram;
        invocation.arguments = parts;
    } else {
        invocation.program = parts.takeFirst();
        invocation.arguments = parts;
    }
    return invocation;
}

ProcessInvocation BatchInvocation(const QString &batchPath)
{
    return {QStringLiteral("/bin/sh"), {batchPath}};
}

QString quoteCommandWord(const QString &word)
{
    const bool plain = !word.isEmpty() && std::none_of(word.begin(), word.end(),
                                                       [](QChar c) { return c.isSpace() || c == u'"'; });
    if (plain)
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString replaceCommandProgram(const QString &commandLine, const QString &program)
{
    // The first word's end, found by the rules QProcess::splitCommand reads
    // it by: a double quote opens or closes a quoted run, three of them in a
    // row stand for one, and only a blank outside quotes ends the word.
    qsizetype start = 0;
    while (start < commandLine.size() && commandLine.at(start).isSpace())
        ++start;
    qsizetype end = start;
    int quotes = 0;
    bool quoted = false;
    for (; end < commandLine.size(); ++end) {
        const QChar c = commandLine.at(end);
        if (c == u'"') {
            if (++quotes == 3)
                quotes = 0;
            continue;
        }
        if (quotes == 1)
            quoted = !quoted;
        quotes = 0;
        if (!quoted && c.isSpace())
            break;
    }
    return commandLine.left(start) + quoteCommandWord(program) + commandLine.mid(end);
}

namespace {

// QProcess on POSIX only warns when it cannot enter the working directory and
// starts the program elsewhere; a game started in the wrong directory would
// not find its files, so that counts as a failed start.
bool usableWorkingDirectory(const QString &workingDirectory)
{
    return workingDirectory.isEmpty() || QFileInfo(workingDirectory).isDir();
}

#ifdef Q_OS_WIN
// Hands CreateProcess the text exactly as given instead of the command line
// QProcess would build from a program and arguments; the process id on success.
std::optional<qint64> startNative(const QString &program, const QString &commandLine,
                                  const QString &workingDirectory, ProcessLauncher::WindowState state)
{
    std::wstring text = commandLine.toStdWString();
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(workingDirectory);
    process.setCreateProcessArgumentsModifier([&text, state](QProcess::CreateProcessArguments *args) {
        args->applicationName = nullptr;
        args->arguments = text.data();
        switch (state) {
        case ProcessLauncher::WindowState::Hidden:
            args->flags |= CREATE_NO_WINDOW;
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_HIDE;
            break;
        case ProcessLauncher::WindowState::Maximized:
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_SHOWMAXIMIZED;
            break;
        case ProcessLauncher::WindowState::Normal:
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_SHOWNORMAL;
            break;
        }
    });
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return std::nullopt;
    return pid;
}

// cmd runs a batch line by line and waits for the game it starts, so a cmd
// that ends at once with "not recognised" (9009) or "path not found" (3) did
// not start it. A cmd still running after a moment did.
bool batchStartedItsProgram(qint64 pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return true; // it has ended and gone: nothing to tell by
    constexpr DWORD kMoment = 1000; // milliseconds
    DWORD code = STILL_ACTIVE;
    const bool ended = WaitForSingleObject(process, kMoment) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return !(ended && (code == 9009 || code == 3));
}
#endif

} // namespace

bool SystemProcessLauncher::startCommandLine(const QString &commandLine, const QString &workingDirectory,
                                             WindowState state)
{
    if (!usableWorkingDirectory(workingDirectory))
        return false;
#ifdef Q_OS_WIN
    const auto invocation = SplitLaunchCommand(commandLine, QString());
    if (!invocation)
        return false;
    return startNative(invocation->program, commandLine, workingDirectory, state).has_value();
#else
    // A window state means nothing to a POSIX process; the game's own
    // settings decide how it shows.
    const auto invocation =
        SplitLaunchCommand(commandLine, QStandardPaths::findExecutable(QStringLiteral("wine")));
    if (!invocation)
        return false;
    QProcess process;
    process.setProgram(invocation->program);
    process.setArguments(invocation->arguments);
    process.setWorkingDirectory(workingDirectory);
    return process.startDetached();
#endif
}

bool SystemProcessLauncher::startBatch(const QString &batchPath, const QString &workingDirectory)
{
    if (!usableWorkingDirectory(workingDirectory) || !QFileInfo(batchPath).isFile())
        return false;
#ifdef Q_OS_WIN
    const QString comspec = qEnvironmentVariable("ComSpec", QStringLiteral("cmd.exe"));
    // cmd reads its own command line too: the batch is named from the
    // working directory it runs in (the game directory, whose name may hold
    // anything), and delayed expansion is kept off so that a "!" in the
    // batch is a "!". cmd /c strips the outer pair of quotes.
    QString batch = QDir::toNativeSeparators(QDir(workingDirectory).relativeFilePath(batchPath));
    if (workingDirectory.isEmpty() || batch.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(batch))
        batch = QDir::toNativeSeparators(batchPath);
    const QString commandLine =
        QLatin1Char('"') + comspec + QStringLiteral("\" /v:off /c \"\"") + batch + QStringLiteral("\"\"");
    const std::optional<qint64> pid = startNative(comspec, commandLine, workingDirectory, WindowState::Hidden);
    return pid && batchStartedItsProgram(*pid);
#else
    const ProcessInvocation invocation = BatchInvocation(batchPath);
    QProcess process;
    process.setProgram(invocation.program);
    process.setArguments(invocation.arguments);
    process.setWorkingDirectory(workingDirectory);
    // Detached from any terminal input: the script runs unattended.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
#endif
}

} // namespace kzm
