/*
 * Tests the installing of dropped map files in two stages: a plan turns the paths into steps,
 * refusals and entries left in their archives, and a run of that plan writes the files under the
 * game's baseq2. Drop gives a test its own game tree with a downloads folder beside it. A test
 * makes files in downloads, plans them, checks the plan, may change a step, then runs it and reads
 * the game folder back. The refusals are a table run through RefusedDrop, one dropped path a row.
 * Plans and runs are given the host's flavour, so expected paths follow its separators.
 */
#include "maps/MapInstall.h"

#include "platform/PlatformFlavour.h"
#include "support/BspMapBuilder.h"
#include "support/GameTreeBuilder.h"
#include "support/MapFileBuilder.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace kzm;
using kzm::test::BspMapBuilder;
using kzm::test::GameTreeBuilder;

namespace {

// The flavour of the machine the tests run on, since the files are written to its real file system
// and that decides whether two cases of a name are one file.
const PlatformFlavour &flavour()
{
    return PlatformFlavour::host();
}

// One room with a start inside its bounds, enough to be accepted as a map. The message differs
// between the maps of a test, so the bytes read back tell which of two files of the same name was
// kept.
QByteArray mapBytes(const QByteArray &message)
{
    BspMapBuilder map(message);
    map.addRoom(0, 0, 256, 256, 0, 128);
    map.addStart("info_player_deathmatch", 64, 64, 24);
    return map.bytes();
}

// A file that cannot be opened gives empty bytes, so a missing target fails the comparison with a
// map's bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Targets are shown with the host's separators: baseq2/maps/dm9.bsp is expected with backslashes
// on Windows. Expected texts go through here.
QString native(const QString &relative)
{
    return QDir::toNativeSeparators(relative);
}

// The game, and a downloads folder beside it where the dropped files lie.
struct Drop
{
    // Must stay declared before downloads: members are initialised in the order of declaration,
    // and the initialiser of downloads calls game.
    GameTreeBuilder game;
    QString downloads = game.siblingDirectory(QStringLiteral("downloads"));

