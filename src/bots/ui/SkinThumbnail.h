#pragma once

#include "game/PcxImage.h"

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

namespace kzm {

struct PlatformFlavour;

// The decoded picture as a QImage (RGB888); a null image for a null picture.
QImage toQImage(const PcxImage &picture);

// A skin picture stretched over the whole size, as the editors show it; the
// path is resolved ignoring case where the file system does not. Nothing when
// the file is missing or cannot be decoded.
std::optional<QPixmap> loadSkinThumbnail(const QString &path, const PlatformFlavour &flavour, QSize size);

} // namespace kzm
