/*
 * Checks how decodePcx turns PCX bytes into packed three-byte RGB pixels, how it refuses damaged
 * input, and how readPcxFile does the same from disk. The pictures are built in memory:
 * headerBytes serialises a Header, then the test adds raw or run-encoded pixel data and, for
 * palette pictures, a 0x0C mark with 768 palette bytes. Two tables carry the wider cases,
 * boundCases for pictures that must decode whole and rejectCases for ones that must give no image
 * and a filled error text. A last sweep over truncated and altered bytes accepts either outcome,
 * but checks the size of whatever decodes.
 */
#include "game/PcxImage.h"

#include "support/GameTreeBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kzm {
namespace {

// Writes the low byte first and keeps only the low 16 bits: 4097 (0x1001) becomes 0x01, 0x10.
void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The defaults describe a run-encoded picture of one pixel with 8 bits and one plane. The window
// limits are inclusive, so the width is xMax - xMin + 1. bytesPerLine starts at 0 and has to be
// set by each test; it may exceed the width, and the surplus is padding.
struct Header
{
    int manufacturer = 0x0A;
    int encoding = 1;
    int bitsPerPixel = 8;
    int planes = 1;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int bytesPerLine = 0;
};

// The result is 128 bytes long, with the encoding at offset 2, the bits per pixel at 3 and the
// plane count at 65. rejectCases patches finished pictures at those offsets, so the order of the
// appends must not change.
QByteArray headerBytes(const Header &h)
{
    QByteArray out;
    out.append(char(h.manufacturer));
    out.append(char(5));
    out.append(char(h.encoding));
    out.append(char(h.bitsPerPixel));
    putWord(out, h.xMin);
    putWord(out, h.yMin);
    putWord(out, h.xMax);
    putWord(out, h.yMax);
    putWord(out, 72);
    putWord(out, 72);
    // These 48 bytes and the single one after them fill offsets 16 to 64, which puts the plane
    // count at 65.
    out.append(48, '\0');
    out.append('\0');
    out.append(char(h.planes));
    putWord(out, h.bytesPerLine);
    out.append(128 - out.size(), '\0');
    return out;
}

// Every byte as a run of one, so any value (even those above 0xBF) survives.
QByteArray runEncoded(const QByteArray &raw)
{
    QByteArray out;
    for (char c : raw) {
        // The low six bits of a marker are the run length, so 0xC8 is written as 0xC1 0xC8.
        out.append(char(0xC1));
        out.append(c);
    }
    return out;
}

QByteArray rgb(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Entry n occupies bytes 3n to 3n + 2, so index 7 fills bytes 21 to 23. Entries that are not
// listed stay black. An index must lie within 0 to 255, since nothing here checks it.
QByteArray paletteWith(std::initializer_list<std::pair<int, std::array<int, 3>>> entries)
{
    QByteArray palette(768, '\0');
    for (const auto &[index, colour] : entries)
        for (int i = 0; i < 3; ++i)
            palette[3 * index + i] = char(colour[i]);
    return palette;
}

TEST(PcxImage, DecodesPalettedSkinThroughItsPalette)
{
    // Odd width: each line carries one padding byte that must not show.
    const QByteArray palette = paletteWith({{0, {1, 2, 3}}, {7, {200, 100, 50}}, {255, {9, 8, 7}}});
    // Index 255 reaches the last palette entry, and the second row orders the indexes differently,
    // so rows taken in the wrong order would show.
    const QByteArray pixels = rgb({7, 0, 255, 255, 7, 0});
    const auto image = decodePcx(test::PcxBytes(3, 2, pixels, palette));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgb, rgb({200, 100, 50, 1, 2, 3, 9, 8, 7, /**/ 9, 8, 7, 200, 100, 50, 1, 2, 3}));
}

TEST(PcxImage, LongRunsAndRunsAcrossLinesDecode)
{
    // A 100 x 3 picture of one colour: runs of 63 carry over line ends.
    QByteArray data;
    int left = 100 * 3;
    while (left > 0) {
        // 300 pixels make four runs of 63 and one of 48. The second run covers pixels 63 to 125
        // and so crosses the first line end at 100.
        const int n = std::min(left, 63);
        data.append(char(0xC0 | n));
        data.append(char(5));
        left -= n;
    }
    Header h;
    h.xMax = 99;
    h.yMax = 2;
    h.bytesPerLine = 100;
    const QByteArray bytes = headerBytes(h) + data + char(0x0C) + paletteWith({{5, {10, 20, 30}}});
    const auto image = decodePcx(bytes);
    ASSERT_TRUE(image.has_value());
    // The size is asserted first, so the loop below compares three real bytes for each of the 300
    // pixels.
    ASSERT_EQ(image->rgb.size(), 100 * 3 * 3);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(image->rgb.mid(3 * i, 3), rgb({10, 20, 30})) << i;
}

TEST(PcxImage, MissingPaletteShowsIndexesAsGrey)
{
    QByteArray bytes = test::PcxBytes(2, 1, rgb({0x40, 0xC8}));
    // Removes the mark and the 768 palette bytes, leaving only the header and the run data.
    bytes.chop(769);
    const auto image = decodePcx(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->rgb, rgb({0x40, 0x40, 0x40, 0xC8, 0xC8, 0xC8}));
}

TEST(PcxImage, DecodesTwentyFourBitPlanes)
{
    Header h;
    h.planes = 3;
    h.xMax = 1;
    h.yMax = 1;
    // Two bytes for each of three planes make six bytes per picture line.
    h.bytesPerLine = 2;
    // Each line: the red plane, the green plane, the blue plane.
    const QByteArray raw = rgb({10, 11, 20, 21, 30, 31, /**/ 40, 41, 50, 51, 60, 61});
    const auto image = decodePcx(headerBytes(h) + runEncoded(raw));
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 2);
    // Pixel 0 takes the first byte of each plane, 10, 20 and 30; pixel 1 takes the second, 11, 21
    // and 31.
    EXPECT_EQ(image->rgb, rgb({10, 20, 30, 11, 21, 31, 40, 50, 60, 41, 51, 61}));
}