    // Returns the full path of the file written. WriteOnly truncates, so a second call with the
    // same name replaces the content, which the test of a file changed after the plan relies on.
    // The QFile closes on return, so the bytes are out of its buffer before the caller plans the
    // file.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = downloads + QLatin1Char('/') + name;
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QString zip(const QString &name, const QList<test::ZipFileEntry> &entries)
    {
        const QString path = downloads + QLatin1Char('/') + name;
        EXPECT_TRUE(test::WriteZip(path, entries));
        return path;
    }
    // The order of the files matters: of two with one target, the first keeps it.
    mapinstall::Plan plan(const QStringList &files) const
    {
        return mapinstall::plan(files, QDir::toNativeSeparators(game.gameDirectory()), flavour());
    }
};

// One dropped path and the reason it must be refused for. The file is made when the test runs, in
// that test's own Drop, not while the table is built.
struct RefusalCase
{
    const char *name;
    // An empty path means that the host cannot make such a file, and the test then skips the row.
    std::function<QString(Drop &)> make; // the dropped file
    const char *reason;                  // a part of the reason told
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RefusedDrop : public ::testing::TestWithParam<RefusalCase>
{
};

} // namespace

// Drops one of each accepted kind together. A loose map goes into baseq2/maps and a package goes
// whole into baseq2, while a zip is opened and its maps and packages become steps of their own.
TEST(MapInstall, PlansEachKindOfFileWhereTheGameReadsIt)
{
    Drop drop;
    const QString bsp = drop.file(QStringLiteral("dm9.bsp"), mapBytes("Nine"));
    // The extension is in capitals here and in lower case in the target, while the rest of the
    // name keeps its case: Extra.PAK becomes Extra.pak.
    const QString pak =
        drop.file(QStringLiteral("Extra.PAK"), test::PakBytes({{"maps/pakmap.bsp", mapBytes("P")}}));
    // Made empty for the sake of its path; WritePk3 then writes the real archive there.
    const QString pk3 = drop.file(QStringLiteral("more.pk3"), QByteArray());
    ASSERT_TRUE(test::WritePk3(pk3, {{"maps/pk3map.bsp", mapBytes("K")}}, test::ZipCompression::Deflated));
    // The five entries meet three fates: two become steps, two are told as left in the archive,
    // and the folder entry "maps/" is in neither list. The map inside pak7.pak is not listed,
    // since a package is taken as one file.
    const QString zip = drop.zip(QStringLiteral("pack.zip"),
                                 {{"readme.txt", "hello"},
                                  {"maps/", {}},
                                  {"maps/zipmap.bsp", mapBytes("Z")},
                                  {"baseq2/pak7.pak", test::PakBytes({{"maps/inner.bsp", mapBytes("I")}})},
                                  {"textures/wall.wal", "x"}});

    // The steps follow the order of these paths and, within the zip, the order of its entries.
    const mapinstall::Plan plan = drop.plan({bsp, pak, pk3, zip});
    EXPECT_TRUE(plan.refused.isEmpty()) << qPrintable(plan.refused.join(u'\n'));
    QStringList shown;
    for (const mapinstall::Step &step : plan.steps)
        shown << step.shownSource + QStringLiteral(" > ") + step.shownTarget;
    EXPECT_EQ(
        shown,
        (QStringList{
            QStringLiteral("dm9.bsp > ") + native(QStringLiteral("baseq2/maps/dm9.bsp")),
            // The package's extension as the game lists it.
            QStringLiteral("Extra.PAK > ") + native(QStringLiteral("baseq2/Extra.pak")),
            QStringLiteral("more.pk3 > ") + native(QStringLiteral("baseq2/more.pk3")),
            QStringLiteral("pack.zip: maps/zipmap.bsp > ") + native(QStringLiteral("baseq2/maps/zipmap.bsp")),
            QStringLiteral("pack.zip: baseq2/pak7.pak > ") + native(QStringLiteral("baseq2/pak7.pak"))}));
    EXPECT_EQ(plan.leftInArchives, (QStringList{QStringLiteral("pack.zip: readme.txt"),
                                                QStringLiteral("pack.zip: textures/wall.wal")}));
    // Nothing is written by the plan.
    EXPECT_FALSE(QFileInfo::exists(drop.game.path(QStringLiteral("baseq2/maps/dm9.bsp"))));

    const mapinstall::Result result = mapinstall::run(plan, flavour());
    EXPECT_TRUE(result.failed.isEmpty()) << qPrintable(result.failed.join(u'\n'));
    // The maps written as files of their own are named. Those inside packages, such as pakmap, are
    // not; their packages are counted below: Extra.pak, more.pk3 and pak7.pak make 3.
    EXPECT_EQ(result.mapNames, (QStringList{QStringLiteral("dm9"), QStringLiteral("zipmap")}));
    EXPECT_EQ(readAll(drop.game.path(QStringLiteral("baseq2/maps/zipmap.bsp"))), mapBytes("Z"));
    EXPECT_EQ(readAll(drop.game.path(QStringLiteral("baseq2/Extra.pak"))), readAll(pak));
    EXPECT_EQ(result.packages.size(), 3);
}

// One target exists in another case, the other in the same case. Only the first step is told to
// replace, so a single run shows both outcomes: a backup and a new file for dm9, an untouched file
// and a skipped entry for dm10.
TEST(MapInstall, AFileThereInAnyCaseIsReplacedKeepingABackupOrSkipped)
{
    Drop drop;
    drop.game.addFile(QStringLiteral("baseq2/maps/DM9.bsp"), mapBytes("old nine"));
    drop.game.addFile(QStringLiteral("baseq2/maps/dm10.bsp"), mapBytes("old ten"));
    const QString nine = drop.file(QStringLiteral("dm9.bsp"), mapBytes("new nine"));
    const QString ten = drop.file(QStringLiteral("dm10.bsp"), mapBytes("new ten"));

    mapinstall::Plan plan = drop.plan({nine, ten});
    ASSERT_EQ(plan.steps.size(), 2u);
    // Both steps must know of the file in their way, even where DM9.bsp and dm9.bsp are two names
    // to the file system.
    for (mapinstall::Step &step : plan.steps)
        EXPECT_FALSE(step.existing.isEmpty()) << qPrintable(step.shownTarget);
    // The caller decides this between plan and run. A step left as planned, like the one for dm10,
    // is skipped when its target exists, and does not count as failed.
    plan.steps[0].replace = true;
    const mapinstall::Result result = mapinstall::run(plan, flavour());

    // The new file has the name the game opens; the old one is its backup.
    EXPECT_EQ(readAll(drop.game.path(QStringLiteral("baseq2/maps/dm9.bsp"))), mapBytes("new nine"));
    // The backup adds ".bak" to the old file's own spelling, not to the new one.
    EXPECT_EQ(readAll(drop.game.path(QStringLiteral("baseq2/maps/DM9.bsp.bak"))), mapBytes("old nine"));
    // Where case is ignored, asking for DM9.bsp would find the new dm9.bsp, so the old name can be
    // shown to be gone only on the other hosts.
    if (!flavour().isWindows()) {
        EXPECT_FALSE(QFileInfo::exists(drop.game.path(QStringLiteral("baseq2/maps/DM9.bsp"))));
    }
    EXPECT_EQ(readAll(drop.game.path(QStringLiteral("baseq2/maps/dm10.bsp"))), mapBytes("old ten"));
    EXPECT_FALSE(QFileInfo::exists(drop.game.path(QStringLiteral("baseq2/maps/dm10.bsp.bak"))));
    EXPECT_EQ(result.skipped, QStringList{native(QStringLiteral("baseq2/maps/dm10.bsp"))});
}

// The zipped map differs from the loose one in case alone and still counts as the same target, on
// any host. The loose file comes first in the list and keeps its step; the other is told among the
// refused.
TEST(MapInstall, TwoFilesForOneTargetKeepTheFirst)
{
    Drop drop;
    const QString loose = drop.file(QStringLiteral("same.bsp"), mapBytes("loose"));
    const QString zip = drop.zip(QStringLiteral("same.zip"), {{"maps/SAME.bsp", mapBytes("zipped")}});
    const mapinstall::Plan plan = drop.plan({loose, zip});
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].shownSource, QStringLiteral("same.bsp"));
    ASSERT_EQ(plan.refused.size(), 1);
    EXPECT_TRUE(plan.refused[0].contains(QStringLiteral("too"))) << qPrintable(plan.refused[0]);
}

