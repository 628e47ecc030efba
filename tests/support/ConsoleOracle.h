#pragma once

// The game's console as it reads the lines written for it, written down once
// for the tests: what the program writes must come out as the commands it
// meant, whatever bytes a name holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

namespace kzm::test {

struct ConsoleCommand
{
    QList<QByteArray> words;
    // A "$" outside quotes: the console would put a variable's value there.
    bool expands = false;

    bool operator==(const ConsoleCommand &) const = default;
};

// The commands of a text the console runs (a config file, the bot mod's
// launcher.cfg): the text ends at NUL, a command at LF or at ";" outside
// quotes; words end at every byte up to blank or from 0x80 up (read as signed
// char), a word starting "//" comments out the rest of the command, and a
// quoted word runs to the next quote.
QList<ConsoleCommand> consoleCommands(QByteArrayView text);

// The commands of a command line, as the game runs them: each "+set a b"
// becomes the line "set a b"; the other arguments are joined by blanks and
// every "+" starts a command that runs up to the next "+" or "-".
QList<ConsoleCommand> commandLineCommands(const QStringList &arguments);

} // namespace kzm::test
