/*
 * Pins down the Windows and POSIX platform data and the launch scripts built for them. Both
 * flavours are compared with literal values on whichever system the tests run; only the last test
 * depends on the host. The script tests hand launchBatchText a user script path and a command line
 * and compare the whole text, quoting and line ends included, since cmd and a POSIX shell read
 * special characters by different rules. The quoting of a single shell word is also tested alone
 * through shellQuoted. The tests share no changing state, so they can run in any order.
 */
#include "platform/PlatformFlavour.h"

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// One platform's expected values. The rows below fill it by position and many neighbours are
// QStrings, so a field moved here without the same change in both rows can still compile and
// compare the wrong values.
struct FlavourRow
{
    const char *label;
    // The address of what windows() or posix() returns. The row keeps it from the instantiation
    // until the test runs, so that object must live at least as long.
    const PlatformFlavour *flavour;
    QChar separator;
    bool ignoresCase;
    QString gameDirectory;
    QString executable;
    QString launchBatch;
    QString userBatch;
    QStringList modLibraries;
    QString executableFilter;
    QString executablePatterns;
    QString allFilesPattern;
    QString browseFallback;
    QString gameLocationExample;
    QStringList steamFolders;
    // Compared as raw text: a leading ~ and %ProgramFiles(x86)% are expected unexpanded in the
    // flavour. The Windows row has its Steam path here and leaves steamFolders empty.
    QStringList gameFolders;
};

class FlavourData : public ::testing::TestWithParam<FlavourRow>
{
};

TEST_P(FlavourData, HoldsItsPlatformsRow)
{
    const FlavourRow &row = GetParam();
    const PlatformFlavour &f = *row.flavour;
    EXPECT_EQ(f.separator, row.separator);
    EXPECT_EQ(f.caseInsensitiveFileSystem, row.ignoresCase);
    EXPECT_EQ(f.defaultGameDirectory, row.gameDirectory);
    EXPECT_EQ(f.defaultExecutable, row.executable);
    EXPECT_EQ(f.launchBatchName, row.launchBatch);
    EXPECT_EQ(f.userBatchName, row.userBatch);
    EXPECT_EQ(f.modLibraryNames, row.modLibraries);
    EXPECT_EQ(f.executableFilterName, row.executableFilter);
    EXPECT_EQ(f.executableFilterPatterns, row.executablePatterns);
    EXPECT_EQ(f.allFilesFilterName, QStringLiteral("All Files"));
    EXPECT_EQ(f.allFilesFilterPattern, row.allFilesPattern);
    EXPECT_EQ(f.browseFallbackDirectory, row.browseFallback);
    EXPECT_EQ(f.gameLocationExample, row.gameLocationExample);
    EXPECT_EQ(f.steamFolders, row.steamFolders);
    EXPECT_EQ(f.gameFolders, row.gameFolders);
}

TEST_P(FlavourData, JoinsPartsWithItsSeparator)
{
    const FlavourRow &row = GetParam();
    const QString s = row.separator;
    EXPECT_EQ(
        row.flavour->join({QStringLiteral("game"), QStringLiteral("tarvex"), QStringLiteral("bots.cfg")}),
        QStringLiteral("game") + s + QStringLiteral("tarvex") + s + QStringLiteral("bots.cfg"));
    EXPECT_EQ(row.flavour->join({QStringLiteral("only")}), QStringLiteral("only"));
    // Parts are not looked at: an empty game directory gives a leading separator.
    EXPECT_EQ(row.flavour->join({QString(), QStringLiteral("x")}), s + QStringLiteral("x"));
}