// The plan is made while late.bsp is a real map, then the same path gets other bytes. A plan's
// earlier verdict is not enough for the run: it must report one failure and leave no file under
// the target's name.
TEST(MapInstall, AFileChangedAfterThePlanIsNotWritten)
{
    Drop drop;
    const QString bsp = drop.file(QStringLiteral("late.bsp"), mapBytes("Late"));
    const mapinstall::Plan plan = drop.plan({bsp});
    drop.file(QStringLiteral("late.bsp"), "no longer a map");
    const mapinstall::Result result = mapinstall::run(plan, flavour());
    EXPECT_EQ(result.failed.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(drop.game.path(QStringLiteral("baseq2/maps/late.bsp"))));
}

// A refusal starts with the name of the dropped file and holds the row's reason. No step may
// remain, so one bad entry refuses its whole archive, even beside a good map.
TEST_P(RefusedDrop, IsToldWithItsReasonAndNothingOfItIsPlanned)
{
    Drop drop;
    const QString path = GetParam().make(drop);
    if (path.isEmpty())
        GTEST_SKIP() << "this system cannot make such a file";
    const mapinstall::Plan plan = drop.plan({path});
    EXPECT_TRUE(plan.steps.empty());
    // Stops here on a wrong count, since the checks below index refused[0].
    ASSERT_EQ(plan.refused.size(), 1);
    EXPECT_TRUE(plan.refused[0].startsWith(QFileInfo(path).fileName() + QStringLiteral(": ")))
        << qPrintable(plan.refused[0]);
    EXPECT_TRUE(plan.refused[0].contains(QLatin1String(GetParam().reason))) << qPrintable(plan.refused[0]);
}

