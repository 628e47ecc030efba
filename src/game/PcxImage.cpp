/*
 * Turns the bytes of a PCX file into rows of RGB pixels. readPcxFile() loads a regular file within
 * the size limit and passes it to decodePcx(), which checks the header, finds the palette and
 * compares the promised picture size with the data before it allocates. ScanLineReader then
 * unpacks one scan line at a time, and each line is converted into its output row. Every refusal
 * gives nullopt, with a reason if the caller asked for one.
 */
#include "game/PcxImage.h"

#include "platform/ReadOnlyFile.h"

#include <algorithm>

namespace kzm {

namespace {

constexpr qsizetype HeaderSize = 128;
// 256 colours of three bytes each.
constexpr qsizetype PaletteSize = 768;
constexpr unsigned char Manufacturer = 0x0A;
constexpr unsigned char PaletteMarker = 0x0C;
// One run pair (two bytes) gives at most 63 bytes of picture.
constexpr qint64 MaxRun = 63;

// Returns nullopt itself, so a check can store its reason and leave in one statement.
std::optional<PcxImage> fail(QString *error, const char *reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return std::nullopt;
}

// Low byte first, whatever the machine's own byte order: the bytes 0x3F 0x01 give 319.
quint16 word(const unsigned char *p)
{
    return quint16(p[0] | (p[1] << 8));
}

// Hands out the picture's bytes one scan line at a time. A run may carry
// over from one line into the next, as some writers produce.
class ScanLineReader final
{
public:
    ScanLineReader(const unsigned char *data, qsizetype size, bool encoded)
        : m_data(data), m_size(size), m_encoded(encoded)
    {
    }

