// The fixtures other areas build their trees with: checked here so a fault in
// them does not pass for a fault in the code under test.
#include "platform/FileSystem.h"

#include "support/GameTreeBuilder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kzm;
using namespace kzm::test;

namespace {

// Reads a 16-bit number with the low byte first, as the PCX header stores it. The uchar casts
// matter where char is signed: for a width of 130 the bytes are 0x81 0x00, which must give 129 and
// not -127.
int word(const QByteArray &bytes, int at)
{
    return uchar(bytes[at]) | (uchar(bytes[at + 1]) << 8);
}

// A plain decoder of what PcxBytes writes, scan line by scan line.
QByteArray decodePixels(const QByteArray &pcx, int width, int height, int bytesPerLine)
{
    QByteArray pixels;
    qsizetype at = 128;
    for (int y = 0; y < height; ++y) {
        QByteArray line;
        // A run that spills into the next line makes this one longer than bytesPerLine, and the
        // size check below then fails. The test on at ends the loop when the data is too short.
        while (line.size() < bytesPerLine && at < pcx.size()) {
            const uchar b = uchar(pcx[at++]);
            // Two set top bits mark a run: the low six bits are its length and the next byte its
            // value, so 0xC1 0xC7 is one pixel of 0xC7. A lone pixel of 0xC0 or more therefore has
            // to be written as a run.
            if ((b & 0xC0) == 0xC0 && at < pcx.size())
                line.append(b & 0x3F, pcx[at++]);
            else
                line.append(char(b));
        }
        EXPECT_EQ(line.size(), bytesPerLine) << "a run crossed the end of line " << y;
        // Cuts the padding of an odd width: with width 3 and 4 bytes per line, one byte goes.
        pixels += line.left(width);
    }
    EXPECT_EQ(at, pcx.size() - 769) << "the palette follows the pixels";
    return pixels;
}

struct PcxRow
{
    int width;
    int height;
};

void PrintTo(const PcxRow &c, std::ostream *os)
{
    *os << c.width << "x" << c.height;
}

class PcxFixture : public ::testing::TestWithParam<PcxRow>
{
};

TEST_P(PcxFixture, IsAPalettedRlePictureOfTheAskedSize)
{
    const auto [width, height] = GetParam();
    QByteArray pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.append(char(i < width ? 0xC7 : (i / 3) % 256)); // high values and runs both
    const QByteArray pcx = PcxBytes(width, height, pixels);
    // Has to stop the test here, as the checks below index into the header and the palette.
    ASSERT_GT(pcx.size(), 128 + 769);
    EXPECT_EQ(uchar(pcx[0]), 0x0A);
    EXPECT_EQ(pcx[1], 5);
    EXPECT_EQ(pcx[2], 1);
    EXPECT_EQ(pcx[3], 8);
    EXPECT_EQ(word(pcx, 4), 0);
    EXPECT_EQ(word(pcx, 6), 0);
    EXPECT_EQ(word(pcx, 8), width - 1);
    EXPECT_EQ(word(pcx, 10), height - 1);
    EXPECT_EQ(pcx[65], 1);
    const int bytesPerLine = word(pcx, 66);
    EXPECT_EQ(bytesPerLine % 2, 0);
    EXPECT_GE(bytesPerLine, width);
    EXPECT_EQ(decodePixels(pcx, width, height, bytesPerLine), pixels);
    EXPECT_EQ(pcx[pcx.size() - 769], 0x0C);
    EXPECT_EQ(pcx.right(768), greyPalette());
}

// Widths 1 and 3 need padding. 130 is more than the 63 pixels one run can hold, so its first row
// of 0xC7 takes at least three runs, such as 63, 63 and 4.
INSTANTIATE_TEST_SUITE_P(Sizes, PcxFixture,
                         ::testing::Values(PcxRow{4, 4}, PcxRow{1, 1}, PcxRow{3, 2}, PcxRow{130, 2}));

TEST(PcxFixture, CarriesTheGivenPalette)
{
    QByteArray palette(768, '\0');
    palette[3] = char(255);
    // The length is given because the second pixel is a zero byte, where a plain C string would
    // end.
    const QByteArray pcx = PcxBytes(2, 1, QByteArray("\x01\x00", 2), palette);
    EXPECT_EQ(pcx.right(768), palette);
}

TEST(GameTreeBuilder, BuildsTheFilesAskedFor)
{
    GameTreeBuilder tree(QStringLiteral("Quake II"));
    tree.addMaps({QStringLiteral("q2dm1"), QStringLiteral("base1")})
        .addSkin(QStringLiteral("male"), QStringLiteral("grunt"))
        .addViewWeaponModels(QStringLiteral("female"))
        .addBotsCfg("[Bots]\r\n")
        .addMod(QStringLiteral("ctf"))
        .addPak2(2797060)
        .addGameExecutable();
    EXPECT_TRUE(tree.gameDirectory().endsWith(QStringLiteral("/Quake II")));
    EXPECT_TRUE(FileExists(tree.path(QStringLiteral("baseq2/maps/q2dm1.bsp"))));
    EXPECT_TRUE(FileExists(tree.path(QStringLiteral("baseq2/maps/base1.bsp"))));
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("baseq2/players/male/grunt_i.pcx"))).size(),
              PcxBytes().size());
    for (const QString &file : GameTreeBuilder::viewWeaponFileNames())
        EXPECT_TRUE(FileExists(tree.path(QStringLiteral("baseq2/players/female/") + file)))
            << file.toStdString();
    EXPECT_EQ(GameTreeBuilder::viewWeaponFileNames().size(), 11);
    // Six characters plus CR and LF make 8, so the text has to reach the disk without line-end
    // translation.
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("tarvex/BOTS.CFG"))).size(), 8);
    EXPECT_TRUE(FileExists(tree.path(QStringLiteral("ctf/gamex86.dll"))));
    EXPECT_EQ(QFileInfo(tree.path(QStringLiteral("baseq2/pak2.pak"))).size(), 2797060);
#ifdef Q_OS_WIN
    // Windows knows a program by its contents and name, not by a run bit.
    QFile game(tree.path(QStringLiteral("quake2")));
    ASSERT_TRUE(game.open(QIODevice::ReadOnly));
    EXPECT_EQ(game.read(2), QByteArray("MZ"));
#else
    EXPECT_TRUE(QFileInfo(tree.path(QStringLiteral("quake2"))).isExecutable());
#endif
    const QString sibling = tree.siblingDirectory(QStringLiteral("program"));
    EXPECT_TRUE(QFileInfo(sibling).isDir());
    EXPECT_NE(sibling, tree.gameDirectory());
}

} // namespace