// Both TEST_P bodies above run for both rows. The lambda turns the label into part of the test
// name, so labels must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, FlavourData,
    ::testing::Values(FlavourRow{"Windows",
                                 &PlatformFlavour::windows(),
                                 QLatin1Char('\\'),
                                 true,
                                 QStringLiteral("c:\\quake2"),
                                 QStringLiteral("quake2.exe"),
                                 QStringLiteral("kzm.bat"),
                                 QStringLiteral("kzm3dfx.bat"),
                                 {QStringLiteral("gamex86.dll")},
                                 QStringLiteral("Quake II Executable (quake2.exe)"),
                                 QStringLiteral("*.exe"),
                                 QStringLiteral("*.*"),
                                 QStringLiteral("C:\\quake2"),
                                 QStringLiteral("( c:\\quake2\\quake2.exe )"),
                                 {},
                                 {QStringLiteral("C:\\quake2"), QStringLiteral("C:\\Games\\Quake2"),
                                  QStringLiteral("%ProgramFiles(x86)%\\Steam\\steamapps\\common\\Quake 2")}},
                      FlavourRow{"Posix",
                                 &PlatformFlavour::posix(),
                                 QLatin1Char('/'),
                                 false,
                                 QStringLiteral("/usr/share/games/quake2"),
                                 QStringLiteral("quake2"),
                                 QStringLiteral("kzm.sh"),
                                 QStringLiteral("kzm3dfx.sh"),
                                 {QStringLiteral("gamex86.dll"), QStringLiteral("game.so"),
                                  QStringLiteral("gamei386.so"), QStringLiteral("gamex86_64.so"),
                                  QStringLiteral("gameaarch64.so")},
                                 QStringLiteral("Quake II Executable (quake2)"),
                                 QStringLiteral("quake2* q2pro* *.exe"),
                                 QStringLiteral("*"),
                                 QStringLiteral("/usr/share/games/quake2"),
                                 QStringLiteral("( ~/quake2/quake2 )"),
                                 {QStringLiteral("~/.steam/steam"), QStringLiteral("~/.local/share/Steam"),
                                  QStringLiteral("~/.var/app/com.valvesoftware.Steam/.local/share/Steam"),
                                  QStringLiteral("~/snap/steam/common/.local/share/Steam")},
                                 {QStringLiteral("~/GOG Games/Quake II"), QStringLiteral("/usr/share/games/quake2"),
                                  QStringLiteral("/usr/local/share/games/quake2"),
                                  QStringLiteral("/usr/lib/yamagi-quake2"), QStringLiteral("/usr/games"),
                                  QStringLiteral("~/.wine/drive_c/quake2"), QStringLiteral("~/.wine/drive_c/Games/Quake2"),
                                  QStringLiteral("~/.wine/drive_c/Program Files (x86)/Steam/steamapps/common/Quake 2")}}),
    [](const ::testing::TestParamInfo<FlavourRow> &info) { return std::string(info.param.label); });

// CALL makes cmd come back to this batch when the user's one ends; without it the game line would
// not be reached.
TEST(LaunchBatchText, WindowsCallsTheUserBatchThenRunsTheCommandWithCrLf)
{
    EXPECT_EQ(
        PlatformFlavour::windows().launchBatchText(QStringLiteral("C:\\Quake2\\tarvex\\kzm3dfx.bat"),
                                                   QStringLiteral("\"C:\\Quake2\\quake2.exe\" +map q2dm1")),
        QStringLiteral(
            "CALL \"C:\\Quake2\\tarvex\\kzm3dfx.bat\"\r\n\"C:\\Quake2\\quake2.exe\" +map q2dm1\r\n"));
}

// cmd expands "%" even inside quotes and splits a line at & | < > outside
// them; CALL reads its line a second time, expanding "%" again and doubling
// every "^", so such a path is named from the game folder. Each row:
// a game folder and a launch command, and the batch cmd must be given so that
// it reads every path and word back as they are.
struct CmdRow
{
    const char *label;
    QString folder;
    QString command; // after the folder's "\quake2.exe"
    QString callLine;
    QString commandLine;
};

void PrintTo(const CmdRow &row, std::ostream *out)
{
    *out << row.label;
}

class CmdBatch : public ::testing::TestWithParam<CmdRow>
{
};

// The same folder goes into the script path and the quoted program path, so one row shows how the
// two lines treat it differently. For C:\Games\100% the CALL line falls back to the relative
// tarvex\kzm3dfx.bat, while the command line keeps the full path with the % doubled.
TEST_P(CmdBatch, WritesEveryPathAndWordSoCmdReadsThemBackWhole)
{
    const CmdRow &row = GetParam();
    const QString command = QLatin1Char('"') + row.folder + QStringLiteral("\\quake2.exe\"") + row.command;
    EXPECT_EQ(PlatformFlavour::windows().launchBatchText(row.folder + QStringLiteral("\\tarvex\\kzm3dfx.bat"),
                                                         command),
              QStringLiteral("CALL ") + row.callLine + QStringLiteral("\r\n") + row.commandLine +
                  QStringLiteral("\r\n"));
}

