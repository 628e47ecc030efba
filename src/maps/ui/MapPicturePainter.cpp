/*
 * Makes the small map images, either from a map's geometry or from the bytes of a levelshot, both
 * with the longer side at LongSide. A plan gets one Frame, worked out from its bounds, and place()
 * carries its floors and player starts through that frame; planPosition() uses the same pair, so
 * its points agree with the drawn picture. Levelshots are decoded by extension and then scaled by
 * fitted(). Nothing is kept between calls.
 */
#include "maps/ui/MapPicturePainter.h"

#include "game/PcxImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace kzm::mappicture {

namespace {

// scale is pixels per map unit, left and top are the pixel of the map's north-west corner, and
// width and height include both margins.
struct Frame
{
    double scale = 1;
    double left = 0;
    double top = 0;
    int width = 0;
    int height = 0;
};

// For a map of 2000 by 1000 units, inner is 256 - 16 = 240 and the scale 0.12, which gives a
// picture of 256 by 136 pixels.
Frame frameOf(const bsp::MapPlan &plan)
{
    // At least one unit a side, so a plan without extent does not divide by zero below.
    const double dx = std::max(1.0, double(plan.max.x) - double(plan.min.x));
    const double dy = std::max(1.0, double(plan.max.y) - double(plan.min.y));
    const double inner = LongSide - 2 * Margin;
    Frame f;
    f.scale = inner / std::max(dx, dy);
    f.width = int(std::lround(dx * f.scale)) + 2 * Margin;
    f.height = int(std::lround(dy * f.scale)) + 2 * Margin;
    f.left = Margin;
    f.top = Margin;
    return f;
}

QPointF place(const Frame &f, const bsp::MapPlan &plan, bsp::PlanPoint p)
{
    // North (larger y) up.
    return {f.left + (double(p.x) - double(plan.min.x)) * f.scale,
            f.top + (double(plan.max.y) - double(p.y)) * f.scale};
}

// Blends each channel by the height's share of the range: halfway up, red is 46 + 186 * 0.5 = 139.
// A map on a single level has no range and gets the light colour throughout. The height must lie
// between lowest and highest.
QColor shade(float height, const bsp::MapPlan &plan)
{
    const double range = double(plan.highest) - double(plan.lowest);
    const double t = range > 0 ? (double(height) - double(plan.lowest)) / range : 1.0;
    const QColor low = lowFloor(), high = highFloor();
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(low.red(), high.red()), mix(low.green(), high.green()), mix(low.blue(), high.blue()));
}

} // namespace

QPointF planPosition(const bsp::MapPlan &plan, bsp::PlanPoint point)
{
    return place(frameOf(plan), plan, point);
}

QImage drawPlan(const bsp::MapPlan &plan)
{
    const Frame f = frameOf(plan);
    QImage image(f.width, f.height, QImage::Format_RGB32);
    image.fill(background());
    QPainter painter(&image);
    QPolygonF polygon;
    // Later floors cover earlier ones, so the plan must list the lower floors first.
    for (const bsp::PlanFloor &floor : plan.floors) {
        polygon.resize(qsizetype(floor.count));
        for (quint32 i = 0; i < floor.count; ++i)
            polygon[qsizetype(i)] = place(f, plan, plan.points[size_t(floor.first + i)]);
        const QColor colour = shade(floor.height, plan);
        // The outline in the fill's colour closes the seams between faces.
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawPolygon(polygon);
    }
    // Switched on only for the markers: smoothed floor edges would blend with what lies beneath
    // and show seams.
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double radius = 4.0;
    for (const bsp::PlayerStart &start : plan.starts) {
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(startColour(start.kind));
        painter.drawEllipse(place(f, plan, start.at), radius, radius);
    }
    return image;
}

// Small pictures are enlarged too: 64 by 32 becomes 256 by 128.
QImage fitted(const QImage &image)
{
    if (image.isNull())
        return image;
    return image.scaled(LongSide, LongSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> decodeLevelshot(const QByteArray &bytes, const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == QLatin1String("pcx")) {
        const auto pcx = decodePcx(bytes);
        if (!pcx)
            return std::nullopt;
        // This image only borrows the decoder's buffer. The row length is given because the rows
        // are packed, while QImage would otherwise expect them aligned to four bytes.
        const QImage image(reinterpret_cast<const uchar *>(pcx->rgb.constData()), pcx->width, pcx->height,
                           pcx->width * 3, QImage::Format_RGB888);
        // The copy owns its pixels; scaled() may return the same image when the size already fits,
        // and the buffer goes when this block ends.
        return fitted(image.copy());
    }
    const QByteArray format = ext == QLatin1String("jpg") ? QByteArrayLiteral("jpeg") : ext.toLatin1();
    // A build without the reader (the Windows build has no JPEG or TGA one)
    // falls back to the plan.
    if (!QImageReader::supportedImageFormats().contains(format))
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The bytes must be of the format the extension names; a PNG called .jpg is refused.
    reader.setDecideFormatFromContent(false);
    // The size is asked for before the pixels are decoded, so an oversized picture is refused
    // without allocating room for it; an unknown size is refused as well.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxLevelshotSide || size.height() > MaxLevelshotSide)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return fitted(image);
}

} // namespace kzm::mappicture
