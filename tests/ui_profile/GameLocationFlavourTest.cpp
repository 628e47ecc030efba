// What the game location dialog offers on each platform: the executable
// filters, the folder browsing starts in before a profile exists, and the
// example it shows.

#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "profile/ui/GameLocationDialog.h"
#include "support/QtPrinters.h"
#include "support/RowPrinter.h"
#include "support/ScriptedUserSeam.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// One platform's expected dialog contents. Rows are built when the suite is registered and only
// read by the test, so a further platform needs just another row.
struct DialogRow
{
    // Becomes the suffix of the test name through the lambda at the end of the suite, so it must
    // be unique and hold only letters, digits or underscores, as GoogleTest demands.
    const char *label;
    // Not owned: it holds the address of the object that the flavour accessor returns by
    // reference.
    const PlatformFlavour *flavour;
    QString executableFilter;
    QString executablePatterns;
    QString allFilesPattern;
    QString startFolder;
    QString example;
};

using kzm::test::PrintTo;

class GameLocationDialogOfFlavour : public ::testing::TestWithParam<DialogRow>
{
};

TEST_P(GameLocationDialogOfFlavour, OffersThePlatformsExecutablesFromItsUsualFolder)
{
    const DialogRow &row = GetParam();
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, *row.flavour};
    // Set before the dialog is built, because the label is compared straight after construction.
    location.setFirstRun(true);
    test::ScriptedUserSeam user;
    GameLocationDialog dialog(location, user);
    // Only the end of the label is compared, so the wording in front of the example can change
    // freely.
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("lblFolder"))->text().endsWith(row.example));

    // Even a cancelled request is recorded by the seam, and that record is what the checks below
    // read.
    dialog.browse(); // unscripted: cancelled
    ASSERT_EQ(user.boxes().size(), 1);
    const auto &box = user.boxes()[0];
    EXPECT_EQ(box.initial, row.startFolder);
    // Fatal on purpose, since the lines below index both filters.
    ASSERT_EQ(box.filters.size(), 2);
    EXPECT_EQ(box.filters[0].name, row.executableFilter);
    EXPECT_EQ(box.filters[0].patterns, row.executablePatterns);
    EXPECT_EQ(box.filters[1].name, QStringLiteral("All Files"));
    EXPECT_EQ(box.filters[1].patterns, row.allFilesPattern);
}

INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, GameLocationDialogOfFlavour,
    ::testing::Values(
        DialogRow{"Windows", &PlatformFlavour::windows(), QStringLiteral("Quake II Executable (quake2.exe)"),
                  QStringLiteral("*.exe"), QStringLiteral("*.*"), QStringLiteral("C:\\quake2"),
                  QStringLiteral("( c:\\quake2\\quake2.exe )")},
        DialogRow{"Posix", &PlatformFlavour::posix(), QStringLiteral("Quake II Executable (quake2)"),
                  QStringLiteral("quake2* q2pro* *.exe"), QStringLiteral("*"),
                  QStringLiteral("/usr/share/games/quake2"), QStringLiteral("( ~/quake2/quake2 )")}),
    [](const ::testing::TestParamInfo<DialogRow> &info) { return std::string(info.param.label); });

} // namespace
