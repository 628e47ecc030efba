/*
 * Checks how a map gets its picture: a plan drawn from the map file, a levelshot shown in its
 * place, the cached file on disk and the tool tip that displays the result. Small map and image
 * files are written into a temporary game tree, and PictureWorld turns that tree into the places
 * to search. Most tests call the static make function and get the picture at once. The last two
 * use a MapPictures object, which first answers null and has the picture later, so they must wait.
 * The cache directory can hold pictures from earlier runs, so a test of it needs a map of its own.
 */
#include "maps/GameFileSource.h"
#include "maps/MapPackages.h"
#include "maps/MapPlan.h"
#include "maps/ui/MapPicturePainter.h"
#include "maps/ui/MapPictureTips.h"
#include "maps/ui/MapPictures.h"
#include "platform/PlatformFlavour.h"
#include "support/BspMapBuilder.h"
#include "support/GameTreeBuilder.h"
#include "support/QtPrinters.h"
#include "support/TryAssert.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::BspMapBuilder;
using kzm::test::GameTreeBuilder;

namespace {

using Surface = BspMapBuilder::Surface;

const PlatformFlavour &flavour()
{
    return PlatformFlavour::host();
}

// Room A low, room B higher; between them a sky face, above A a trigger
// face; a team start in each room, a deathmatch start in the open.
QByteArray pictureMap()
{
    BspMapBuilder map("Picture Test");
    map.addRoom(0, 0, 100, 100, 0, 128);
    map.addRoom(200, 0, 300, 100, 64, 192);
    map.addFlat(120, 20, 180, 80, 200, Surface::Sky);
    map.addFlat(20, 150, 80, 230, 0, Surface::Trigger);
    map.addStart("info_player_team2", 50, 50, 24);
    // Like the start in room A, this one stands 24 units above its floor: 64 + 24 = 88.
    map.addStart("info_player_team1", 250, 20, 88);
    // This start stretches the plan to y = 250, since the rooms end at y = 100. With x running
    // from 0 to 300 it gives the 300 by 250 extent that the proportions test relies on.
    map.addStart("info_player_deathmatch", 250, 250, 24);
    return map.bytes();
}

// Map coordinates go through the same planPosition the painter's module offers, then to the
// nearest pixel, so tests need not know the scale, the margin or which way y runs.
QColor at(const QImage &image, const bsp::MapPlan &plan, float x, float y)
{
    const QPointF p = mappicture::planPosition(plan, {x, y});
    return image.pixelColor(p.toPoint());
}

// PNG is lossless, so a flat colour written here can be compared exactly after decoding.
QByteArray pngOf(const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Bytes that do not decode, empty ones included, leave a null image.
QImage imageOf(const MapPictures::Picture &picture)
{
    QImage image;
    image.loadFromData(picture.png, "PNG");
    return image;
}

// Compares channel by channel, limit included: with the default of 40, a blue of 215 still matches
// 255 and 214 does not. One channel too far off is enough to fail.
bool near(const QColor &a, const QColor &b, int by = 40)
{
    return std::abs(a.red() - b.red()) <= by && std::abs(a.green() - b.green()) <= by &&
           std::abs(a.blue() - b.blue()) <= by;
}

// Owns the game tree for one test. The places and the search path are put together anew on each
// call, so files added between two calls to make are taken into account.
struct PictureWorld
{
    GameTreeBuilder game;
    std::shared_ptr<const MapPackageIndex> packages = std::make_shared<MapPackageIndex>();

    MapPictures::Where where() const
    {
        const QString root = QDir::toNativeSeparators(game.gameDirectory());
        return {root, QStringLiteral("tarvex"), packages,
                MapPlaces{{flavour().join({root, QStringLiteral("tarvex")}),
                           flavour().join({root, QStringLiteral("baseq2")})}}};
    }
    MapPictures::Picture make(const QString &map) const
    {
        const GameSearchPath search(where().places, flavour(), {QStringLiteral("levelshots")});
        return MapPictures::make(map, where(), search, flavour());
    }
};

// An 8 by 8 blue JPEG.
const QByteArray blueJpeg = QByteArray::fromHex(
    "ffd8ffe000104a46494600010101006000600000ffdb0043001b12141714111b1716171e1c1b2028422b28252528513a3d30"
    "42605565645f555d5b6a7899816a7190735b5d85b586909ea3abadab6780bcc9baa6c799a8aba4ffdb0043011c1e1e282328"
    "4e2b2b4ea46e5d6ea4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4a4"
    "a4a4a4a4a4a4a4a4ffc00011080008000803012200021101031101ffc4001f00000105010101010101000000000000000001"
    "02030405060708090a0bffc400b5100002010303020403050504040000017d01020300041105122131410613516107227114"
    "328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a53545556"
    "5758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5"
    "b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffc4001f010003"
    "0101010101010101010000000000000102030405060708090a0bffc400b51100020102040403040705040400010277000102"
    "031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a262728292a35"
    "363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788898a92939495"
    "969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2e3e4e5e6e7e8e9ea"
    "f2f3f4f5f6f7f8f9faffda000c03010002110311003f00c2a28a2be90c4fffd9");

} // namespace

TEST(MapPicture, ThePlanShowsTheRoomsShadedByHeightAndTheStartsInTheirColours)
{
    const auto plan = bsp::parseMapPlan(pictureMap());
    ASSERT_TRUE(plan);
    const QImage image = mappicture::drawPlan(*plan);
    // The map's proportions (300 by 250) are kept, the longer side fitted.
    EXPECT_EQ(image.width(), mappicture::LongSide);
    // The margin is taken off both sides before comparing, as it does not scale with the map. The
    // expected ratio is about 0.833, and the tolerance covers rounding to whole pixels.
    EXPECT_NEAR(double(image.height() - 2 * mappicture::Margin) / (image.width() - 2 * mappicture::Margin),
                250.0 / 300.0, 0.02);

    // Both points lie in a corner of their room, well away from the starts at (50, 50) and (250,
    // 20), so they show the floor shade and not a mark.
    const QColor roomA = at(image, *plan, 20, 80), roomB = at(image, *plan, 280, 80);
    EXPECT_NE(roomA, mappicture::background());
    EXPECT_NE(roomB, mappicture::background());
    EXPECT_LT(roomA.lightness(), roomB.lightness()); // the higher room is lighter
    // Outside the rooms, and where the sky and trigger faces lie: nothing.
    EXPECT_EQ(at(image, *plan, 150, 50), mappicture::background());
    EXPECT_EQ(at(image, *plan, 50, 190), mappicture::background());
    EXPECT_EQ(at(image, *plan, 150, 200), mappicture::background());

    // The numbers in the class names map to colours: info_player_team2 is drawn as the blue team
    // and info_player_team1 as the red one.
    EXPECT_TRUE(near(at(image, *plan, 50, 50), mappicture::startColour(bsp::StartKind::BlueTeam)));
    EXPECT_TRUE(near(at(image, *plan, 250, 20), mappicture::startColour(bsp::StartKind::RedTeam)));
    EXPECT_TRUE(near(at(image, *plan, 250, 250), mappicture::startColour(bsp::StartKind::Deathmatch)));
}

TEST(MapPicture, ALevelshotIsShownInPlaceOfThePlan)
{
    PictureWorld world;
    world.game.addFile(QStringLiteral("baseq2/maps/shot.bsp"), pictureMap());
    world.game.addFile(QStringLiteral("baseq2/levelshots/shot.png"), pngOf(Qt::magenta, 64, 32));
    const MapPictures::Picture picture = world.make(QStringLiteral("shot"));
    EXPECT_FALSE(picture.drawn);
    const QImage image = imageOf(picture);
    // The 64 by 32 shot is enlarged four times, so its longer side becomes 256 and its proportions
    // stay.
    EXPECT_EQ(image.size(), QSize(256, 128));
    EXPECT_EQ(image.pixelColor(128, 64), QColor(Qt::magenta));
}

TEST(MapPicture, ALevelshotThisBuildCannotDecodeGivesWayToTheNextAndThenToThePlan)
{
    PictureWorld world;
    world.game.addFile(QStringLiteral("baseq2/maps/odd.bsp"), pictureMap());
    // Both files carry an image name but no image, so each is found and rejected before the plan
    // is drawn.
    world.game.addFile(QStringLiteral("baseq2/levelshots/odd.jpg"), "no jpeg at all");
    world.game.addFile(QStringLiteral("baseq2/levelshots/odd.tga"), "no targa either");
    EXPECT_TRUE(world.make(QStringLiteral("odd")).drawn);

    // A .pcx goes through the game's own decoder.
    QByteArray palette(768, '\0');
    palette[0] = char(255);
    world.game.addFile(QStringLiteral("baseq2/maps/pcx.bsp"), pictureMap());
    // The broken JPEG stands beside a good .pcx, so a failed decode must move on to the next file
    // and not straight to the plan.
    world.game.addFile(QStringLiteral("baseq2/levelshots/pcx.jpg"), "broken");
    world.game.addFile(QStringLiteral("baseq2/levelshots/pcx.pcx"),
                       test::PcxBytes(8, 8, QByteArray(64, '\0'), palette));
    const MapPictures::Picture picture = world.make(QStringLiteral("pcx"));
    EXPECT_FALSE(picture.drawn);
    // The point (100, 100) lies outside the 8 by 8 source, so this also needs the picture to have
    // been enlarged.
    EXPECT_EQ(imageOf(picture).pixelColor(100, 100), QColor(Qt::red));
}

TEST(MapPicture, AJpegIsShownWhereThisBuildReadsJpegAndThePlanWhereItDoesNot)
{
    PictureWorld world;
    world.game.addFile(QStringLiteral("baseq2/maps/jpeg.bsp"), pictureMap());
    world.game.addFile(QStringLiteral("baseq2/levelshots/jpeg.jpg"), blueJpeg);
    const MapPictures::Picture picture = world.make(QStringLiteral("jpeg"));
    // The Windows build's Qt has no JPEG reader.
    if (QImageReader::supportedImageFormats().contains("jpeg")) {
        EXPECT_FALSE(picture.drawn);
        // JPEG is lossy, so the blue is compared with a tolerance.
        EXPECT_TRUE(near(imageOf(picture).pixelColor(128, 128), QColor(0, 0, 255)));
    } else {
        EXPECT_TRUE(picture.drawn);
    }
}

TEST(MapPicture, IsKeptInTheCacheUntilTheMapFileChanges)
{
    PictureWorld world;
    // A picture other tests do not draw, so its cached file is told by its bytes.
    BspMapBuilder unique("Kept");
    // The width is drawn from 64 to 4095, which makes it unlikely that another run left the same
    // picture in the cache. The start at a third of the width always falls inside the room.
    const float side = float(QRandomGenerator::global()->bounded(64, 4096));
    unique.addRoom(0, 0, side, 100, 0, 64);
    unique.addStart("info_player_deathmatch", side / 3, 50, 24);
    world.game.addFile(QStringLiteral("baseq2/maps/kept.bsp"), unique.bytes());
    const MapPictures::Picture first = world.make(QStringLiteral("kept"));
    ASSERT_TRUE(first.drawn);
    // Found again by its key: stand another picture in for it there.
    const QStringList cached = QDir(MapPictures::cacheDirectory()).entryList({QStringLiteral("*.png")});
    ASSERT_FALSE(cached.isEmpty());
    // Every file of these bytes (an earlier run may have drawn the same).
    int replaced = 0;
    // The test does not know how a cache key is formed, so it finds the file by comparing content
    // with the picture just made.
    for (const QString &name : cached) {
        QFile file(MapPictures::cacheDirectory() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (file.readAll() != first.png)
            continue;
        // Reading left the position at the end of the file. It has to be emptied and rewound
        // before writing, or the new PNG would begin after a gap. The file is closed, and so
        // flushed, when it goes out of scope at the end of the round.
        file.resize(0);
        file.seek(0);
        file.write(pngOf(Qt::green, 32, 32));
        ++replaced;
    }
    ASSERT_GT(replaced, 0);
    // Green can only come from the swapped file, so this proves the second call read the cache and
    // did not draw again.
    EXPECT_EQ(imageOf(world.make(QStringLiteral("kept"))).pixelColor(5, 5), QColor(Qt::green));

    BspMapBuilder changed("Changed");
    changed.addRoom(0, 0, 64, 64, 0, 64);
    // The name stays the same but the content differs, so the swapped green picture must no longer
    // be found.
    world.game.addFile(QStringLiteral("baseq2/maps/kept.bsp"), changed.bytes());
    EXPECT_NE(imageOf(world.make(QStringLiteral("kept"))).pixelColor(5, 5), QColor(Qt::green));
}

TEST(MapPictures, AreMadeOffTheCallersThreadAndKeptForTheRun)
{
    PictureWorld world;
    world.game.addFile(QStringLiteral("baseq2/maps/async.bsp"), pictureMap());
    // The callback refers to the world, so the world has to be declared before the pictures and
    // outlive them.
    MapPictures pictures(flavour(), [&world] { return world.where(); });
    // The spy is connected before the first request, so no signal can be missed.
    QSignalSpy ready(&pictures, &MapPictures::pictureReady);
    // The first request for a map only starts the work and returns null. Both maps, the missing
    // one included, end in one signal each, hence the two awaited below.
    EXPECT_EQ(pictures.picture(QStringLiteral("async")), nullptr);
    EXPECT_EQ(pictures.picture(QStringLiteral("nosuchmap")), nullptr);
    TRY_ASSERT_EQ(ready.size(), 2);
    const MapPictures::Picture *picture = pictures.picture(QStringLiteral("async"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->png.isEmpty());
    // A map with no file has no picture, and is not looked for again.
    const MapPictures::Picture *none = pictures.picture(QStringLiteral("nosuchmap"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->png.isEmpty());
    // After this the earlier pointers must not be used, and a new request begins again with null.
    pictures.forget();
    EXPECT_EQ(pictures.picture(QStringLiteral("async")), nullptr);
}

TEST(MapPictureTips, ShowThePictureAboveTheWidgetsOwnTip)
{
    PictureWorld world;
    world.game.addFile(QStringLiteral("baseq2/maps/tipped.bsp"), pictureMap());
    MapPictures pictures(flavour(), [&world] { return world.where(); });
    MapPictureTips tips(pictures);
    QLabel label(QStringLiteral("Picture Test"));
    label.setToolTip(QStringLiteral("Name of the map in the map drop down box."));
    // The callback receives the position in the widget and answers with the map's name; a label
    // has one map, so the position is ignored.
    tips.watch(&label, [](QPoint) { return QStringLiteral("tipped"); });
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    const QRect before = label.geometry();

    // Sends the tool tip event directly, without waiting for the hover delay or moving the real
    // cursor.
    const auto hover = [&label] {
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), label.mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(&label, &event);
    };
    // The picture is not there at the first hover. Once it has been made, a second hover is needed
    // for the tip to include it.
    hover();
    TRY_ASSERT_TRUE(pictures.picture(QStringLiteral("tipped")) != nullptr);
    hover();
    TRY_ASSERT_TRUE(QToolTip::text().contains(QLatin1String("data:image/png;base64,")));
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("Name of the map in the map drop down box.")));
    // Showing the tip must not resize or move the widget it belongs to.
    EXPECT_EQ(label.geometry(), before);
    QToolTip::hideText();

    // The tip's text carries the picture itself: laid out as a tip lays it
    // out, it shows the picture's pixels.
    const MapPictures::Picture *picture = pictures.picture(QStringLiteral("tipped"));
    QTextDocument tip;
    // Without a margin the picture starts at the origin, so pixel (1, 1) below falls in the plan's
    // empty border and has the background colour.
    tip.setDocumentMargin(0);
    tip.setHtml(MapPictureTips::tipText(picture->png, picture->size, QString()));
    QImage shown(picture->size, QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        tip.drawContents(&painter);
    }
    EXPECT_EQ(shown.pixelColor(1, 1), mappicture::background());
}