// Outside quotes, & | < > ( ) get a caret, so a&b becomes a^&b; inside quotes they stay, as cmd
// would keep the caret as text. A folder with & can thus keep its full CALL path, but one with ^
// or % cannot. An exclamation mark is left alone: cmd treats it specially only with delayed
// expansion on. A line break would split the command in two, so CR and LF become a blank each,
// hence the two blanks after q2dm1.
INSTANTIATE_TEST_SUITE_P(
    Folders, CmdBatch,
    ::testing::Values(
        CmdRow{.label = "Plain", .folder = QStringLiteral("C:\\Quake2"), .command = QStringLiteral(" +map q2dm1"),
               .callLine = QStringLiteral("\"C:\\Quake2\\tarvex\\kzm3dfx.bat\""),
               .commandLine = QStringLiteral("\"C:\\Quake2\\quake2.exe\" +map q2dm1")},
        CmdRow{.label = "BlanksAndLetters", .folder = QStringLiteral("C:\\Biblioth\u00e8que Steam\\Quake 2"),
               .command = QStringLiteral(" +set game tarvex"),
               .callLine = QStringLiteral("\"C:\\Biblioth\u00e8que Steam\\Quake 2\\tarvex\\kzm3dfx.bat\""),
               .commandLine = QStringLiteral("\"C:\\Biblioth\u00e8que Steam\\Quake 2\\quake2.exe\" +set game tarvex")},
        CmdRow{.label = "Percent", .folder = QStringLiteral("C:\\Games\\100%"), .command = QStringLiteral(" +x %PATH%"),
               .callLine = QStringLiteral("\"tarvex\\kzm3dfx.bat\""),
               .commandLine = QStringLiteral("\"C:\\Games\\100%%\\quake2.exe\" +x %%PATH%%")},
        CmdRow{.label = "AmpersandInTheFolderAndAMod", .folder = QStringLiteral("C:\\Tom & Jerry"),
               .command = QStringLiteral(" +set game a&b +exec kzm.cfg"),
               .callLine = QStringLiteral("\"C:\\Tom & Jerry\\tarvex\\kzm3dfx.bat\""),
               .commandLine = QStringLiteral("\"C:\\Tom & Jerry\\quake2.exe\" +set game a^&b +exec kzm.cfg")},
        CmdRow{.label = "CaretsPipesAndRedirections", .folder = QStringLiteral("C:\\a^b"),
               .command = QStringLiteral(" +say x|y<z>w (1) \"in ^ quotes | kept\""),
               .callLine = QStringLiteral("\"tarvex\\kzm3dfx.bat\""),
               .commandLine =
                   QStringLiteral("\"C:\\a^b\\quake2.exe\" +say x^|y^<z^>w ^(1^) \"in ^ quotes | kept\"")},
        CmdRow{.label = "ExclamationMark", .folder = QStringLiteral("C:\\Wow!"), .command = QStringLiteral(" +x !y!"),
               .callLine = QStringLiteral("\"C:\\Wow!\\tarvex\\kzm3dfx.bat\""),
               .commandLine = QStringLiteral("\"C:\\Wow!\\quake2.exe\" +x !y!")},
        CmdRow{.label = "ALineBreakInTheEditedCommand", .folder = QStringLiteral("C:\\Quake2"),
               .command = QStringLiteral(" +map q2dm1\r\n+exec x.cfg"),
               .callLine = QStringLiteral("\"C:\\Quake2\\tarvex\\kzm3dfx.bat\""),
               .commandLine = QStringLiteral("\"C:\\Quake2\\quake2.exe\" +map q2dm1  +exec x.cfg")}),
    [](const ::testing::TestParamInfo<CmdRow> &info) { return std::string(info.param.label); });

