/*
 * Splits a launch command line into program and arguments, writes them back as one line in the
 * quoting QProcess::splitCommand reads, and puts Wine in front of a Windows program.
 */
#include "platform/ProcessLauncher.h"

#include <QProcess>

#include <algorithm>

namespace kzm {

std::optional<LaunchCommand> splitLaunchCommand(const QString &text)
{
    // splitCommand drops an empty quoted word, which would make the first
    // argument the program: an empty program path is no program.
    const QString trimmed = text.trimmed();
    // Only a pair standing alone is refused: in ""quake2 it is part of a longer word, and """
    // begins with a literal quote.
    if (trimmed.startsWith(QLatin1String("\"\"")) && (trimmed.size() == 2 || trimmed.at(2).isSpace()))
        return std::nullopt;
    QStringList words = QProcess::splitCommand(text);
    if (words.isEmpty() || words.front().isEmpty())
        return std::nullopt;
    LaunchCommand command;
    command.program = words.takeFirst();
    command.arguments = words;
    return command;
}

QString quoteCommandWord(const QString &word)
{
    const bool plain = !word.isEmpty() && std::none_of(word.begin(), word.end(),
                                                       [](QChar c) { return c.isSpace() || c == u'"'; });
    if (plain)
        return word;
    QString quoted = word;
    // splitCommand reads three quotes in a row as one literal quote, so a"b becomes "a"""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString commandLineOf(const LaunchCommand &command)
{
    // Quoted even when plain; an empty program gives a leading "", which splitLaunchCommand
    // refuses.
    QString program = command.program;
    program.replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    QString line = QLatin1Char('"') + program + QLatin1Char('"');
    for (const QString &argument : command.arguments)
        line += QLatin1Char(' ') + quoteCommandWord(argument);
    return line;
}

ProcessInvocation posixInvocation(const LaunchCommand &command, const QString &wineProgram)
{
    // The .exe becomes Wine's first argument, ahead of its own.
    if (!wineProgram.isEmpty() && command.program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return {wineProgram, QStringList{command.program} + command.arguments};
    return {command.program, command.arguments};
}

} // namespace kzm
