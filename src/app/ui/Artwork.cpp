/*
 * Paints the program's pictures with QPainter on transparent pixmaps. The icon and the logo share
 * drawMark, which scales with the box it is given, so one design serves every size; the flag has a
 * path of its own. programIcon returns a QIcon around an engine that holds no pictures at first
 * and fills an ordinary QIcon through iconPixmap when one is needed. Painting pixmaps needs a
 * running QGuiApplication.
 */
#include "app/ui/Artwork.h"

#include <QFont>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kzm {
namespace {

const QColor kNavy(0x1b, 0x2a, 0x49);
const QColor kRust(0xb8, 0x4a, 0x1a);
const QColor kSand(0xe8, 0xc5, 0x6a);

// A crosshair over a ring: the mark used by the icon and the logo.
void drawMark(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    // The radius comes from the width alone, so the box should be square; in a wide, low one the
    // circles would run over the top and bottom.
    const qreal r = box.width() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawEllipse(c, r, r);
    p.setBrush(kRust);
    p.drawEllipse(c, r * 0.72, r * 0.72);
    p.setBrush(kNavy);
    p.drawEllipse(c, r * 0.46, r * 0.46);
    // The line is 12% of the radius but at least one pixel: a 16 pixel icon has r = 7.5, which
    // would give 0.9 and is raised to 1.0.
    QPen cross(kSand, qMax<qreal>(1.0, r * 0.12));
    cross.setCapStyle(Qt::FlatCap);
    p.setPen(cross);
    p.drawLine(QPointF(c.x(), c.y() - r * 0.95), QPointF(c.x(), c.y() + r * 0.95));
    p.drawLine(QPointF(c.x() - r * 0.95, c.y()), QPointF(c.x() + r * 0.95, c.y()));
    p.setPen(Qt::NoPen);
    p.setBrush(kSand);
    p.drawEllipse(c, r * 0.14, r * 0.14);
}

} // namespace

QPixmap iconPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset keeps the smoothed rim inside the pixmap: for side 32 the circle has
    // radius 15.5 around (16, 16).
    drawMark(p, QRectF(0.5, 0.5, side - 1.0, side - 1.0));
    return pixmap;
}

namespace {

// Used both to draw the pictures and to report the sizes, so the two cannot drift apart.
constexpr int kIconSides[] = {16, 24, 32, 48, 64, 128};

// The program icon at its six sizes, drawn the first time a picture of it is
// asked for: a window given the icon at start-up need not paint it to be
// shown. The pictures, once drawn, are an ordinary icon's.
class ProgramIconEngine final : public QIconEngine
{
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The ratio of 1.0 makes size count as real pixels; the overload without it would apply
        // the application's own ratio.
        return drawn().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // The pictures are added for the normal mode, off state only.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int side : kIconSides)
                sizes << QSize(side, side);
        return sizes;
    }
    // The copy starts without pictures and draws its own when first used.
    QIconEngine *clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("KzmProgramIcon"); }
    // Answered without drawing, since asking m_drawn here would call the icon empty until its
    // first use.
    bool isNull() override { return false; }

private:
    const QIcon &drawn()
    {
        // m_drawn is null just until the first addPixmap, so the set is drawn once per engine.
        if (m_drawn.isNull())
            for (int side : kIconSides)
                m_drawn.addPixmap(iconPixmap(side));
        return m_drawn;
    }

    QIcon m_drawn;
};

} // namespace

QIcon programIcon()
{
    return QIcon(new ProgramIconEngine);
}

QPixmap logoPixmap(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, size.width(), size.height());

    QLinearGradient sky(all.topLeft(), all.bottomLeft());
    sky.setColorAt(0.0, kNavy);
    sky.setColorAt(1.0, QColor(0x3c, 0x55, 0x7f));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(all, 6, 6);

    // For the 160 by 200 logo the mark is 88 pixels wide at (36, 24), ending at 112, and the text
    // band runs from 140 to 190, so they do not overlap.
    const qreal side = qMin(all.width(), all.height()) * 0.55;
    drawMark(p, QRectF(all.center().x() - side / 2, all.height() * 0.12, side, side));

    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    font.setPixelSize(qMax(8, int(all.height() * 0.16)));
    p.setFont(font);
    p.setPen(kSand);
    p.drawText(QRectF(0, all.height() * 0.70, all.width(), all.height() * 0.25), Qt::AlignCenter,
               QStringLiteral("K.Z.M."));
    return pixmap;
}

QPixmap ctfFlagPixmap(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    // The pole is a sixteenth of the side wide, 2 pixels at side 32, and never thinner than one
    // pixel.
    p.setPen(QPen(kNavy, qMax<qreal>(1.0, s / 16)));
    p.drawLine(QPointF(s * 0.2, s * 0.08), QPointF(s * 0.2, s * 0.95));
    QPainterPath flag;
    flag.moveTo(s * 0.22, s * 0.1);
    flag.cubicTo(s * 0.45, s * 0.0, s * 0.6, s * 0.25, s * 0.9, s * 0.12);
    flag.lineTo(s * 0.9, s * 0.5);
    flag.cubicTo(s * 0.6, s * 0.62, s * 0.45, s * 0.38, s * 0.22, s * 0.48);
    flag.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd0, 0x20, 0x20));
    p.drawPath(flag);
    return pixmap;
}

} // namespace kzm
