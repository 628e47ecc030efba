/*
 * Checks the order in which copies of a map's levelshot are found in a game tree, and that a copy
 * can be read back. Each test builds a temporary tree of loose files and packages, turns it into a
 * list of directories with the mod first, and hands that list to a search. The copies found are
 * compared as short text relative to the game folder, or passed on to the reader to compare their
 * bytes.
 */
#include "maps/GameFileSource.h"

#include "maps/MapPackages.h"
#include "platform/PlatformFlavour.h"
#include "support/GameTreeBuilder.h"
#include "support/MapFileBuilder.h"
#include "support/QtPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::GameTreeBuilder;

namespace {

const PlatformFlavour &flavour()
{
    return PlatformFlavour::host();
}

QStringList levelshots(const QString &map)
{
    QStringList names;
    // This order is part of the expected result: the search exhausts every place for one name
    // before it tries the next.
    for (const char *extension : {"png", "jpg", "tga", "pcx"})
        names << QStringLiteral("levelshots/") + map + QLatin1Char('.') + QLatin1String(extension);
    return names;
}

// The directories the game searches with that mod directory chosen.
MapPlaces places(const GameTreeBuilder &game, const QString &mod)
{
    const QString root = QDir::toNativeSeparators(game.gameDirectory());
    MapPlaces places;
    // With no mod chosen the list holds baseq2 alone.
    if (!mod.isEmpty())
        places.directories << flavour().join({root, mod});
    places.directories << flavour().join({root, QStringLiteral("baseq2")});
    return places;
}

// Each copy found as "<file or package>[:<entry>]", relative to the game.
QStringList found(const GameTreeBuilder &game, const QString &mod, const QString &map)
{
    const QString root = QDir::toNativeSeparators(game.gameDirectory());
    const GameSearchPath search(places(game, mod), flavour(), {QStringLiteral("levelshots")});
    QStringList out;
    for (const GameFileSource &source : search.findAll(levelshots(map))) {
        // The extra one drops the separator after the root: with a root of "/tmp/g" (6
        // characters), "/tmp/g/baseq2/pak0.pak" cut from 7 leaves "baseq2/pak0.pak".
        QString place = QDir::fromNativeSeparators(source.path.mid(root.size() + 1));
        // A loose file has no entry name, so its path alone stands for it.
        if (!source.entry.isEmpty())
            place += QLatin1Char(':') + QString::fromLatin1(source.entry);
        out << place;
    }
    return out;
}

} // namespace

TEST(GameSearchPath, FindsLevelshotsWhereTheGameLooksFirst)
{
    GameTreeBuilder game;
    game.addFile(QStringLiteral("baseq2/levelshots/dm1.pcx"), "loose base");
    game.addFile(QStringLiteral("baseq2/pak0.pak"), test::PakBytes({{"levelshots/dm1.png", "pak0"}}));
    // The capitals show that a lower-case request matches the entry, and that the entry is
    // reported as the package spells it.
    game.addFile(QStringLiteral("baseq2/pak1.pak"), test::PakBytes({{"LEVELSHOTS/DM1.JPG", "pak1"}}));
    game.addFile(QStringLiteral("othermod/levelshots/dm1.tga"), "loose mod");
    ASSERT_TRUE(test::WritePk3(game.path(QStringLiteral("othermod/mod.pk3")), {{"levelshots/dm1.png", "pk3"}},
                               test::ZipCompression::Stored));

    // png, jpg, tga, pcx, each through the whole search path: the mod
    // directory before baseq2; in each, the packages (the later name first)
    // before the loose files.
    EXPECT_EQ(found(game, QStringLiteral("othermod"), QStringLiteral("dm1")),
              (QStringList{QStringLiteral("othermod/mod.pk3:levelshots/dm1.png"),
                           QStringLiteral("baseq2/pak0.pak:levelshots/dm1.png"),
                           QStringLiteral("baseq2/pak1.pak:LEVELSHOTS/DM1.JPG"),
                           QStringLiteral("othermod/levelshots/dm1.tga"),
                           QStringLiteral("baseq2/levelshots/dm1.pcx")}));
    // The bot mod's own folder is no other mod's.
    EXPECT_EQ(found(game, QStringLiteral("tarvex"), QStringLiteral("dm1")).first(),
              QStringLiteral("baseq2/pak0.pak:levelshots/dm1.png"));
    EXPECT_TRUE(found(game, QStringLiteral("tarvex"), QStringLiteral("dm2")).isEmpty());
}

TEST(GameSearchPath, ReadsAPackagedFileAsTheSameBytes)
{
    GameTreeBuilder game;
    game.addFile(QStringLiteral("baseq2/pak0.pak"), test::PakBytes({{"levelshots/a.png", "in the pak"}}));
    ASSERT_TRUE(test::WritePk3(game.path(QStringLiteral("baseq2/z.pk3")),
                               {{"levelshots/b.png", "in the pk3"}}, test::ZipCompression::Deflated));
    const GameSearchPath search(places(game, QString()), flavour(), {QStringLiteral("levelshots")});
    const auto a = search.findAll({QStringLiteral("levelshots/a.png")});
    const auto b = search.findAll({QStringLiteral("levelshots/b.png")});
    // Checked with ASSERT because the first element is indexed below.
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(readGameFile(a[0], 1024), QByteArray("in the pak"));
    EXPECT_EQ(readGameFile(b[0], 1024), QByteArray("in the pk3"));
    // No more than asked for is ever read.
    EXPECT_FALSE(readGameFile(a[0], 4));
    EXPECT_FALSE(readGameFile(b[0], 4));
}
