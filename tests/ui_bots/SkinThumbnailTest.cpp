/*
 * Checks the two steps from a skin picture to a thumbnail: toQImage() copies raw RGB bytes into an
 * image, and loadSkinThumbnail() reads a PCX file and scales it to a given box.
 */
#include "bots/ui/SkinThumbnail.h"

#include "platform/PlatformFlavour.h"
#include "support/GameTreeBuilder.h"

#include <gtest/gtest.h>

namespace kzm {
namespace {

TEST(SkinThumbnail, ConvertsEveryPixelIntoTheImage)
{
    // Three pixels wide, so the image's lines are padded where the picture's are not.
    PcxImage picture;
    picture.width = 3;
    picture.height = 2;
    for (int i = 0; i < 6; ++i) {
        // Each byte is distinct within its pixel and tells the pixel's place: pixel 4, at (1, 1),
        // holds 40, 41, 42.
        picture.rgb.append(char(10 * i));
        picture.rgb.append(char(10 * i + 1));
        picture.rgb.append(char(10 * i + 2));
    }
    const QImage image = toQImage(picture);
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const int i = y * 3 + x;
            EXPECT_EQ(image.pixel(x, y), qRgb(10 * i, 10 * i + 1, 10 * i + 2)) << x << "," << y;
        }
    PcxImage broken = picture;
    // Three by two pixels need 18 bytes; 17 must give a null image.
    broken.rgb.chop(1);
    EXPECT_TRUE(toQImage(broken).isNull());
    EXPECT_TRUE(toQImage(PcxImage{}).isNull());
}

TEST(SkinThumbnail, StretchesTheSkinOverTheWholeBox)
{
    test::GameTreeBuilder tree;
    QByteArray palette(768, '\0');
    palette[3] = char(255); // index 1 is red
    // The explicit length 2 keeps the zero byte: the left pixel is red, the right one black.
    tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"),
                 test::PcxBytes(2, 1, QByteArray("\x01\x00", 2), palette));
    const auto pixmap = loadSkinThumbnail(tree.path(QStringLiteral("baseq2/players/male/grunt_i.pcx")),
                                          PlatformFlavour::host(), QSize(93, 93));
    ASSERT_TRUE(pixmap.has_value());
    const QImage image = pixmap->toImage();
    EXPECT_EQ(image.size(), QSize(93, 93));
    // Red in the bottom left corner shows that the 2:1 picture fills the square without keeping
    // its shape.
    EXPECT_EQ(image.pixel(0, 92), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(92, 0), qRgb(0, 0, 0));

    EXPECT_FALSE(loadSkinThumbnail(tree.path(QStringLiteral("baseq2/players/male/none_i.pcx")),
                                   PlatformFlavour::host(), QSize(93, 93)));
}

} // namespace
} // namespace kzm
