#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kzm {

// How a name from a file or a folder (bot, team, map, config file) can stand
// in a console line. The game's console splits a line at ";" outside double
// quotes, expands "$" there, starts a comment at a word that begins with
// "//", and ends a word at every byte up to blank and, as it reads bytes as
// signed char, at every byte from 0x80 up (every character outside ASCII, in
// any encoding the files are written in). Inside double quotes it takes
// every byte up to the next quote. So a double quote can never be carried,
// nor a byte that ends the console line even inside quotes: LF ends a command,
// NUL ends the text, and CR is the line end of every file written for the game.
enum class ConsoleFit {
    Plain,  // written as it is
    Quoted, // written inside double quotes
    Never,  // cannot be written: left out, and the user is told
};
ConsoleFit consoleFit(QStringView name);
// Why a name of ConsoleFit::Never is left out, for the list of names left out.
QString consoleCannotTake();

// The name as a console line holds it: as it is, or in double quotes;
// nothing when it cannot be carried (the caller leaves it out and tells).
std::optional<QString> consoleName(const QString &name);

// The names of a listing that a console line can carry, in their order;
// each other one is left out and noted in UnreadableNames under the
// directory, so the user is told. suffix: what the listing cut off the
// names (".bsp"), shown with them.
QStringList keepConsoleNames(QStringList names, const QString &directory, QStringView suffix = {});

// A mod directory is only ever one plain folder name directly inside the game
// directory: it is written unquoted into "set game" lines and becomes part of
// every path the launch writes to. Nothing when the name is one (or empty,
// which stands for none chosen); else why not, as a sentence for a message.
std::optional<QString> modDirectoryFault(const QString &mod);

// How the user is told that a mod directory was refused, and where it came
// from ("the box", "kzm.ini", a set file's name).
QString modDirectoryRefusedTitle();
QString modDirectoryRefusedText(const QString &mod, const QString &from, const QString &reason);

} // namespace kzm
