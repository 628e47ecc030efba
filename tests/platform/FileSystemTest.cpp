/*
 * Runs the file helpers on real directory trees: finding an entry whose name differs in case,
 * listing by wildcard, and replacing files with or without a backup. The flavour passed in picks
 * the platform's rules, so both sets can be tried on one system as far as its file system allows.
 * Writing takes two steps: resolveForWrite picks the entry, then writeFileAtomically replaces
 * exactly that path. What a helper leaves behind is checked as closely as its result, since stray
 * temporary files or twins in another case would otherwise go unseen.
 */
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UnreadableNames.h"

#include "support/EntryKinds.h"
#include "support/GameTreeBuilder.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kzm;
using kzm::test::EntryCase;
using kzm::test::GameTreeBuilder;

namespace {

// Named outright so that these tests ask for the same rules on every platform; the EntryExistence
// tests use the host's flavour instead.
const PlatformFlavour &posix = PlatformFlavour::posix();

// The POSIX look-up ignoring case is only reached where the exact name is
// missing; on a file system that ignores case itself it never is, and
// names of another case are the same entry. There the Windows flavour's
// tests stand for it (the look-up leaves paths to the file system).
#define SKIP_WHERE_THE_FILE_SYSTEM_IGNORES_CASE()                                                          \
    if (test::fileSystemIgnoresCase())                                                                     \
    GTEST_SKIP() << "the file system itself ignores case"

// The marker keeps a file that cannot be opened apart from one that is empty.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Listings come in no promised order, hence a set. It also hides duplicates, so a test that cares
// about them has to check the size as well.
QSet<QString> asSet(const QStringList &list)
{
    return QSet<QString>(list.begin(), list.end());
}

// Which entry a read of an asked spelling lands on, in a tree holding
// tarvex/bots.cfg, baseq2/Maps/q2dm1.bsp and tarvex/Routes/.
struct ReadRow
{
    // Both paths are relative to the game directory.
    const char *asked;
    const char *found;
};

class ResolveForRead : public ::testing::TestWithParam<ReadRow>
{
};

TEST_P(ResolveForRead, FindsEachComponentIgnoringCase)
{
    // The macro has to stand in the test body itself, since GTEST_SKIP returns from the function
    // it is in.
    SKIP_WHERE_THE_FILE_SYSTEM_IGNORES_CASE();
    GameTreeBuilder tree;
    tree.addBotsCfg("bots", QStringLiteral("tarvex/bots.cfg"))
        .addFile(QStringLiteral("baseq2/Maps/q2dm1.bsp"))
        .addDirectory(QStringLiteral("tarvex/Routes"));
    // The root is spelled as it is on disk, so a wrong result can only come from the part below
    // it.
    const QString root = tree.gameDirectory() + QLatin1Char('/');
    EXPECT_EQ(resolveForRead(root + QLatin1String(GetParam().asked), posix),
              root + QLatin1String(GetParam().found));
}

// The last row matters for files about to be created: the folder gets its real spelling although
// the file in it does not exist, so only the final name stays as asked.
INSTANTIATE_TEST_SUITE_P(Spellings, ResolveForRead,
                         ::testing::Values(ReadRow{"tarvex/bots.cfg", "tarvex/bots.cfg"},
                                           ReadRow{"tarvex/BOTS.CFG", "tarvex/bots.cfg"},
                                           ReadRow{"TARVEX/Bots.Cfg", "tarvex/bots.cfg"},
                                           ReadRow{"BASEQ2/maps/Q2DM1.BSP", "baseq2/Maps/q2dm1.bsp"},
                                           ReadRow{"tarvex/routes", "tarvex/Routes"},
                                           // Nothing matches from "missing" on: the rest is kept as asked.
                                           ReadRow{"TARVEX/missing/BOTS.CFG", "tarvex/missing/BOTS.CFG"},
                                           ReadRow{"tarvex/ROUTES/q2dm1.RTZ", "tarvex/Routes/q2dm1.RTZ"}));

TEST(ResolveForRead, LeavesAPathUnchangedOnAFileSystemThatIgnoresCase)
{
    GameTreeBuilder tree;
    tree.addBotsCfg("bots", QStringLiteral("tarvex/bots.cfg"));
    const QString asked = tree.path(QStringLiteral("tarvex/BOTS.CFG"));
    // The Windows flavour hands the path back untouched, even though the spelling on disk is
    // another.
    EXPECT_EQ(resolveForRead(asked, PlatformFlavour::windows()), asked);
    EXPECT_EQ(resolveForWrite(asked, PlatformFlavour::windows()), asked);
    // Where the file system does ignore case, that path is the file.
    if (test::fileSystemIgnoresCase()) {
        EXPECT_TRUE(FileExists(asked));
        EXPECT_EQ(readAll(asked), readAll(tree.path(QStringLiteral("tarvex/bots.cfg"))));
        ASSERT_TRUE(writeFileAtomically(resolveForWrite(asked, PlatformFlavour::windows()), "new"));
        // The replaced entry keeps the spelling it had on disk, and no second one appears.
        EXPECT_EQ(QDir(tree.path(QStringLiteral("tarvex"))).entryList(QDir::Files), QStringList{"bots.cfg"});
        EXPECT_EQ(readAll(tree.path(QStringLiteral("tarvex/bots.cfg"))), QByteArray("new"));
    }
}

TEST(ResolveForRead, PrefersTheExactSpellingWhenSeveralCasesExist)
{
    SKIP_WHERE_THE_FILE_SYSTEM_IGNORES_CASE();
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/bots.cfg"), "lower")
        .addFile(QStringLiteral("tarvex/BOTS.CFG"), "upper");
    EXPECT_EQ(resolveForRead(tree.path(QStringLiteral("tarvex/BOTS.CFG")), posix),
              tree.path(QStringLiteral("tarvex/BOTS.CFG")));
    EXPECT_EQ(resolveForRead(tree.path(QStringLiteral("tarvex/bots.cfg")), posix),
              tree.path(QStringLiteral("tarvex/bots.cfg")));
    // Neither spelling asked: the same one every time.
    const QString a = resolveForRead(tree.path(QStringLiteral("tarvex/Bots.cfg")), posix);
    // File systems return names in differing orders, so the first match found would not be a
    // stable choice. The expected one comes first in byte order: "B" is 0x42, "b" is 0x62.
    EXPECT_EQ(a, tree.path(QStringLiteral("tarvex/BOTS.CFG")));
}

TEST(ResolveForRead, KeepsAnEmptyPathEmpty)
{
    // An empty path must not turn into the current directory.
    EXPECT_EQ(resolveForRead(QString(), posix), QString());
}

TEST(ResolveForWrite, GoesToTheExistingEntryOfAnotherCase)
{
    SKIP_WHERE_THE_FILE_SYSTEM_IGNORES_CASE();
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("Tarvex/MAPS.TXT"), "old");
    // Folder and file both differ in case here, so each part of the path has to be looked up.
    const QString target = resolveForWrite(tree.path(QStringLiteral("tarvex/maps.txt")), posix);
    EXPECT_EQ(target, tree.path(QStringLiteral("Tarvex/MAPS.TXT")));
    ASSERT_TRUE(writeFileAtomically(target, "new"));
    EXPECT_EQ(readAll(tree.path(QStringLiteral("Tarvex/MAPS.TXT"))), QByteArray("new"));
    // Writing to the asked spelling would have left maps.txt beside MAPS.TXT, two files where one
    // is meant.
    EXPECT_EQ(QDir(tree.path(QStringLiteral("Tarvex"))).entryList(QDir::Files), QStringList{"MAPS.TXT"});
}

