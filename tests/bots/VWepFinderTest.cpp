/*
 * Checks how FindVWepModels turns the folders under baseq2/players into a quoted model list, which
 * complete folders it leaves out, and when it warns of a large pak. The search tests build a game
 * tree in a temporary folder with touch and modelWithVWeps, run the search with the host's flavour
 * and compare the fields of the result. Each tree is removed when its QTemporaryDir leaves scope,
 * so no test sees another's files.
 */
#include "bots/VWepFinder.h"
#include "support/QtPrinters.h"
#include "support/EntryKinds.h"
#include "platform/PlatformFlavour.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kzm {
namespace {

// The trees are real files on this machine, so the search has to follow the host's rules for
// paths.
const PlatformFlavour &fs()
{
    return PlatformFlavour::host();
}

// Makes the parent folders first, as opening a file for writing does not create them. The file
// closes on return, so its full size is on disk before a search. A failed ASSERT ends this helper
// alone; the calling test goes on.
void touch(const QString &path, qint64 size = 1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// Ends in a slash, so a model name can be appended directly.
QString players(const QTemporaryDir &game)
{
    return game.path() + QStringLiteral("/baseq2/players/");
}

// A model folder holding the view-weapon files, less the ones named.
void modelWithVWeps(const QTemporaryDir &game, const QString &model, const QStringList &missing = {})
{
    // Made ahead of the files, so the folder exists even if every file is named as missing.
    QDir().mkpath(players(game) + model);
    for (const QString &file : VWepRequiredFiles())
        if (!missing.contains(file))
            touch(players(game) + model + QLatin1Char('/') + file);
}

// male is empty and half lacks one file, so neither counts as complete. This fallback text has no
// line end after its last name, unlike a list of found models.
TEST(VWepFind, WithoutAnyCompleteFolderTheThreeStandardModelsAreOffered)
{
    QTemporaryDir game;
    QDir().mkpath(players(game) + QStringLiteral("male"));
    modelWithVWeps(game, QStringLiteral("half"), {QStringLiteral("w_railgun.md2")});
    const VWepFindResult result = FindVWepModels(game.path(), fs());
    EXPECT_EQ(result.text, QStringLiteral("\"male\"\r\n\"female\"\r\n\"cyborg\""));
}

TEST(VWepFind, EveryFileIsNeededIncludingTheFirst)
{
    const QStringList files = VWepRequiredFiles();
    // Asserted first, because first() and at(5) below need a list long enough.
    ASSERT_EQ(files.size(), 11);
    EXPECT_EQ(files.first(), QStringLiteral("a_grenades.md2"));
    EXPECT_EQ(files.last(), QStringLiteral("w_sshotgun.md2"));
    // The first, middle and last names catch a check that skips either end of the list. The
    // complete model keeps the standard three from being offered instead.
    for (const QString &missing : {files.first(), files.at(5), files.last()}) {
        QTemporaryDir game;
        modelWithVWeps(game, QStringLiteral("complete"));
        modelWithVWeps(game, QStringLiteral("lacking"), {missing});
        EXPECT_EQ(FindVWepModels(game.path(), fs()).text, QStringLiteral("\"complete\"\r\n"))
            << missing.toStdString();
    }
}

TEST(VWepFind, CompleteFoldersWhoseNamesBotsCfgCannotHoldAreLeftOutAndNamed)
{
    QTemporaryDir game;
    modelWithVWeps(game, QStringLiteral("[x]"));
    // Only the names this file system can hold are made.
    const QStringList unfit = test::nameableHere({QStringLiteral("my#model"), QStringLiteral("qu\"ote"),
                                                  QStringLiteral("st*r"), QStringLiteral("ta\tb")});
    for (const QString &name : unfit)
        modelWithVWeps(game, name);
    // Unfit by name but also incomplete, so it must appear neither in the text nor in leftOut.
    modelWithVWeps(game, QStringLiteral("half#way"), {QStringLiteral("w_bfg.md2")});
    const VWepFindResult result = FindVWepModels(game.path(), fs());
    // "[" stands in a view-weapons line as in any text.
    EXPECT_EQ(result.text, QStringLiteral("\"[x]\"\r\n"));
    QStringList leftOut = result.leftOut;
    // The search promises no order here, so its names are sorted; unfit is already written in
    // sorted order.
    leftOut.sort();
    EXPECT_EQ(leftOut, unfit);

    // Only such folders complete: the three standard models stand in for them.
    QTemporaryDir other;
    modelWithVWeps(other, QStringLiteral("my#model"));
    const VWepFindResult only = FindVWepModels(other.path(), fs());
    EXPECT_EQ(only.text, DefaultVWepModels());
    EXPECT_EQ(only.leftOut, QStringList{QStringLiteral("my#model")});
    EXPECT_EQ(
        VWepModelsLeftOutText(only.leftOut),
        QStringLiteral("These model folders hold every view-weapon file but were left out of the list.\r\n"
                       "A view-weapons model name cannot hold a tab, a line break or any of the characters "
                       "\" # \\ *, because the bots.cfg file could not be read back.\r\n"
                       "my#model"));
}

// Either order of the two models passes, since folder order can differ between file systems. The
// plain file beside them must not be listed.
TEST(VWepFind, CompleteFoldersAreListedEachWithALineEnd)
{
    QTemporaryDir game;
    modelWithVWeps(game, QStringLiteral("alpha"));
    modelWithVWeps(game, QStringLiteral("beta"));
    touch(players(game) + QStringLiteral("notafolder"));
    const QString text = FindVWepModels(game.path(), fs()).text;
    EXPECT_TRUE(text == QStringLiteral("\"alpha\"\r\n\"beta\"\r\n") ||
                text == QStringLiteral("\"beta\"\r\n\"alpha\"\r\n"))
        << text.toStdString();
}

// Two folders or none with the exact size warn; all three folders, a pak one byte off, or no pak
// at all do not. The mixedCase row shows that names count whatever their case, even where the file
// system tells cases apart.
TEST(VWepFind, LargePakWarnsOnlyWhenTheStandardFoldersAreNotAllThereAndTheSizeIsExact)
{
    struct Row
    {
        QStringList folders;
        qint64 pakSize; // -1: no pak
        bool warns;
    };
    const QStringList all{QStringLiteral("male"), QStringLiteral("female"), QStringLiteral("cyborg")};
    const QStringList two{QStringLiteral("male"), QStringLiteral("female")};
    const QStringList mixedCase{QStringLiteral("Male"), QStringLiteral("FEMALE"), QStringLiteral("cyborg")};
    const Row rows[] = {
        {two, kLargeVWepPakSize, true},
        {{}, kLargeVWepPakSize, true},
        {all, kLargeVWepPakSize, false},
        {mixedCase, kLargeVWepPakSize, false},
        {two, kLargeVWepPakSize - 1, false},
        {two, kLargeVWepPakSize + 1, false},
        {two, -1, false},
    };
    for (const Row &row : rows) {
        QTemporaryDir game;
        // Made separately so that the row without folders still has an empty players folder.
        QDir().mkpath(players(game));
        for (const QString &f : row.folders)
            QDir().mkpath(players(game) + f);
        if (row.pakSize >= 0)
            touch(game.path() + QStringLiteral("/baseq2/pak2.pak"), row.pakSize);
        const VWepFindResult result = FindVWepModels(game.path(), fs());
        EXPECT_EQ(result.pakWarning, row.warns) << row.folders.join(',').toStdString() << " " << row.pakSize;
        if (row.warns) {
            // Named as the flavour builds paths, with its separator.
            EXPECT_EQ(result.pakPath, fs().join({game.path(), QStringLiteral("baseq2"), QStringLiteral("pak2.pak")}));
        }
    }
}

// The standard models are counted by name alone: the plain file cyborg brings the count to 3,
// which silences the warning although the pak has the exact size.
TEST(VWepFind, AFileNamedLikeAStandardModelCountsToo)
{
    QTemporaryDir game;
    QDir().mkpath(players(game) + QStringLiteral("male"));
    QDir().mkpath(players(game) + QStringLiteral("female"));
    touch(players(game) + QStringLiteral("cyborg"));
    touch(game.path() + QStringLiteral("/baseq2/pak2.pak"), kLargeVWepPakSize);
    const VWepFindResult result = FindVWepModels(game.path(), fs());
    EXPECT_EQ(result.standardModels, 3);
    EXPECT_FALSE(result.pakWarning);
}

// The path goes into the text as given, backslashes included, and the lines are parted by \r\n
// with none after the last.
TEST(VWepFind, WarningTextNamesThePak)
{
    EXPECT_EQ(
        LargeVWepPakText(QStringLiteral("c:\\quake2\\baseq2\\pak2.pak")),
        QStringLiteral("You version of VWep may have the models for male, female, and cyborg stored in\r\n"
                       "c:\\quake2\\baseq2\\pak2.pak  You may need\r\n"
                       "to add male, female, and cyborg to the list if they are not already on it."));
    EXPECT_EQ(LargeVWepPakTitle(), QStringLiteral("Larger version of VWep PAK found"));
}

} // namespace
} // namespace kzm