    // Fills the whole line; false when the data ends first.
    bool read(unsigned char *line, qsizetype length)
    {
        qsizetype filled = 0;
        while (filled < length) {
            if (m_runLeft > 0) {
                // With 4 bytes of the line open and a run of 10, 4 are written now and m_runLeft
                // keeps 6 for the start of the next line.
                const qsizetype n = std::min<qsizetype>(m_runLeft, length - filled);
                std::fill_n(line + filled, n, m_runValue);
                filled += n;
                m_runLeft -= int(n);
                continue;
            }
            if (m_pos >= m_size)
                return false;
            const unsigned char c = m_data[m_pos++];
            // Two set top bits mark a run: 0xC5 0x20 stands for five bytes of 0x20. A single value
            // from 0xC0 up thus has to be stored as a run of one, such as 0xC1 0xFF.
            if (m_encoded && (c & 0xC0) == 0xC0) {
                if (m_pos >= m_size)
                    return false;
                // A count of zero writes nothing, and the loop goes on with the next byte. Every
                // such pass still consumes input, so the loop ends.
                m_runLeft = c & 0x3F;
                m_runValue = m_data[m_pos++];
            } else {
                line[filled++] = c;
            }
        }
        return true;
    }

private:
    const unsigned char *m_data;
    qsizetype m_size;
    bool m_encoded;
    qsizetype m_pos = 0;
    int m_runLeft = 0;
    unsigned char m_runValue = 0;
};

} // namespace

std::optional<PcxImage> decodePcx(const QByteArray &bytes, QString *error)
{
    const auto *file = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    // Makes all the fixed header offsets read below valid, the highest being byte 67.
    if (size < HeaderSize)
        return fail(error, "file too short for a PCX header");
    if (file[0] != Manufacturer)
        return fail(error, "not a PCX file");

    const unsigned char encoding = file[2];
    const int bitsPerPixel = file[3];
    const int planes = file[65];
    if (encoding > 1)
        return fail(error, "unknown PCX encoding");
    if (bitsPerPixel != 8 || (planes != 1 && planes != 3))
        return fail(error, "only 8-bit paletted and 24-bit PCX pictures are supported");

    const int xMin = word(file + 4);
    const int yMin = word(file + 6);
    const int xMax = word(file + 8);
    const int yMax = word(file + 10);
    if (xMax < xMin || yMax < yMin)
        return fail(error, "invalid PCX picture window");
    // The window's corners are inclusive: 0 to 319 is 320 pixels wide.
    const int width = xMax - xMin + 1;
    const int height = yMax - yMin + 1;
    if (width > PcxMaxSide || height > PcxMaxSide)
        return fail(error, "PCX picture too large");

    const int bytesPerLine = word(file + 66);
    // Bytes past the width are padding, skipped when the row is converted. A shorter line would
    // let the pixel loops below read past the plane they are in.
    if (bytesPerLine < width)
        return fail(error, "PCX line length shorter than the picture width");

    // The 256-colour palette sits after the picture data; without it the
    // indexes are shown as shades of grey rather than refusing the picture.
    qsizetype dataEnd = size;
    const unsigned char *palette = nullptr;
    // The size test comes first, so that the marker's offset, 769 bytes before the end, cannot
    // fall inside the header.
    if (planes == 1 && size >= HeaderSize + PaletteSize + 1 &&
        file[size - PaletteSize - 1] == PaletteMarker) {
        palette = file + size - PaletteSize;
        // Ends the data before the marker, so palette bytes are never unpacked as picture.
        dataEnd = size - PaletteSize - 1;
    }

    // Refuse a header that promises more picture than the file can hold
    // before allocating anything for it.
    const qint64 lineBytes = qint64(bytesPerLine) * planes;
    const qint64 pictureBytes = lineBytes * height;
    const qint64 dataBytes = dataEnd - HeaderSize;
    // The best case for run-length data, all full runs: 100 bytes are 50 pairs and give at most
    // 3150 bytes. Adding 1 rounds an odd last byte up to a pair.
    const qint64 capacity = encoding == 1 ? (dataBytes + 1) / 2 * MaxRun : dataBytes;
    if (pictureBytes > capacity)
        return fail(error, "PCX file shorter than its header says");

    PcxImage image;
    image.width = width;
    image.height = height;
    // At most 4096 * 4096 * 3 bytes, 48 MiB, thanks to the side limit above.
    image.rgb.resize(qsizetype(width) * height * 3);
    auto *out = reinterpret_cast<unsigned char *>(image.rgb.data());

    // Needs no initial values: read() either fills the whole line or the picture is refused.
    QByteArray lineBuffer(qsizetype(lineBytes), Qt::Uninitialized);
    auto *line = reinterpret_cast<unsigned char *>(lineBuffer.data());
    ScanLineReader reader(file + HeaderSize, dataBytes, encoding == 1);
    for (int y = 0; y < height; ++y) {
        // Can still fail after the capacity check, which assumed full runs throughout.
        if (!reader.read(line, lineBytes))
            return fail(error, "PCX picture data ends early");
        unsigned char *row = out + qsizetype(y) * width * 3;
        if (planes == 1) {
            for (int x = 0; x < width; ++x) {
                const unsigned char index = line[x];
                if (palette) {
                    // An index of 255 reaches bytes 765 to 767, the last of the palette.
                    row[3 * x] = palette[3 * index];
                    row[3 * x + 1] = palette[3 * index + 1];
                    row[3 * x + 2] = palette[3 * index + 2];
                } else {
                    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = index;
                }
            }
        } else {
            for (int x = 0; x < width; ++x) {
                // A 24-bit line holds its planes one after the other: all red bytes, then all
                // green, then all blue, each bytesPerLine long.
                row[3 * x] = line[x];
                row[3 * x + 1] = line[bytesPerLine + x];
                row[3 * x + 2] = line[2 * bytesPerLine + x];
            }
        }
    }
    // Success empties the text, so a reason left from an earlier call does not linger.
    if (error)
        error->clear();
    return image;
}

std::optional<PcxImage> readPcxFile(const QString &path, QString *error)
{
    // A regular file only: a pipe named as a skin would hold the editor for good.
    const WholeFile file = readRegularFile(path, PcxMaxFileBytes);
    if (file.fault == FileFault::TooLarge)
        return fail(error, "PCX file too large");
    if (!file.ok()) {
        // Other read faults already carry their own wording, which is passed on unchanged.
        if (error)
            *error = file.reason;
        return std::nullopt;
    }
    return decodePcx(file.bytes, error);
}

} // namespace kzm