TEST(ResolveForWrite, CreatesANewFileWithTheAskedSpellingInAParentOfAnotherCase)
{
    SKIP_WHERE_THE_FILE_SYSTEM_IGNORES_CASE();
    GameTreeBuilder tree;
    tree.addDirectory(QStringLiteral("TARVEX"));
    const QString target = resolveForWrite(tree.path(QStringLiteral("tarvex/kzm.cfg")), posix);
    // The parent takes its spelling from the disk and the new name takes it from the caller.
    EXPECT_EQ(target, tree.path(QStringLiteral("TARVEX/kzm.cfg")));
    ASSERT_TRUE(writeFileAtomically(target, "echo\r\n"));
    EXPECT_EQ(QDir(tree.path(QStringLiteral("TARVEX"))).entryList(QDir::Files), QStringList{"kzm.cfg"});
}

TEST(ListEntries, MatchesTheWildcardIgnoringCaseAndIncludesDirectories)
{
    GameTreeBuilder tree;
    tree.addMaps({QStringLiteral("q2dm1"), QStringLiteral("Q2DM2")})
        .addFile(QStringLiteral("baseq2/maps/BASE1.BSP"))
        .addFile(QStringLiteral("baseq2/maps/notes.txt"))
        .addFile(QStringLiteral("baseq2/maps/q2dm1.bsp.bak"))
        .addDirectory(QStringLiteral("baseq2/maps/old.bsp"));
    const QString maps = tree.path(QStringLiteral("baseq2/maps"));
    // The pattern has to cover the whole name, which leaves out q2dm1.bsp.bak. The folder old.bsp
    // is listed like a file, so a caller that wants files alone must check for itself.
    EXPECT_EQ(asSet(listEntries(maps, QStringLiteral("*.bsp"), posix)),
              (QSet<QString>{"q2dm1.bsp", "Q2DM2.bsp", "BASE1.BSP", "old.bsp"}));
    EXPECT_EQ(asSet(listEntries(maps, QStringLiteral("*.BSP"), PlatformFlavour::windows())),
              (QSet<QString>{"q2dm1.bsp", "Q2DM2.bsp", "BASE1.BSP", "old.bsp"}));
}

TEST(ListEntries, NeverReturnsTheDotEntries)
{
    GameTreeBuilder tree;
    tree.addPlayerModel(QStringLiteral("male")).addPlayerModel(QStringLiteral("female"));
    const QString players = tree.path(QStringLiteral("baseq2/players"));
    // ".*" is the hard one: taken literally it matches both dot entries.
    for (const char *wildcard : {"*", "*.*", ".*"}) {
        const QStringList entries = listEntries(players, QLatin1String(wildcard), posix);
        EXPECT_FALSE(entries.contains(QStringLiteral("."))) << wildcard;
        EXPECT_FALSE(entries.contains(QStringLiteral(".."))) << wildcard;
    }
    EXPECT_EQ(asSet(listEntries(players, QStringLiteral("*"), posix)), (QSet<QString>{"male", "female"}));
    // As on Windows, "*.*" also matches names without a dot.
    EXPECT_EQ(asSet(listEntries(players, QStringLiteral("*.*"), posix)), (QSet<QString>{"male", "female"}));
}