// The reasons are pieces of the text told to the user, so a new wording there must be matched
// here. They also show that the intended check caught the file, where a bare refusal could have
// come from another one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDrop,
    ::testing::Values(
        RefusalCase{"a text file named as a map",
                    [](Drop &d) { return d.file(QStringLiteral("fake.bsp"), "just text"); },
                    "not a Quake II map"},
        RefusalCase{"a map of another version",
                    [](Drop &d) {
                        // A good map with one byte changed. The version follows the four-byte
                        // ident, low byte first, so writing 37 at index 4 turns version 38 into
                        // 37.
                        QByteArray bytes = mapBytes("v");
                        bytes[4] = 37;
                        return d.file(QStringLiteral("old.bsp"), bytes);
                    },
                    "not a Quake II map"},
        RefusalCase{
            "a map named past the game's path limit",
            [](Drop &d) { return d.file(QString(55, u'm') + QStringLiteral(".bsp"), mapBytes("long")); },
            "longer than the 54"},
        RefusalCase{"a map name of two commands",
                    [](Drop &d) { return d.file(QStringLiteral("a+b.bsp"), mapBytes("plus")); }, "\"+\""},
        RefusalCase{"a map name naming a spawn point",
                    [](Drop &d) { return d.file(QStringLiteral("dm$1.bsp"), mapBytes("dollar")); }, "\"$\""},
        RefusalCase{"a text file named as a package",
                    [](Drop &d) { return d.file(QStringLiteral("fake.pak"), "PAC nothing"); },
                    "not a Quake II package"},
        RefusalCase{"a text file named as a zip",
                    [](Drop &d) { return d.file(QStringLiteral("fake.zip"), "nothing zipped"); },
                    "not a zip"},
        RefusalCase{"another kind of file",
                    [](Drop &d) { return d.file(QStringLiteral("notes.txt"), "text"); }, "only maps"},
        RefusalCase{"a folder",
                    [](Drop &d) {
                        // A directory with a map's name, so the extension alone must not be
                        // enough.
                        QDir(d.downloads).mkpath(QStringLiteral("folder.bsp"));
                        return d.downloads + QStringLiteral("/folder.bsp");
                    },
                    "not a file"},
        RefusalCase{"an entry leading out of the folder",
                    [](Drop &d) {
                        // The first entry is a good map and would be planned if entries were
                        // judged one by one.
                        return d.zip(QStringLiteral("up.zip"),
                                     {{"maps/ok.bsp", mapBytes("ok")}, {"../../evil.cfg", "exec"}});
                    },
                    "leads out of the folder"},
        RefusalCase{"an entry leading out through backslashes",
                    [](Drop &d) {
                        // Backslashes count as separators on any host; read as plain characters,
                        // they would leave no ".." part to notice.
                        return d.zip(QStringLiteral("back.zip"), {{"maps\\..\\..\\evil.bsp", mapBytes("e")}});
                    },
                    "leads out of the folder"},
        RefusalCase{"an absolute entry",
                    [](Drop &d) {
                        return d.zip(QStringLiteral("abs.zip"), {{"/etc/maps/x.bsp", mapBytes("x")}});
                    },
                    "absolute"},
        RefusalCase{"an entry on a drive",
                    [](Drop &d) {
                        // No slash follows the colon, so the path is relative to the drive's
                        // current folder on Windows and needs a check apart from the one for
                        // absolute paths.
                        return d.zip(QStringLiteral("drive.zip"), {{"C:maps/x.bsp", mapBytes("x")}});
                    },
                    "drive"},
        RefusalCase{"a link entry",
                    [](Drop &d) {
                        // The data of a link entry is the path it points to. The reason must be
                        // the link itself, not that this text is no map.
                        test::ZipFileEntry link{"maps/link.bsp", "/etc/passwd"};
                        link.link = true;
                        return d.zip(QStringLiteral("link.zip"), {link});
                    },
                    "is a link"},
        RefusalCase{"an encrypted map",
                    [](Drop &d) {
                        test::ZipFileEntry secret{"maps/secret.bsp", mapBytes("s")};
                        secret.encrypted = true;
                        const QString path = d.downloads + QStringLiteral("/secret.zip");
                        return test::WriteZip(path, {secret}) ? path : QString();
                    },
                    "encrypted"},
        RefusalCase{"an entry larger than any map",
                    [](Drop &d) {
                        QByteArray huge = mapBytes("h");
                        // The zeros alone fill MaxFileBytes, so the entry is over the limit by the
                        // size of the map before them. It starts as a valid map, which leaves the
                        // size as the reason.
                        huge.append(QByteArray(mapinstall::MaxFileBytes, '\0'));
                        return d.zip(QStringLiteral("huge.zip"), {{"maps/huge.bsp", huge}});
                    },
                    "larger than any map"},
        RefusalCase{"a zip entry named as a map that is none",
                    [](Drop &d) {
                        return d.zip(QStringLiteral("liar.zip"), {{"maps/liar.bsp", "text"}});
                    },
                    "not a Quake II map"},
        RefusalCase{"a zip of no maps",
                    [](Drop &d) {
                        // x.bsp lies at the top of the zip and not in maps/, so it does not count
                        // as a map; maps/liar.bsp above is refused for its content instead.
                        return d.zip(QStringLiteral("none.zip"), {{"readme.txt", "hi"}, {"x.bsp", "y"}});
                    },
                    "holds no maps"}));

