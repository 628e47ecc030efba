// What each platform's flavour makes of a profile without a game location,
// or with a long one.

#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/QtPrinters.h"
#include "support/RowPrinter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

struct DefaultRow
{
    const char *label;
    // Points at an object the row does not own; both tests dereference it without a null check.
    const PlatformFlavour *flavour;
    QString directory;
    QString executable;
    // Length at which a stored path is expected to be cut, counted in QString units.
    int longestPath;
};

using kzm::test::PrintTo;

class GameLocationOfFlavour : public ::testing::TestWithParam<DefaultRow>
{
};

TEST_P(GameLocationOfFlavour, WithoutAStoredPathIsThePlatformsUsualPlace)
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    // A value under another section makes the profile file exist and readable, so the defaults
    // expected below come from the absent path and not from an absent file.
    ASSERT_TRUE(WriteProfileValue(where.profileFilePath(), QStringLiteral("Save"), QStringLiteral("map"),
                                  QStringLiteral("q2dm1")));
    GameLocation location{where, *GetParam().flavour};
    EXPECT_EQ(location.directory(), GetParam().directory);
    EXPECT_EQ(location.executable(), GetParam().executable);
}

TEST_P(GameLocationOfFlavour, AStoredPathIsReadUpToThePlatformsLongestPath)
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    const int longest = GetParam().longestPath;
    // Ten characters over the limit force a cut: the Posix row stores 4106 and expects the first
    // 4096 back.
    const QString stored = QString(longest + 10, QLatin1Char('d'));
    ASSERT_TRUE(
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), stored));
    GameLocation location{where, *GetParam().flavour};
    EXPECT_EQ(location.directory(), stored.left(longest));
}

// Both rows run on every system, since each names its flavour instead of asking for the current
// one. The label becomes part of the test name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, GameLocationOfFlavour,
    ::testing::Values(DefaultRow{"Windows", &PlatformFlavour::windows(), QStringLiteral("c:\\quake2"),
                                 QStringLiteral("quake2.exe"), 32767},
                      DefaultRow{"Posix", &PlatformFlavour::posix(),
                                 QStringLiteral("/usr/share/games/quake2"), QStringLiteral("quake2"), 4096}),
    [](const ::testing::TestParamInfo<DefaultRow> &info) { return std::string(info.param.label); });

} // namespace