TEST(ListEntries, FindsTheDirectoryIgnoringCase)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("Tarvex/server.cfg")).addFile(QStringLiteral("Tarvex/BOTS.CFG"));
    // No skip is needed here: where the file system ignores case, the asked folder simply opens.
    EXPECT_EQ(asSet(listEntries(tree.path(QStringLiteral("tarvex")), QStringLiteral("*.cfg"), posix)),
              (QSet<QString>{"server.cfg", "BOTS.CFG"}));
}

TEST(ListEntries, GivesNothingForAMissingOrEmptyDirectory)
{
    GameTreeBuilder tree;
    // A missing folder and an empty one look alike to the caller; neither is reported as an error.
    EXPECT_TRUE(listEntries(tree.path(QStringLiteral("nothere")), QStringLiteral("*"), posix).isEmpty());
    // An empty path must not list the current directory.
    EXPECT_TRUE(listEntries(QString(), QStringLiteral("*"), posix).isEmpty());
    tree.addDirectory(QStringLiteral("empty"));
    EXPECT_TRUE(listEntries(tree.path(QStringLiteral("empty")), QStringLiteral("*"), posix).isEmpty());
}

TEST(ListEntries, ListsDotNamesAndFollowsGoodLinksButLeavesOutDanglingOnes)
{
    GameTreeBuilder tree;
    tree.addMap(QStringLiteral("q2dm1")).addFile(QStringLiteral("baseq2/maps/.hidden.bsp"));
    tree.addDirectory(QStringLiteral("elsewhere/pack.bsp"));
    const QString maps = tree.path(QStringLiteral("baseq2/maps"));
    // Starts with what holds on every platform; the linked folder is added only where links can be
    // made.
    QSet<QString> expected{"q2dm1.bsp", ".hidden.bsp"};
    if (test::kCanMakeLinks) {
        // A link to a folder is listed under the link's own name, not the name of its target.
        ASSERT_TRUE(
            QFile::link(tree.path(QStringLiteral("elsewhere/pack.bsp")), maps + QStringLiteral("/linked.bsp")));
        // The target is never created, so the link leads nowhere from the start.
        ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("gone.bsp")), maps + QStringLiteral("/dangling.bsp")));
        expected << QStringLiteral("linked.bsp");
    }
    EXPECT_EQ(asSet(listEntries(maps, QStringLiteral("*.bsp"), posix)), expected);
}

#ifndef Q_OS_WIN
TEST(ListEntries, LeavesOutNamesThatAreNotUtf8AndNotesEachOnce)
{
    GameTreeBuilder tree;
    // This name holds the same letter as the raw one below, but as valid UTF-8 (0xc3 0xa9), so it
    // must be listed.
    tree.addMap(QStringLiteral("q2dm1")).addMap(QString::fromUtf8("caf\u00e9"));
    const QString maps = tree.path(QStringLiteral("baseq2/maps"));
    // The first literal is in two pieces because the letters of "bad" would otherwise be read as
    // hex digits of the escape before them.
    for (const QByteArray &raw : {QByteArray("\xff\xfe" "bad.bsp"), QByteArray("caf\xe9.bsp")}) {
        // Made with fopen because a QString cannot carry these raw bytes through to the file
        // system.
        FILE *f = std::fopen((QFile::encodeName(maps) + '/' + raw).constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The list of unreadable names is shared by the whole process, so whatever earlier tests left
    // in it is taken out first.
    UnreadableNames::instance().takeUntold();
    // Two rounds of two listings pass over the unreadable names four times; the check below still
    // wants each reported once.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(asSet(listEntries(maps, QStringLiteral("*.bsp"), posix)),
                  (QSet<QString>{"q2dm1.bsp", QString::fromUtf8("caf\u00e9.bsp")}));
        EXPECT_EQ(asSet(listEntries(maps, QStringLiteral("CAF*"), posix)),
                  (QSet<QString>{QString::fromUtf8("caf\u00e9.bsp")}));
    }
    // Each name once, however often it was listed.
    EXPECT_EQ(asSet(UnreadableNames::instance().takeUntold()),
              (QSet<QString>{maps + QStringLiteral("/\\xFF\\xFEbad.bsp"), maps + QStringLiteral("/caf\\xE9.bsp")}));
    // Taking the names empties the list, so a user would not be told of them twice.
    EXPECT_TRUE(UnreadableNames::instance().takeUntold().isEmpty());
    // Such a name is never what a look-up ignoring case lands on.
    EXPECT_EQ(resolveForRead(maps + QStringLiteral("/CAF\u00c9.BSP"), posix), maps + QString::fromUtf8("/caf\u00e9.bsp"));
}
#endif