TEST(PcxImage, DecodesStoredPicturesAndOffsetWindows)
{
    Header h;
    h.encoding = 0;
    // The window runs from 10 to 11 and from 20 to 20, so the size is 2 x 1; a decoder that took
    // xMax and yMax as the size would fail here.
    h.xMin = 10;
    h.xMax = 11;
    h.yMin = 20;
    h.yMax = 20;
    h.bytesPerLine = 2;
    // Stored: 0xC3 is a plain index, not a run marker.
    const QByteArray bytes =
        headerBytes(h) + rgb({0xC3, 1}) + char(0x0C) + paletteWith({{0xC3, {7, 7, 7}}, {1, {1, 1, 1}}});
    const auto image = decodePcx(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->rgb, rgb({7, 7, 7, 1, 1, 1}));
}

// Pictures at the decoder's bounds, each decoded whole.
struct BoundCase
{
    // Also becomes part of the generated test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char *name;
    QByteArray bytes;
    int width;
    int height;
    QByteArray rgb;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failure would dump
// the raw bytes of the struct.
void PrintTo(const BoundCase &c, std::ostream *os)
{
    *os << c.name;
}

// What a grey picture of these indexes looks like, and a paletted one.
QByteArray greyOf(const QByteArray &indexes)
{
    QByteArray out;
    for (char i : indexes)
        out.append(QByteArray(3, i));
    return out;
}

std::vector<BoundCase> boundCases()
{
    std::vector<BoundCase> cases;
    {
        // Three bytes of run data (a run of 63 and one literal) may hold 126
        // pixels: enough for 64.
        Header h;
        h.xMax = 63;
        h.bytesPerLine = 64;
        // Three bytes count as two pairs when rounded up, 2 x 63 = 126. Rounding down would allow
        // 63 pixels and refuse this line of 64.
        const QByteArray bytes = headerBytes(h) + rgb({0xFF, 5, 7}) + char(0x0C) +
                                 paletteWith({{5, {10, 20, 30}}, {7, {70, 80, 90}}});
        QByteArray expected;
        for (int i = 0; i < 63; ++i)
            expected += rgb({10, 20, 30});
        expected += rgb({70, 80, 90});
        cases.push_back({"OddRunDataAtTheBound", bytes, 64, 1, expected});
    }
    cases.push_back({"OnePixelWide", test::PcxBytes(1, 2, rgb({3, 4}), paletteWith({{3, {1, 1, 1}}, {4, {2, 2, 2}}})),
                     1, 2, rgb({1, 1, 1, 2, 2, 2})});
    {
        Header h;
        h.xMax = PcxMaxSide - 1;
        h.bytesPerLine = PcxMaxSide;
        QByteArray data;
        // left drops by 63 even when the last run is shorter, so it may end below zero, which
        // stops the loop as well.
        for (int left = PcxMaxSide; left > 0; left -= 63)
            data += rgb({0xC0 | std::min(left, 63), 9});
        cases.push_back({"ExactlyTheWidestSide", headerBytes(h) + data + char(0x0C) + paletteWith({{9, {4, 5, 6}}}),
                         PcxMaxSide, 1, [] {
                             QByteArray all;
                             for (int i = 0; i < PcxMaxSide; ++i)
                                 all += rgb({4, 5, 6});
                             return all;
                         }()});
    }
    {
        // Long enough to hold a palette, but without its mark: grey.
        Header h;
        h.encoding = 0;
        h.xMax = 27;
        h.yMax = 27;
        h.bytesPerLine = 28;
        QByteArray indexes;
        // The values stay within 0x20 to 0x5F, so none of them can equal the mark 0x0C.
        for (int i = 0; i < 28 * 28; ++i)
            indexes.append(char(0x20 + i % 64));
        const QByteArray bytes = headerBytes(h) + indexes;
        // 897 is the 128-byte header, the mark and the 768 palette bytes. The picture has 128 +
        // 784 = 912 bytes, so the missing mark is the only thing that rules a palette out.
        EXPECT_GE(bytes.size(), 897);
        EXPECT_NE(bytes[bytes.size() - 769], char(0x0C));
        cases.push_back({"LongEnoughForAPaletteWithoutItsMark", bytes, 28, 28, greyOf(indexes)});
    }
    {
        // A 24-bit picture has no palette, whatever byte stands where its mark would.
        Header h;
        h.encoding = 0;
        h.planes = 3;
        h.xMax = 16;
        h.yMax = 15;
        // One byte more than the width of 17, so each plane line ends in a padding byte that must
        // not reach the pixels.
        h.bytesPerLine = 18;
        QByteArray planes;
        for (int i = 0; i < 3 * 18 * 16; ++i)
            planes.append(char(0x30 + i % 80));
        QByteArray bytes = headerBytes(h) + planes;
        const qsizetype mark = bytes.size() - 769;
        bytes[mark] = char(0x0C);
        planes[mark - 128] = char(0x0C);
        QByteArray expected;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 17; ++x)
                for (int p = 0; p < 3; ++p)
                    expected.append(planes[(y * 3 + p) * 18 + x]);
        cases.push_back({"TwentyFourBitsWithThePaletteMarksByte", bytes, 17, 16, expected});
    }
    return cases;
}

