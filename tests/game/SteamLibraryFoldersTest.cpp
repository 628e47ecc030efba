/*
 * Checks which folders steamLibraryFolders reads from the text of Steam's library list. Each
 * LibraryRow pairs input bytes with the exact list expected, and one parameterised test compares
 * the two, order included. The rows cover the nested form, where a numbered block holds a path,
 * the flat form, where a number is followed by the path itself, and damaged or hostile nesting.
 */
#include "game/SteamLibraryFolders.h"

#include "support/QtPrinters.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

namespace kzm {
namespace {

struct LibraryRow
{
    const char *name;
    // Held as bytes so that a row can contain invalid UTF-8 or a zero byte.
    QByteArray vdf;
    QStringList folders;
};

class SteamLibraryFoldersRead : public ::testing::TestWithParam<LibraryRow>
{
};

TEST_P(SteamLibraryFoldersRead, ListsTheLibraryFoldersOfEitherForm)
{
    EXPECT_EQ(steamLibraryFolders(GetParam().vdf), GetParam().folders);
}

// The second block has another "path" inside its "apps" block. It lies one level too deep and must
// not be listed.
const QByteArray kNewForm = "\"libraryfolders\"\n{\n"
                            "\t\"0\"\n\t{\n"
                            "\t\t\"path\"\t\t\"/home/ann/.local/share/Steam\"\n"
                            "\t\t\"label\"\t\t\"\"\n"
                            "\t\t\"contentid\"\t\t\"5611\"\n"
                            "\t\t\"apps\"\n\t\t{\n\t\t\t\"2320\"\t\t\"419000\"\n\t\t}\n"
                            "\t}\n"
                            "\t\"1\"\n\t{\n"
                            "\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n"
                            "\t\t\"apps\"\n\t\t{\n\t\t\t\"path\"\t\t\"/not/a/library\"\n\t\t}\n"
                            "\t}\n"
                            "}\n";

// Only the numbered keys count here; the two named ones are skipped. Backslashes are escaped in
// the file as well as in C++: four in this source are two in the file and one in the result. The
// line ends are CRLF.
const QByteArray kOldForm = "\"LibraryFolders\"\r\n{\r\n"
                            "\t\"TimeNextStatsReport\"\t\t\"1571390151\"\r\n"
                            "\t\"ContentStatsID\"\t\t\"-4439468452617592346\"\r\n"
                            "\t\"1\"\t\t\"D:\\\\SteamLibrary\"\r\n"
                            "\t\"2\"\t\t\"E:\\\\Games\\\\Steam \\\"Two\\\"\"\r\n"
                            "}\r\n";

// In UnbalancedBraces the root closes after "/a", so "2" lies outside it. The lone byte 0xE9 is
// not valid UTF-8, and the zero byte is appended separately because a C string would end there.
// The 100000 open braces would strain a parser that recursed once per brace.
INSTANTIATE_TEST_SUITE_P(
    Files, SteamLibraryFoldersRead,
    ::testing::Values(
        LibraryRow{"NewForm", kNewForm, {"/home/ann/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        LibraryRow{"OldForm", kOldForm, {"D:\\SteamLibrary", "E:\\Games\\Steam \"Two\""}},
        // Comments, conditions and bare words as KeyValues allows them.
        LibraryRow{"CommentsConditionsAndBareWords",
                   "// written by hand\nlibraryfolders { 1 { path /srv/steam [$LINUX] } // the rest\n"
                   "\"2\" { \"PATH\" \"/srv/two\" } }",
                   {"/srv/steam", "/srv/two"}},
        LibraryRow{"EachFolderOnce", "\"libraryfolders\" { \"0\" { \"path\" \"/a\" } \"1\" { \"path\" \"/a\" } \"2\" \"/a\" }",
                   {"/a"}},
        LibraryRow{"AnotherRootListsNothing", "\"config\" { \"1\" \"/a\" \"0\" { \"path\" \"/b\" } }", {}},
        LibraryRow{"PathOutsideANumberedBlock", "\"libraryfolders\" { \"path\" \"/a\" \"x\" { \"path\" \"/b\" } }", {}},
        LibraryRow{"EmptyAndUnreadableValuesLeftOut",
                   QByteArray("\"libraryfolders\" { \"1\" \"\" \"2\" \"/caf\xe9\" \"3\" \"/a") + QByteArray(1, '\0') +
                       QByteArray("b\" \"4\" \"/ok\" }"),
                   {"/ok"}},
        LibraryRow{"AnUnclosedQuoteEndsTheText", "\"libraryfolders\" { \"1\" \"/a\" \"2\" \"/b", {"/a", "/b"}},
        LibraryRow{"UnbalancedBraces", "} } \"libraryfolders\" { { } \"1\" \"/a\" } } \"2\" \"/b\"", {"/a"}},
        LibraryRow{"NestedDeeplyWithoutEnd", QByteArray(100000, '{'), {}},
        LibraryRow{"Empty", "", {}},
        // Every number is a library, whatever its digits.
        LibraryRow{"NumbersWithEveryDigit",
                   "\"libraryfolders\" { \"9\" \"/nine\" \"19\" { \"path\" \"/nineteen\" } \"29\" \"/t\" "
                   "\"10\" \"/ten\" \"x9\" \"/not\" \"9x\" \"/not2\" }",
                   {"/nine", "/nineteen", "/t", "/ten"}}),
    [](const ::testing::TestParamInfo<LibraryRow> &info) { return std::string(info.param.name); });

} // namespace
} // namespace kzm