// The listing matches raw ASCII names without decoding them; its choice must
// be the one wildcardMatches makes on every decoded name, ASCII or not.
TEST(ListEntries, ChoosesTheNamesWildcardMatchesChoosesForEveryPattern)
{
    // Each pattern is run over the same names twice, once through the listing and once through
    // wildcardMatches, and the two sets have to agree.
    GameTreeBuilder tree;
    const QStringList names = {QStringLiteral("q2dm1.bsp"),   QStringLiteral("Q2DM2.BSP"),
                               QStringLiteral("grunt_i.pcx"), QStringLiteral("a_i.pcx_I.PCX"),
                               QStringLiteral("Gamex86.dll"), QStringLiteral("karte\u00e9.bsp"),
                               QStringLiteral("\u00c9T\u00c9_i.pcx"), QStringLiteral("notes.txt"),
                               QStringLiteral("bsp"),         QStringLiteral(".bsp")};
    for (const QString &name : names)
        tree.addFile(QStringLiteral("dir/") + name);
    const QString dir = tree.path(QStringLiteral("dir"));
    // Upper and lower case é are there because such names cannot take a shortcut meant for ASCII.
    // The empty pattern and "*." match none of the names, so they check that nothing slips in.
    const char *const wildcards[] = {"*",       "*.*",  "*.bsp", "*.BSP", "*_i.pcx", "game*", "q2dm?.bsp",
                                     "*\xc3\xa9*", "\xc3\x89*", "*i*p*",  "",        "*.",   "**.bsp"};
    for (const char *wildcard : wildcards) {
        const QString pattern = QString::fromUtf8(wildcard);
        QSet<QString> expected;
        // The listing treats "*.*" as "*", but wildcardMatches takes it literally and would ask
        // for a dot. The expected set makes that swap itself.
        for (const QString &name : names)
            if (wildcardMatches(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern, name))
                expected.insert(name);
        EXPECT_EQ(asSet(listEntries(dir, pattern, posix)), expected) << wildcard;
    }
}

// Names may be cut as they are listed; those of one listing share one text,
// yet each stays a text of its own.
TEST(ListEntries, CutsEachNameWhereTheCutSaysAndKeepsThemApart)
{
    GameTreeBuilder tree;
    const QStringList names = {QStringLiteral("grunt_i.pcx"), QStringLiteral("a_i.pcx_I.PCX"),
                               QStringLiteral("\u00c9T\u00c9_i.pcx"), QStringLiteral("LOTUS_I.PCX"),
                               QStringLiteral("plain.pcx")};
    for (const QString &name : names)
        tree.addFile(QStringLiteral("skins/") + name);
    const QString dir = tree.path(QStringLiteral("skins"));
    // The cut gives the number of characters to keep. Without an underscore indexOf gives -1,
    // which leaves the name whole, as with "plain.pcx".
    const NameCut firstUnderscore = [](QStringView name) { return name.indexOf(u'_'); };

    QStringList cut = listEntries(dir, QStringLiteral("*.pcx"), posix, firstUnderscore);
    EXPECT_EQ(asSet(cut), (QSet<QString>{"grunt", "a", QStringLiteral("\u00c9T\u00c9"), "LOTUS", "plain.pcx"}));
    // A QString's data must end with a null character. A cut name that merely pointed into a
    // longer shared text would have "_" there instead.
    for (const QString &name : cut)
        EXPECT_EQ(name.constData()[name.size()], QChar(u'\0')) << name.toStdString();
    // Changing one leaves the others and a second listing as they were.
    QStringList again = listEntries(dir, QStringLiteral("*.pcx"), posix, firstUnderscore);
    // Appending writes just past the end of each name, which is where a neighbour's text would be
    // damaged if the storage were not detached first.
    for (QString &name : cut)
        name.append(QStringLiteral("!"));
    // This listing was made before the change, so it would show if both drew on the same text.
    EXPECT_EQ(asSet(again), (QSet<QString>{"grunt", "a", QStringLiteral("\u00c9T\u00c9"), "LOTUS", "plain.pcx"}));
    EXPECT_TRUE(std::all_of(cut.cbegin(), cut.cend(), [](const QString &n) { return n.endsWith(u'!'); }));

    // Without a cut the same folder gives whole names again, and plain.pcx drops out because of
    // the pattern.
    EXPECT_EQ(asSet(listEntries(dir, QStringLiteral("*_i.pcx"), posix)),
              (QSet<QString>{"grunt_i.pcx", "a_i.pcx_I.PCX", QStringLiteral("\u00c9T\u00c9_i.pcx"),
                             "LOTUS_I.PCX"}));
}

struct WildcardRow
{
    const char *wildcard;
    const char *name;
    bool matches;
};

class Wildcards : public ::testing::TestWithParam<WildcardRow>
{
};

// The texts are decoded as UTF-8 because one row matches "é" against "É", so case is ignored
// beyond ASCII as well.
TEST_P(Wildcards, MatchLikeWindowsWildcardsIgnoringCase)
{
    EXPECT_EQ(wildcardMatches(QString::fromUtf8(GetParam().wildcard), QString::fromUtf8(GetParam().name)),
              GetParam().matches);
}