TEST(MapInstall, MapNamesTheGameCannotLoad)
{
    struct Row
    {
        QString name;
        bool loads;
    };
    // With "maps/" and ".bsp" around it, a name of 54 makes a path of 63 characters, and one more
    // is refused. The rows have no branch for the host, so the colon, the quote and the final dot
    // are refused everywhere. "star*" is refused too, although whyTheGameCannotLoad bars a star
    // only at the front: this check is the stricter of the two.
    const Row rows[] = {
        {QStringLiteral("q2dm1"), true},
        {QStringLiteral("My Map"), true},
        {QString(54, u'x'), true},
        {QString(55, u'x'), false},
        {QStringLiteral("a+b"), false},
        {QStringLiteral("dm$1"), false},
        {QStringLiteral("*unit"), false},
        {QStringLiteral("intro.cin"), false},
        {QStringLiteral("star*"), false},
        {QStringLiteral("colon:"), false},
        {QStringLiteral("quote\""), false},
        {QStringLiteral("dot."), false},
        {QString(), false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(!mapinstall::mapNameRefusal(row.name, flavour()).has_value(), row.loads)
            << qPrintable(row.name);
}

// With case told apart, baseq2/MAPS and baseq2/maps are two folders. The map must go to the
// lower-case one, made if need be, and not to the one that happens to exist.
TEST(MapInstall, AMapGoesToTheFolderTheGameOpensNotOneOfAnotherCase)
{
    if (flavour().isWindows())
        GTEST_SKIP() << "the file system ignores case";
    Drop drop;
    drop.game.addFile(QStringLiteral("baseq2/MAPS/other.bsp"), mapBytes("other"));
    const mapinstall::Plan plan = drop.plan({drop.file(QStringLiteral("dm9.bsp"), mapBytes("Nine"))});
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].shownTarget, QStringLiteral("baseq2/maps/dm9.bsp"));
    EXPECT_TRUE(mapinstall::run(plan, flavour()).failed.isEmpty());
    EXPECT_EQ(readAll(drop.game.path(QStringLiteral("baseq2/maps/dm9.bsp"))), mapBytes("Nine"));
}
