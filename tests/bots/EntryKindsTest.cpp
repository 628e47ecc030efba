// The bots area's existence tests against the table of entry kinds: the bots
// file read at start-up, a model's view-weapon files, and the player model
// folders. A link to a file is that file, a link to a folder that folder, and
// a dangling link nothing; a name of another case is found as it stands.

#include "support/EntryKinds.h"
#include "bots/BotFactory.h"
#include "bots/BotsStore.h"
#include "bots/VWepFinder.h"
#include "platform/PlatformFlavour.h"
#include "support/GameTreeBuilder.h"
#include "support/ScriptedUserSeam.h"

#include <gtest/gtest.h>

namespace kzm {
namespace {

using test::EntryCase;

const PlatformFlavour &posix = PlatformFlavour::posix();

class BotsEntry : public ::testing::TestWithParam<EntryCase>
{
};

TEST_P(BotsEntry, TheBotsFileIsReadOnlyWhenItIsAFile)
{
    test::GameTreeBuilder tree;
    test::makeEntry(tree, QStringLiteral("tarvex/BOTS.CFG"), GetParam(),
                    "[bots]\r\n\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n");
    test::ScriptedUserSeam seam;
    BotsStore store{seam, posix};
    store.setPaths(BotsPaths{tree.gameDirectory(), QStringLiteral("tarvex"),
                             tree.siblingDirectory(QStringLiteral("program"))});
    ASSERT_EQ(store.OpenBotsCfgRead(BotsFile::Bots), GetParam().isFile());
    if (GetParam().isFile()) {
        EXPECT_EQ(store.ParseBotsCfg(), ParseOutcome::Read);
        store.CloseBotsCfg();
        EXPECT_EQ(store.BotCount(), 1);
    }
}

TEST_P(BotsEntry, AModelCarriesViewWeaponsOnlyWhenEachFileIsAFile)
{
    test::GameTreeBuilder tree;
    QStringList others = test::GameTreeBuilder::viewWeaponFileNames();
    others.removeAll(QStringLiteral("w_bfg.md2"));
    tree.addViewWeaponModels(QStringLiteral("male"), others);
    // A complete model beside it, so the three standard ones are not offered instead.
    tree.addViewWeaponModels(QStringLiteral("female"));
    test::makeEntry(tree, QStringLiteral("baseq2/players/male/w_bfg.md2"), GetParam(), "IDP2");
    const QString found = FindVWepModels(tree.gameDirectory(), posix).text;
    EXPECT_TRUE(found.contains(QStringLiteral("\"female\""))) << found.toStdString();
    EXPECT_EQ(found.contains(QStringLiteral("\"male\"")), GetParam().isFile()) << found.toStdString();
}

TEST_P(BotsEntry, APlayerModelIsAFolder)
{
    test::GameTreeBuilder tree;
    tree.addPlayerModel(QStringLiteral("female"));
    const test::MadeEntry made = test::makeEntry(tree, QStringLiteral("baseq2/players/male"), GetParam());
    QStringList expected{QStringLiteral("female")};
    if (GetParam().isDirectory())
        expected << QFileInfo(made.path).fileName();
    QStringList found = FindFolders(tree.gameDirectory(), posix);
    found.sort();
    expected.sort();
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BotsEntry, ::testing::ValuesIn(test::entryCases()), test::entryCaseName);

} // namespace
} // namespace kzm