// "*_i.pcx" against "a_i_i.PCX" needs a second try: stopping at the first "_i" leaves "_i.PCX"
// where ".pcx" is wanted, so the star has to grow to "a_i". "?" stands for exactly one character,
// which rules out q2dm10. Brackets are ordinary characters, not a set to choose from.
INSTANTIATE_TEST_SUITE_P(
    Rows, Wildcards,
    ::testing::Values(WildcardRow{"*.bsp", "q2dm1.bsp", true}, WildcardRow{"*.bsp", "Q2DM1.BSP", true},
                      WildcardRow{"*.bsp", "q2dm1.bsp.bak", false}, WildcardRow{"*.bsp", ".bsp", true},
                      WildcardRow{"*.bsp", "bsp", false}, WildcardRow{"*_i.pcx", "grunt_i.pcx", true},
                      WildcardRow{"*_i.pcx", "grunt.pcx", false}, WildcardRow{"*_i.pcx", "a_i_i.PCX", true},
                      WildcardRow{"game*", "gamex86.dll", true}, WildcardRow{"game*", "Game.so", true},
                      WildcardRow{"game*", "mygame.so", false}, WildcardRow{"*", "", true},
                      WildcardRow{"*", "anything", true}, WildcardRow{"", "", true},
                      WildcardRow{"", "a", false}, WildcardRow{"q2dm?.bsp", "q2dm8.bsp", true},
                      WildcardRow{"q2dm?.bsp", "q2dm10.bsp", false}, WildcardRow{"[a].bsp", "[A].bsp", true},
                      WildcardRow{"[a].bsp", "a.bsp", false}, WildcardRow{"*a*b*c", "xxaxxbxxcxxc", true},
                      WildcardRow{"*a*b*c", "xxaxxcxxb", false}, WildcardRow{"é*", "É.bsp", true}));

TEST(FileExists, IsTrueOnlyForAnExistingEntryThatIsNotADirectory)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/bots.cfg"), "x").addFile(QStringLiteral("tarvex/empty.cfg"));
    EXPECT_TRUE(FileExists(tree.path(QStringLiteral("tarvex/bots.cfg"))));
    // An empty file still counts as existing.
    EXPECT_TRUE(FileExists(tree.path(QStringLiteral("tarvex/empty.cfg"))));
    EXPECT_FALSE(FileExists(tree.path(QStringLiteral("tarvex"))));
    EXPECT_FALSE(FileExists(tree.path(QStringLiteral("tarvex/missing.cfg"))));
    EXPECT_FALSE(FileExists(tree.path(QStringLiteral("missing/bots.cfg"))));
    // An empty path is simply no file.
    EXPECT_FALSE(FileExists(QString()));
}

// Every kind of entry at tarvex/routes/q2dm1.rtz, asked with that spelling.
class EntryExistence : public ::testing::TestWithParam<EntryCase>
{
protected:
    // The spelling asked for is the same in every case; only what is on disk changes.
    QString asked() const { return m_tree.path(QStringLiteral("tarvex/routes/q2dm1.rtz")); }
    void SetUp() override
    {
        m_made = test::makeEntry(m_tree, QStringLiteral("tarvex/routes/q2dm1.rtz"), GetParam());
    }

    GameTreeBuilder m_tree;
    // Its path is the spelling on disk, which may differ from asked().
    test::MadeEntry m_made;
};

TEST_P(EntryExistence, FileExistsFollowsLinksAndTakesTheNameAsSpelled)
{
    // There is no look-up here, so the asked spelling works only for an entry that answers to it,
    // while the path on disk works for any file.
    EXPECT_EQ(FileExists(asked()), GetParam().isFile() && GetParam().answersAsAsked());
    EXPECT_EQ(FileExists(m_made.path), GetParam().isFile());
}

// The look-ups of this platform's flavour, on this platform's file system.
const PlatformFlavour &host = PlatformFlavour::host();

TEST_P(EntryExistence, AReadFindsAFileOfAnyCaseAndNoDanglingLink)
{
    // Looking up first and testing the result is what makes a file of another case readable.
    const QString found = resolveForRead(asked(), host);
    EXPECT_EQ(FileExists(found), GetParam().isFile());
    // What is found is the entry itself, or, for nothing to read, the name as asked.
    EXPECT_TRUE(
        test::sameEntryPath(found, GetParam().kind == test::EntryKind::DanglingLink ? asked() : m_made.path))
        << found.toStdString();
}

TEST_P(EntryExistence, AWriteGoesToTheEntryOfAnyCaseEvenADanglingLink)
{
    // Falling back to the asked spelling, as a read does, could put a second entry beside a link
    // of another case.
    EXPECT_TRUE(test::sameEntryPath(resolveForWrite(asked(), host), m_made.path))
        << resolveForWrite(asked(), host).toStdString();
}

