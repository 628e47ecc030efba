#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kzm {

// A decoded picture: rows top to bottom, three bytes (R, G, B) per pixel,
// no padding between rows.
struct PcxImage
{
    int width = 0;
    int height = 0;
    QByteArray rgb; // width * height * 3 bytes

    bool isNull() const { return width <= 0 || height <= 0; }
    bool operator==(const PcxImage &other) const = default;
};

// Skin pictures are downloaded with the player models and must be treated as
// hostile: the decoder reads any bytes without reading out of bounds, and it
// refuses pictures larger than these before allocating for them.
inline constexpr int PcxMaxSide = 4096;
inline constexpr qint64 PcxMaxFileBytes = 64 * 1024 * 1024;

// Decodes a PCX picture: 8 bits per pixel with one plane (the 256-colour
// palette after the 0x0C marker at the end of the file; a grey ramp when the
// palette is missing) or three planes (24-bit colour), run-length encoded or
// stored. nullopt for anything else, with the reason in *error when given.
std::optional<PcxImage> decodePcx(const QByteArray &bytes, QString *error = nullptr);

// Reads and decodes a file; files larger than PcxMaxFileBytes are refused
// unread.
std::optional<PcxImage> readPcxFile(const QString &path, QString *error = nullptr);

} // namespace kzm
