#include "platform/PlatformFlavour.h"
#include "platform/ProcessLauncher.h"
#include "support/RowPrinter.h"

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// Each flavour with the separator its paths are joined by; what the other
// values do is tested where they act (the game finder, the game location and
// its dialog, the mod check, the launch).
struct FlavourRow
{
    const char *label;
    const PlatformFlavour *flavour;
    QChar separator;
};

using kzm::test::PrintTo;

class FlavourData : public ::testing::TestWithParam<FlavourRow>
{
};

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

INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, FlavourData,
    ::testing::Values(FlavourRow{"Windows", &PlatformFlavour::windows(), QLatin1Char('\\')},
                      FlavourRow{"Posix", &PlatformFlavour::posix(), QLatin1Char('/')}),
    [](const ::testing::TestParamInfo<FlavourRow> &info) { return std::string(info.param.label); });

TEST(LaunchBatchText, WindowsCallsTheUserBatchThenRunsTheCommandWithCrLf)
{
    EXPECT_EQ(
        PlatformFlavour::windows().launchBatchText(QStringLiteral("C:\\Quake2\\tarvex\\kzm3dfx.bat"),
                                                   LaunchCommand{QStringLiteral("C:\\Quake2\\quake2.exe"),
                                                                 {"+map", "q2dm1"},
                                                                 QStringLiteral("C:\\Quake2")}),
        QStringLiteral(
            "CALL \"C:\\Quake2\\tarvex\\kzm3dfx.bat\"\r\n\"C:\\Quake2\\quake2.exe\" +map q2dm1\r\n"));
}

TEST(LaunchBatchText, PosixSourcesTheUserScriptThenRunsTheCommandWordByWordInSingleQuotesWithLf)
{
    // A CR would become part of the last word of each shell line.
    EXPECT_EQ(PlatformFlavour::posix().launchBatchText(
                  QStringLiteral("/games/Quake 2/tarvex/kzm3dfx.sh"),
                  LaunchCommand{QStringLiteral("/games/Quake 2/quake2"),
                                {"+set", "hostname", "My Server", "+map", "q2dm1"},
                                QStringLiteral("/games/Quake 2")}),
              QStringLiteral(". '/games/Quake 2/tarvex/kzm3dfx.sh'\n"
                             "'/games/Quake 2/quake2' '+set' 'hostname' 'My Server' '+map' 'q2dm1'\n"));
    // An .exe goes through wine when it is on the PATH, as a direct start does.
    EXPECT_EQ(PlatformFlavour::posix().launchBatchText(
                  QStringLiteral("/q2/tarvex/kzm3dfx.sh"),
                  LaunchCommand{QStringLiteral("/q2/quake2.exe"), {"+map", "q2dm1"}, QStringLiteral("/q2")},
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

TEST_P(ShellQuoted, PutsTheWordInSingleQuotesWithEachQuoteClosedAndEscaped)
{
    EXPECT_EQ(PlatformFlavour::shellQuoted(GetParam().word), GetParam().quoted);
}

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

TEST(HostFlavour, IsThisSystemsFlavour)
{
#ifdef Q_OS_WIN
    EXPECT_TRUE(PlatformFlavour::host().isWindows());
#else
    EXPECT_FALSE(PlatformFlavour::host().isWindows());
#endif
}

} // namespace