TEST_P(EntryExistence, AListingHoldsFilesAndDirectoriesButNoDanglingLink)
{
    const QStringList listed =
        listEntries(m_tree.path(QStringLiteral("tarvex/routes")), QStringLiteral("*.rtz"), host);
    // The name is compared as it is on disk: a listing does not return the spelling of the
    // request.
    EXPECT_EQ(listed.contains(QFileInfo(m_made.path).fileName()),
              GetParam().kind != test::EntryKind::DanglingLink);
    // The size shows that the entry is listed once and that nothing else is in the folder.
    EXPECT_EQ(listed.size(), GetParam().kind != test::EntryKind::DanglingLink ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, EntryExistence, ::testing::ValuesIn(test::entryCases()),
                         test::entryCaseName);

TEST(ResolveForRead, PassesOverADanglingLinkForAFileOfAnotherCase)
{
    if (!test::kCanMakeLinks)
        GTEST_SKIP() << "no links are made here";
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/routes/Q2DM1.RTZ"), "route");
    const QString dangling = tree.path(QStringLiteral("tarvex/routes/q2dm1.rtz"));
    ASSERT_TRUE(QFile::link(tree.path(QStringLiteral("gone")), dangling));
    // The exact spelling wins only if there is something to read behind it; here the file of
    // another case is the better answer.
    EXPECT_EQ(resolveForRead(dangling, posix), tree.path(QStringLiteral("tarvex/routes/Q2DM1.RTZ")));
    // A write still goes through the link it was asked for.
    EXPECT_EQ(resolveForWrite(dangling, posix), dangling);
}

TEST(WriteFileAtomically, ReplacesTheWholeContent)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("kzm.ini"), "a much longer old content\r\n");
    QString error;
    // The new text is shorter than the old one, so a write that did not replace the whole file
    // would leave a tail.
    ASSERT_TRUE(writeFileAtomically(tree.path(QStringLiteral("kzm.ini")), "new\r\n", &error))
        << error.toStdString();
    EXPECT_EQ(readAll(tree.path(QStringLiteral("kzm.ini"))), QByteArray("new\r\n"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(tree.gameDirectory()).entryList(QDir::Files | QDir::Hidden), QStringList{"kzm.ini"});
}

TEST(WriteFileAtomically, CreatesAnEmptyFile)
{
    GameTreeBuilder tree;
    // Empty content is still a request for a file, not for none.
    ASSERT_TRUE(writeFileAtomically(tree.path(QStringLiteral("kzm.bat")), QByteArray()));
    EXPECT_TRUE(FileExists(tree.path(QStringLiteral("kzm.bat"))));
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("kzm.bat"))).size(), 0);
}

TEST(WriteFileAtomically, FailsWithAReasonWhenTheParentIsMissing)
{
    GameTreeBuilder tree;
    const QString path = tree.path(QStringLiteral("tarvex/kzm.bat"));
    QString error;
    EXPECT_FALSE(writeFileAtomically(path, "x", &error));
    EXPECT_FALSE(error.isEmpty());
    // The writer does not create missing folders; a caller that needs one has to make it first.
    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("tarvex"))));
    EXPECT_FALSE(writeFileAtomically(path, "x")); // without an error string too
}

