/*
 * Hands out one fixed table of names, each with the way it is expected to fit into a console line.
 * Parameterised tests take their rows from consoleNameCases(), and PrintTo() labels a row in their
 * output.
 */
#pragma once

// Names as hostile as a folder or a bots file makes them, with how the
// console can carry each: one table for every line written for the game.

#include "game/ConsoleText.h"

#include <QString>

#include <ostream>
#include <vector>

namespace kzm::test {

// Never is for names that even quotes cannot carry: a double quote ends the quoted word, CR and LF
// end the line, and NUL ends the text.
struct ConsoleNameCase
{
    const char *what;
    QString name;
    ConsoleFit fit;
};

inline const std::vector<ConsoleNameCase> &consoleNameCases()
{
    using enum ConsoleFit;
    // Slashes inside a word are plain, but "//" at its start would be a comment. Letters beyond
    // ASCII need quotes because their bytes, read as signed, count as blanks. The NUL row gives
    // its length, 5, since the string would otherwise stop at "nul".
    static const std::vector<ConsoleNameCase> cases = {
        {.what = "a plain name", .name = QStringLiteral("q2dm1"), .fit = Plain},
        {.what = "dashes, plus, dots and slashes inside",
         .name = QStringLiteral("ctf-x+2.v/a//b"),
         .fit = Plain},
        {.what = "a DEL byte is a word byte", .name = QStringLiteral("del\x7f"), .fit = Plain},
        {.what = "a diaeresis", .name = QStringLiteral("zo\u00eb"), .fit = Quoted},
        {.what = "an accent at the end", .name = QStringLiteral("caf\u00e9"), .fit = Quoted},
        {.what = "outside Latin-1", .name = QStringLiteral("\u65e5\u672c"), .fit = Quoted},
        {.what = "a no-break space", .name = QStringLiteral("\u00a0x"), .fit = Quoted},
        {.what = "a vertical tab before a command", .name = QStringLiteral("vt\x0bquit"), .fit = Quoted},
        {.what = "a TAB", .name = QStringLiteral("tab\tname"), .fit = Quoted},
        {.what = "an escape byte", .name = QStringLiteral("esc\x1b"), .fit = Quoted},
        {.what = "a blank", .name = QStringLiteral("Sir Bot"), .fit = Quoted},
        {.what = "a command after a semicolon", .name = QStringLiteral("x;quit"), .fit = Quoted},
        {.what = "a variable", .name = QStringLiteral("$rcon_password"), .fit = Quoted},
        {.what = "a leading comment", .name = QStringLiteral("//all"), .fit = Quoted},
        {.what = "a double quote", .name = QStringLiteral("say\"hi"), .fit = Never},
        {.what = "a line feed", .name = QStringLiteral("a\nquit"), .fit = Never},
        {.what = "a carriage return", .name = QStringLiteral("a\rquit"), .fit = Never},
        {.what = "a NUL byte", .name = QString::fromUtf16(u"nul\0x", 5), .fit = Never},
    };
    return cases;
}

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct.
inline void PrintTo(const ConsoleNameCase &row, std::ostream *os)
{
    *os << row.what;
}

} // namespace kzm::test
