/*
 * Checks how names are written for the game's console and which folder names may be used as a mod,
 * by reading the written text back. A name goes through consoleFit and consoleName, is put into a
 * map command and split again by the support code's consoleCommands, and the words are compared
 * with the original bytes. The first test runs once for each row of a shared table; the second
 * loops over rows of its own and also splits accepted names as command line arguments.
 */
#include "game/ConsoleText.h"

#include "support/ConsoleNames.h"
#include "support/ConsoleOracle.h"

#include <QList>

#include <gtest/gtest.h>

#include <algorithm>

namespace kzm {
namespace {

using test::ConsoleCommand;
using test::consoleCommands;
using test::ConsoleNameCase;

class ConsoleNames : public ::testing::TestWithParam<ConsoleNameCase>
{
};

// Every name the console can carry reads back as that one word of that one
// command, in each encoding a file for the game is written in; a name is
// quoted only where it would read otherwise.
TEST_P(ConsoleNames, ReadBackAsTheGameSplitsThem)
{
    const ConsoleNameCase &row = GetParam();
    EXPECT_EQ(consoleFit(row.name), row.fit);
    const std::optional<QString> written = consoleName(row.name);
    // A name that fits Never is the one kind without a written form.
    ASSERT_EQ(written.has_value(), row.fit != ConsoleFit::Never);
    if (!written)
        return;
    // Holds in both directions: a Plain name must come back unchanged, and a name of another fit
    // must not.
    EXPECT_EQ(*written == row.name, row.fit == ConsoleFit::Plain);
    // UTF-8 takes any name. Latin-1 is tried only when each character is below 0x100, since
    // toLatin1 would lose the others.
    QList<QByteArray (*)(const QString &)> encodings = {[](const QString &s) { return s.toUtf8(); }};
    if (std::all_of(row.name.begin(), row.name.end(), [](QChar c) { return c.unicode() < 0x100; }))
        encodings.append([](const QString &s) { return s.toLatin1(); });
    for (const auto encode : encodings) {
        const QList<ConsoleCommand> read =
            consoleCommands(encode(QStringLiteral("map ") + *written + QStringLiteral("\r\n")));
        // Exactly one command of two words: a name that splits, or that starts a second command,
        // makes the lists differ.
        EXPECT_EQ(read, (QList<ConsoleCommand>{{{"map", encode(row.name)}, false}}));
        if (row.fit == ConsoleFit::Quoted) {
            // The same line without quotes must split differently, which shows the quotes were
            // needed.
            const auto plain =
                consoleCommands(encode(QStringLiteral("map ") + row.name + QStringLiteral("\r\n")));
            EXPECT_NE(plain, read) << "quoted though it reads the same without";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConsoleNames, ::testing::ValuesIn(test::consoleNameCases()));

TEST(ModDirectory, OnlyOnePlainFolderNameIsAMod)
{
    struct Row
    {
        const char *what;
        QString mod;
        bool accepted;
    };
    const Row rows[] = {
        {"the bot mod", QStringLiteral("tarvex"), true},
        {"dashes, dots, underscores", QStringLiteral("ctf-2.0_x"), true},
        {"a hidden folder", QStringLiteral(".mod"), true},
        {"none chosen", QString(), true},
        {"this folder", QStringLiteral("."), false},
        {"the parent", QStringLiteral(".."), false},
        {"outside the game", QStringLiteral("../outside"), false},
        {"a sub-folder", QStringLiteral("a/b"), false},
        {"a Windows separator", QStringLiteral("a\\b"), false},
        {"an absolute path", QStringLiteral("/tmp"), false},
        {"a drive", QStringLiteral("c:mod"), false},
        {"a command after it", QStringLiteral("x;quit"), false},
        {"a blank", QStringLiteral("my mod"), false},
        {"a quote", QStringLiteral("x\"y"), false},
        {"a variable", QStringLiteral("$game"), false},
        {"a line break", QStringLiteral("x\nquit"), false},
        {"a control byte", QStringLiteral("x\x0b"), false},
        {"outside ASCII", QStringLiteral("mod\u00e9"), false},
        {"a wildcard", QStringLiteral("mod*"), false},
    };
    for (const Row &row : rows) {
        const std::optional<QString> fault = modDirectoryFault(row.mod);
        // No fault means accepted, hence the negation.
        EXPECT_EQ(!fault.has_value(), row.accepted) << row.what;
        // The empty mod is accepted but gives no word to read back.
        if (!row.accepted || row.mod.isEmpty())
            continue;
        // Accepted names need no quotes in "set game", on the command line or in kzm.cfg.
        EXPECT_EQ(consoleFit(row.mod), ConsoleFit::Plain) << row.what;
        const auto cfg = consoleCommands(QByteArrayLiteral("set game ") + row.mod.toUtf8() + "\r\n");
        EXPECT_EQ(cfg, (QList<ConsoleCommand>{{{"set", "game", row.mod.toUtf8()}, false}})) << row.what;
        // The mod name stands between two plus commands here, so it must stay the last word of set
        // and leave exec whole.
        const auto line = test::commandLineCommands({QStringLiteral("+set"), QStringLiteral("game"), row.mod,
                                                     QStringLiteral("+exec"), QStringLiteral("kzm.cfg")});
        EXPECT_EQ(line, (QList<ConsoleCommand>{{{"set", "game", row.mod.toUtf8()}, false},
                                               {{"exec", "kzm.cfg"}, false}}))
            << row.what;
    }
}

} // namespace
} // namespace kzm