TEST(WriteFileAtomically, FailsOntoADirectoryAndLeavesItAlone)
{
    GameTreeBuilder tree;
    // The folder has a file in it, so its survival can be checked after the failed write.
    tree.addFile(QStringLiteral("tarvex/kzm.cfg/inner.txt"), "keep");
    QString error;
    EXPECT_FALSE(writeFileAtomically(tree.path(QStringLiteral("tarvex/kzm.cfg")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(tree.path(QStringLiteral("tarvex/kzm.cfg/inner.txt"))), QByteArray("keep"));
}

// What a replacement that keeps a backup leaves, case by case: the file and
// its backup before, the bytes written, and both after.
struct BackupRow
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique among the rows.
    const char *name;
    std::optional<QByteArray> fileBefore; // nothing: no file yet
    // Nothing means no backup yet, which is not the same as an empty one.
    std::optional<QByteArray> backupBefore;
    QByteArray written;
    std::optional<QByteArray> backupAfter; // nothing: no backup
};

class ReplaceKeepingBackup : public ::testing::TestWithParam<BackupRow>
{
};

// When the bytes differ the old content goes to the .bak file and the new takes its place; when
// they are the same, neither file is touched.
TEST_P(ReplaceKeepingBackup, KeepsTheOldContentOnlyWhenTheBytesChange)
{
    const BackupRow &row = GetParam();
    GameTreeBuilder tree;
    // Needed for the row without a file, since the write does not create the folder.
    tree.addDirectory(QStringLiteral("tarvex"));
    const QString path = tree.path(QStringLiteral("tarvex/bots.cfg"));
    const QString backup = path + QStringLiteral(".bak");
    if (row.fileBefore)
        tree.addFile(QStringLiteral("tarvex/bots.cfg"), *row.fileBefore);
    if (row.backupBefore)
        tree.addFile(QStringLiteral("tarvex/bots.cfg.bak"), *row.backupBefore);
#ifdef Q_OS_UNIX
    // A replacement is a new file: the same bytes must leave the old one.
    const auto inodeOf = [](const QString &file) {
        struct stat info;
        // A missing file gives 0, so for a file that did not exist before, the comparison below
        // passes once the file is there.
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    // Has to be read before the replacement, while the path still leads to the old file.
    const ino_t inodeBefore = inodeOf(path);
#endif

    QString error;
    ASSERT_TRUE(replaceFileKeepingBackup(path, row.written, posix, &error)) << error.toStdString();

    EXPECT_EQ(readAll(path), row.written);
    if (row.backupAfter) {
        EXPECT_EQ(readAll(backup), *row.backupAfter);
    } else {
        EXPECT_FALSE(QFileInfo::exists(backup));
    }
    // Nothing else beside them: no temporary file, no second generation.
    QStringList expected{QStringLiteral("bots.cfg")};
    if (row.backupAfter)
        expected << QStringLiteral("bots.cfg.bak");
    // Hidden entries are included because temporary files often start with a dot.
    EXPECT_EQ(QDir(tree.path(QStringLiteral("tarvex"))).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
#ifdef Q_OS_UNIX
    // An optional without a value never equals a byte array, so the row without a file takes the
    // other branch.
    if (row.fileBefore == row.written) {
        EXPECT_EQ(inodeOf(path), inodeBefore) << "the same bytes were written again";
    } else {
        EXPECT_NE(inodeOf(path), inodeBefore);
    }
#endif
}

// In OneGenerationOnly the file held "second" and the backup "first"; after writing "third" the
// backup is "second" and "first" is gone. An empty old file still gets a backup, an empty one.
// BytesNotText passes its length because the text would otherwise end at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceKeepingBackup,
    ::testing::Values(
        BackupRow{"NoFileYet", std::nullopt, std::nullopt, "[bots]\r\n", std::nullopt},
        BackupRow{"HandEditedFile", QByteArray("// mine\r\n[bots]\r\n\"A\"  \"male/grunt\"\r\n"), std::nullopt,
                  "[bots]\r\n\"A\" \"male/grunt\"\r\n",
                  QByteArray("// mine\r\n[bots]\r\n\"A\"  \"male/grunt\"\r\n")},
        BackupRow{"SameBytes", QByteArray("[bots]\r\n"), std::nullopt, "[bots]\r\n", std::nullopt},
        BackupRow{"SameBytesLeaveAnOlderBackup", QByteArray("[bots]\r\n"), QByteArray("older"), "[bots]\r\n",
                  QByteArray("older")},
        BackupRow{"OneGenerationOnly", QByteArray("second"), QByteArray("first"), "third", QByteArray("second")},
        BackupRow{"AnEmptyOldFileIsKeptEmpty", QByteArray(), std::nullopt, "[bots]\r\n", QByteArray()},
        BackupRow{"BytesNotText", QByteArray("\xe9\x00\xff\r", 4), std::nullopt, "x", QByteArray("\xe9\x00\xff\r", 4)}),
    [](const ::testing::TestParamInfo<BackupRow> &info) { return std::string(info.param.name); });

TEST(ReplaceKeepingBackup, ReplacesABackupOfAnotherCase)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/MAPS.TXT"), "q2dm1\r\n").addFile(QStringLiteral("tarvex/maps.txt.BAK"), "old");
    // The backup's plain name would be MAPS.TXT.bak. The look-up ignoring case finds maps.txt.BAK
    // instead, and that one is reused.
    const QString path = tree.path(QStringLiteral("tarvex/MAPS.TXT"));
    ASSERT_TRUE(replaceFileKeepingBackup(path, "q2dm2\r\n", posix));
    EXPECT_EQ(readAll(tree.path(QStringLiteral("tarvex/maps.txt.BAK"))), QByteArray("q2dm1\r\n"));
    EXPECT_EQ(QDir(tree.path(QStringLiteral("tarvex"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("MAPS.TXT"), QStringLiteral("maps.txt.BAK")}));
}

TEST(ReplaceKeepingBackup, ABackupThatCannotBeWrittenLeavesTheFileAsItWasAndSaysWhy)
{
    GameTreeBuilder tree;
    // A folder with a file in it stands where the backup should go, so the backup can be neither
    // written nor moved there.
    tree.addFile(QStringLiteral("tarvex/bots.cfg"), "hand made").addFile(QStringLiteral("tarvex/bots.cfg.bak/x"), "in the way");
    const QString path = tree.path(QStringLiteral("tarvex/bots.cfg"));
    QString error;
    EXPECT_FALSE(replaceFileKeepingBackup(path, "written", posix, &error));
    // The backup has to succeed before the file is touched; in the other order this failure would
    // lose the hand-made text.
    EXPECT_EQ(readAll(path), QByteArray("hand made"));
    // The message names the backup, not the file, so the user learns what stands in the way.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path + QStringLiteral(".bak")))) << error.toStdString();
    EXPECT_EQ(readAll(tree.path(QStringLiteral("tarvex/bots.cfg.bak/x"))), QByteArray("in the way"));
    // Lists hidden entries too, which would show a temporary file left over from the failed
    // attempt.
    EXPECT_EQ(QDir(tree.path(QStringLiteral("tarvex"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                                                 QDir::Name),
              (QStringList{QStringLiteral("bots.cfg"), QStringLiteral("bots.cfg.bak")}));
}

TEST(ReplaceKeepingBackup, AFolderInPlaceOfTheFileFailsAsAPlainWriteDoes)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/MAPS.TXT/inner"), "keep");
    QString error;
    EXPECT_FALSE(replaceFileKeepingBackup(tree.path(QStringLiteral("tarvex/MAPS.TXT")), "x", posix, &error));
    EXPECT_FALSE(error.isEmpty());
    // The attempt must not leave a backup of something that is no file.
    EXPECT_FALSE(QFileInfo::exists(tree.path(QStringLiteral("tarvex/MAPS.TXT.bak"))));
}

#ifdef Q_OS_UNIX
// The mask keeps the permission bits along with set-user-ID, set-group-ID and sticky, and drops
// the file type. A missing file gives a value that no masked mode can equal.
mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

class KeptMode : public ::testing::TestWithParam<mode_t>
{
};

// A file this user may write is replaced and keeps its bits; one it may not
// (read-only, and this user is not root) is refused and left as it was.
TEST_P(KeptMode, AReplacedFileKeepsItsPermissionBits)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/MAPS.TXT"), "q2dm1\r\n");
    const QString path = tree.path(QStringLiteral("tarvex/MAPS.TXT"));
    // Set after the file is made, so the process's umask has no say in it.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), GetParam()), 0);
    // Asks the system instead of reading the bits, because root may write a file even at mode
    // 0444.
    const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    QString error;
    // Putting a new file over an old one needs rights on the folder only, so the system would let
    // a read-only file be replaced. The refusal has to come from the writer itself.
    EXPECT_EQ(writeFileAtomically(path, "q2dm2\r\n", &error), writable) << error.toStdString();
    EXPECT_EQ(readAll(path), writable ? QByteArray("q2dm2\r\n") : QByteArray("q2dm1\r\n"));
    // Checked in both outcomes: a refused write must not have changed the mode either.
    EXPECT_EQ(modeOf(path), GetParam()) << std::oct << modeOf(path);
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode,
                         ::testing::Values(0644, 0444, 0400, 0600, 0640, 0664, 0755, 0700, 0604),
                         [](const ::testing::TestParamInfo<mode_t> &info) {
                             char name[16];
                             // Four octal digits give names such as Mode0644, which need 9 of the
                             // 16 bytes with the final null.
                             std::snprintf(name, sizeof name, "Mode%04o", unsigned(info.param));
                             return std::string(name);
                         });

TEST(WriteFileAtomically, ANewFileTakesTheUsualModeAndALinkedFileKeepsItsLinkAndMode)
{
    GameTreeBuilder tree;
    const QString fresh = tree.path(QStringLiteral("kzm.cfg"));
    // The umask can only be read by setting it, so it is set to a passing value and put straight
    // back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(writeFileAtomically(fresh, "echo\r\n"));
    // With a umask of 022 this is 0644. Temporary files are commonly made for their owner alone
    // (0600), and that must not carry over to the finished file.
    EXPECT_EQ(modeOf(fresh), 0666 & ~mask);

    tree.addFile(QStringLiteral("shared/maps.txt"), "old");
    const QString target = tree.path(QStringLiteral("shared/maps.txt"));
    // Without the owner's write bit only for root, who writes it all the same.
    const mode_t mode = ::geteuid() == 0 ? 0440 : 0640;
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
    const QString link = tree.path(QStringLiteral("MAPS.TXT"));
    ASSERT_TRUE(QFile::link(target, link));
    // Renaming a new file onto the link would replace the link itself and leave the shared file
    // old, so the write has to follow it to the target.
    ASSERT_TRUE(writeFileAtomically(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("new"));
    EXPECT_EQ(modeOf(target), mode);
}

TEST(WriteFileAtomically, AReplacedFileKeepsItsOwnerWhereThisUserMaySetIt)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("kzm.ini"), "[Save]\r\n");
    const QByteArray path = QFile::encodeName(tree.path(QStringLiteral("kzm.ini")));
    // Root may give the file to anyone; another user keeps files of its own.
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    // For root the ids differ from its own, so a file that simply took those of the writing
    // process would show. Any other user sets the ids it already has, which is allowed.
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(::chown(path.constData(), owner, group), 0);
    ASSERT_TRUE(writeFileAtomically(QFile::decodeName(path), "[Save]\r\nmap=q2dm1\r\n"));
    struct stat info;
    ASSERT_EQ(::stat(path.constData(), &info), 0);
    // A replacement is a new file and would belong to whoever writes it, unless the owner is
    // carried over.
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
}

TEST(ReplaceKeepingBackup, TheBackupTakesTheModeAndOwnerOfTheFileItKeeps)
{
    GameTreeBuilder tree;
    tree.addFile(QStringLiteral("tarvex/bots.cfg"), "mine").addFile(QStringLiteral("tarvex/bots.cfg.bak"), "older");
    const QString path = tree.path(QStringLiteral("tarvex/bots.cfg"));
    const QString backup = path + QStringLiteral(".bak");
    // Without the owner's write bit only for root, who writes it all the same.
    const mode_t mode = ::geteuid() == 0 ? 0440 : 0640;
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
    // The old backup is made more open than the file, so one that merely kept its former mode
    // would be noticed. A copy must not be readable by more users than the text it holds.
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0666), 0);

    ASSERT_TRUE(replaceFileKeepingBackup(path, "written", posix));

    EXPECT_EQ(readAll(backup), QByteArray("mine"));
    EXPECT_EQ(modeOf(backup), mode) << std::oct << modeOf(backup);
    // The replaced file keeps the mode as well; passing it on to the backup does not take it away
    // here.
    EXPECT_EQ(modeOf(path), mode) << std::oct << modeOf(path);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &info), 0);
    // The backup's owner is compared with the file's former one; as with the mode, what the older
    // backup had does not count.
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
}
#endif

} // namespace