class PcxAtItsBounds : public ::testing::TestWithParam<BoundCase>
{
};

TEST_P(PcxAtItsBounds, DecodesWhole)
{
    const BoundCase &c = GetParam();
    QString error;
    const auto image = decodePcx(c.bytes, &error);
    ASSERT_TRUE(image.has_value()) << error.toStdString();
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->rgb, c.rgb);
}

INSTANTIATE_TEST_SUITE_P(Cases, PcxAtItsBounds, ::testing::ValuesIn(boundCases()),
                         [](const ::testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

// Here the name is only a label in failure messages, so it may contain spaces.
struct RejectCase
{
    const char *name;
    QByteArray bytes;
};

// Each case spoils one thing, in a copy of a good picture or in a header of its own, so that a
// refusal points to one check.
std::vector<RejectCase> rejectCases()
{
    const QByteArray good = test::PcxBytes(4, 4);
    std::vector<RejectCase> cases;
    cases.push_back({"empty", {}});
    // One byte less than the full header.
    cases.push_back({"short header", good.left(127)});
    QByteArray wrongMaker = good;
    wrongMaker[0] = 0x0B;
    cases.push_back({"not a PCX", wrongMaker});
    QByteArray wrongEncoding = good;
    wrongEncoding[2] = 2;
    cases.push_back({"unknown encoding", wrongEncoding});
    QByteArray fourBit = good;
    fourBit[3] = 4;
    cases.push_back({"four bits per pixel", fourBit});
    QByteArray twoPlanes = good;
    twoPlanes[65] = 2;
    cases.push_back({"two planes", twoPlanes});

    Header h;
    h.xMax = 4096; // 4097 wide
    h.yMax = 0;
    h.bytesPerLine = 4098;
    // 8000 bytes of 0xFF are 4000 runs of 63, far more than one line needs, so a shortage of data
    // cannot be the cause of the refusal.
    cases.push_back({"wider than the limit", headerBytes(h) + QByteArray(8000, char(0xFF))});
    h = {};
    h.xMin = 5;
    // 4 - 5 + 1 gives a width of 0.
    h.xMax = 4;
    h.bytesPerLine = 2;
    cases.push_back({"window inverted", headerBytes(h) + QByteArray(16, '\0')});
    h = {};
    h.xMax = 9;
    h.bytesPerLine = 4;
    cases.push_back({"line shorter than the width", headerBytes(h) + QByteArray(64, '\0')});
    // A header asking for 4096 x 4096 with a few bytes of data behind it.
    h = {};
    h.xMax = 4095;
    h.yMax = 4095;
    h.bytesPerLine = 4096;
    // Ten bytes are at most five runs of 63, or 315 pixels, against the 16777216 the header asks
    // for.
    cases.push_back({"huge header, tiny file", headerBytes(h) + QByteArray(10, char(0xFF))});
    // The lines end before the last row.
    h = {};
    h.xMax = 3;
    h.yMax = 3;
    h.bytesPerLine = 4;
    // 15 pixels where 4 x 4 needs 16.
    cases.push_back({"data ends early", headerBytes(h) + runEncoded(QByteArray(15, '\1'))});
    // A run marker as the very last data byte.
    cases.push_back(
        {"run without its value", headerBytes(h) + runEncoded(QByteArray(15, '\1')) + char(0xC1)});
    return cases;
}

TEST(PcxImage, RefusesMalformedPictures)
{
    for (const RejectCase &c : rejectCases()) {
        QString error;
        const auto image = decodePcx(c.bytes, &error);
        EXPECT_FALSE(image.has_value()) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

// Every prefix and every single-byte change of a valid picture decodes or
// fails; under the sanitizers this also shows no read outside the input.
TEST(PcxImage, SurvivesTruncationAndCorruption)
{
    const QByteArray good = test::PcxBytes(5, 3);
    for (qsizetype n = 0; n < good.size(); ++n) {
        const auto image = decodePcx(good.left(n));
        if (image) {
            EXPECT_EQ(image->rgb.size(), qsizetype(image->width) * image->height * 3);
        }
    }
    for (qsizetype at = 0; at < good.size(); ++at) {
        // 0xC0 is a run marker with a length of zero and 0xFF one with the longest length, 63;
        // both upset the run data in ways a plain value does not.
        for (int value : {0x00, 0x7F, 0xC0, 0xFF}) {
            QByteArray bad = good;
            bad[at] = char(value);
            const auto image = decodePcx(bad);
            if (image) {
                EXPECT_EQ(image->rgb.size(), qsizetype(image->width) * image->height * 3);
                EXPECT_LE(image->width, PcxMaxSide);
                EXPECT_LE(image->height, PcxMaxSide);
            }
        }
    }
}

TEST(PcxImage, ReadsFilesAndReportsMissingOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("grunt_i.pcx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(test::PcxBytes(4, 2));
    // Closing flushes what is still buffered, so the reader finds the whole file.
    file.close();

    const auto image = readPcxFile(path);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);

    QString error;
    EXPECT_FALSE(readPcxFile(dir.filePath(QStringLiteral("missing_i.pcx")), &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

TEST(PcxImage, RefusesOversizedFilesUnread)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge_i.pcx"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file starts with a complete small picture and is then stretched to one byte over the
    // limit.
    file.write(test::PcxBytes(4, 2));
    // Sparse: no real disk space is used.
    ASSERT_TRUE(file.resize(PcxMaxFileBytes + 1));
    file.close();
    QString error;
    EXPECT_FALSE(readPcxFile(path, &error).has_value());
    // The exact text shows that the size check refused the file, not the decoder.
    EXPECT_EQ(error, QStringLiteral("PCX file too large"));
}

} // namespace
} // namespace kzm