TEST(LaunchBatchText, IsWrittenInWhatItsInterpreterReads)
{
    EXPECT_EQ(PlatformFlavour::windows().batchEncoding, TextEncoding::ConsoleCodePage);
    EXPECT_EQ(PlatformFlavour::posix().batchEncoding, TextEncoding::Utf8);
}

// The dot runs the user script in the same shell, so variables it sets still hold for the game
// line. The command arrives as one string whose double quotes group words: it is split first and
// each word quoted anew, so "My Server" stays one argument and comes out as 'My Server'. The third
// argument, the path of wine, becomes the first word of the game line when the program is an .exe.
TEST(LaunchBatchText, PosixSourcesTheUserScriptThenRunsTheCommandWordByWordInSingleQuotesWithLf)
{
    // A CR would become part of the last word of each shell line.
    EXPECT_EQ(PlatformFlavour::posix().launchBatchText(
                  QStringLiteral("/games/Quake 2/tarvex/kzm3dfx.sh"),
                  QStringLiteral("\"/games/Quake 2/quake2\" +set hostname \"My Server\" +map q2dm1")),
              QStringLiteral(". '/games/Quake 2/tarvex/kzm3dfx.sh'\n"
                             "'/games/Quake 2/quake2' '+set' 'hostname' 'My Server' '+map' 'q2dm1'\n"));
    // An .exe goes through wine when it is on the PATH, as a direct start does.
    EXPECT_EQ(PlatformFlavour::posix().launchBatchText(QStringLiteral("/q2/tarvex/kzm3dfx.sh"),
                                                       QStringLiteral("\"/q2/quake2.exe\" +map q2dm1"),
                                                       QStringLiteral("/usr/bin/wine")),
              QStringLiteral(". '/q2/tarvex/kzm3dfx.sh'\n'/usr/bin/wine' '/q2/quake2.exe' '+map' 'q2dm1'\n"));
}

struct ShellRow
{
    const char *label;
    QString word;
    QString quoted;
};

class ShellQuoted : public ::testing::TestWithParam<ShellRow>
{
};

// A single quote cannot stand inside single quotes, so it is written as '\'': close, an escaped
// quote, open again. The word it's becomes 'it'\''s', which the shell joins back into one word.
TEST_P(ShellQuoted, PutsTheWordInSingleQuotesWithEachQuoteClosedAndEscaped)
{
    EXPECT_EQ(PlatformFlavour::shellQuoted(GetParam().word), GetParam().quoted);
}

// An empty word still gives '', or the argument would vanish and later ones move up. Dollar,
// backquote and backslash stay as they are, since a shell gives them no meaning inside single
// quotes, even a backslash right before the closing quote. A word of two single quotes gives an
// empty pair, then twice an escaped quote and an empty pair.
INSTANTIATE_TEST_SUITE_P(
    Words, ShellQuoted,
    ::testing::Values(ShellRow{"Plain", QStringLiteral("/q2/quake2"), QStringLiteral("'/q2/quake2'")},
                      ShellRow{"Empty", QString(), QStringLiteral("''")},
                      ShellRow{"Dollar", QStringLiteral("$HOME"), QStringLiteral("'$HOME'")},
                      ShellRow{"Backquote", QStringLiteral("`x`"), QStringLiteral("'`x`'")},
                      ShellRow{"SingleQuote", QStringLiteral("it's"), QStringLiteral("'it'\\''s'")},
                      ShellRow{"OnlyQuotes", QStringLiteral("''"), QStringLiteral("''\\'''\\'''")},
                      ShellRow{"Backslash", QStringLiteral("a\\b\\"), QStringLiteral("'a\\b\\'")},
                      ShellRow{"DoubleQuoteAndSemicolon", QStringLiteral("a\";b"),
                               QStringLiteral("'a\";b'")}),
    [](const ::testing::TestParamInfo<ShellRow> &info) { return std::string(info.param.label); });

// Q_OS_WIN is decided at compile time, so just one branch is built. Systems other than Windows,
// macOS included, are expected to get a flavour that is not the Windows one.
TEST(HostFlavour, IsThisSystemsFlavour)
{
#ifdef Q_OS_WIN
    EXPECT_TRUE(PlatformFlavour::host().isWindows());
#else
    EXPECT_FALSE(PlatformFlavour::host().isWindows());
#endif
}

} // namespace
