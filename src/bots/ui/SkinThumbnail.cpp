/*
 * Turns a skin file into a pixmap: the path is resolved, the file decoded, its packed RGB bytes
 * copied into a QImage and that scaled to the asked size; a failed step gives an empty optional.
 */
#include "bots/ui/SkinThumbnail.h"

#include "platform/FileSystem.h"

#include <cstring>

namespace kzm {

QImage toQImage(const PcxImage &picture)
{
    // The copy below trusts this size: a 32 by 32 picture must hold 32 * 32 * 3 = 3072 bytes.
    // Widening to qsizetype first avoids int overflow in the product.
    if (picture.isNull() || picture.rgb.size() != qsizetype(picture.width) * picture.height * 3)
        return {};
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    if (image.isNull())
        return {};
    const qsizetype rowBytes = qsizetype(picture.width) * 3;
    // QImage pads its lines to 32 bits; the picture's rows are packed.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.rgb.constData() + y * rowBytes, size_t(rowBytes));
    return image;
}

std::optional<QPixmap> loadSkinThumbnail(const QString &path, const PlatformFlavour &flavour, QSize size)
{
    const QString resolved = resolveForRead(path, flavour);
    if (!FileExists(resolved))
        return std::nullopt;
    const auto picture = readPcxFile(resolved);
    if (!picture)
        return std::nullopt;
    const QImage image = toQImage(*picture);
    if (image.isNull())
        return std::nullopt;
    QPixmap pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    if (pixmap.isNull())
        return std::nullopt;
    return pixmap;
}

} // namespace kzm
