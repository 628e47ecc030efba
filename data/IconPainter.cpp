// Draws the program icon as PNG files at the given sizes, for build machines
// without an SVG renderer. The shapes are those of kzm.svg, in its 256 x 256
// coordinates; change both together.
//
//   kzm_icon_painter <output dir> <size>...   writes <dir>/<n>x<n>/kzm.png

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <cstdio>

namespace {

// Traces the outline clockwise from the top point. It mirrors about x = 128: the sides at 224 and
// 32 both lie 96 from it, so a change to one half needs its mirror in the other.
QPainterPath shield()
{
    QPainterPath p(QPointF(128, 14));
    p.lineTo(224, 46);
    p.lineTo(224, 120);
    p.cubicTo(224, 184, 184, 222, 128, 244);
    p.cubicTo(72, 222, 32, 184, 32, 120);
    p.lineTo(32, 46);
    // Closing the path gives the top point a mitred join; ending on a plain line there would leave
    // two flat caps.
    p.closeSubpath();
    return p;
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : points) {
        // The first point must be a move: a path that begins with a line starts it at (0, 0). An
        // empty list gives an empty path.
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    return p;
}

void paintIcon(QPainter &painter)
{
    QLinearGradient body(0, 14, 0, 244);
    body.setColorAt(0, QColor(0x34, 0x40, 0x4e));
    body.setColorAt(1, QColor(0x0e, 0x13, 0x18));
    painter.setBrush(body);
    painter.setPen(QPen(QColor(0x8d, 0x9b, 0xab), 8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPath(shield());

    const QColor crosshair(0xff, 0x5a, 0x2a);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(crosshair, 10, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawEllipse(QPointF(128, 100), 46, 46);
    // The four arms cross the ring and stop 22 units short of the centre: this one runs from y =
    // 38 to 78, over the ring's top at 54.
    painter.drawLine(QPointF(128, 38), QPointF(128, 78));
    painter.drawLine(QPointF(128, 122), QPointF(128, 162));
    painter.drawLine(QPointF(66, 100), QPointF(106, 100));
    painter.drawLine(QPointF(150, 100), QPointF(190, 100));
    // Without a pen the dot keeps its radius of 6; the 10-wide stroke would widen it to 11.
    painter.setPen(Qt::NoPen);
    painter.setBrush(crosshair);
    painter.drawEllipse(QPointF(128, 100), 6, 6);

    // The letters are strokes, not text, so no font is needed to draw them.
    painter.setBrush(Qt::NoBrush);
    // Square caps lengthen open ends by half the width, 4.5 units, so the first letter covers y =
    // 169.5 to 210.5.
    painter.setPen(QPen(QColor(0xe8, 0xed, 0xf2), 9, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPath(polyline({{82, 174}, {82, 206}}));
    painter.drawPath(polyline({{104, 174}, {84, 190}, {104, 206}}));
    painter.drawPath(polyline({{114, 174}, {140, 174}, {114, 206}, {140, 206}}));
    painter.drawPath(polyline({{152, 206}, {152, 174}, {163, 192}, {174, 174}, {174, 206}}));
}

bool writeIcon(const QString &dir, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Pen widths scale too: at size 48 the factor is 0.1875 and the 8-wide border becomes 1.5
        // pixels.
        painter.scale(size / 256.0, size / 256.0);
        paintIcon(painter);
    }
    const QString sub = dir + QStringLiteral("/%1x%1").arg(size);
    if (!QDir().mkpath(sub))
        return false;
    return image.save(sub + QStringLiteral("/kzm.png"), "PNG");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <output dir> <size>...\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Sizes are checked one at a time, so icons for the sizes before a bad one are already
        // written.
        if (!ok || size <= 0 || size > 4096) {
            std::fprintf(stderr, "bad size: %s\n", argv[i]);
            return 2;
        }
        if (!writeIcon(dir, size)) {
            std::fprintf(stderr, "cannot write the %dx%d icon under %s\n", size, size, argv[1]);
            return 1;
        }
    }
    return 0;
}
