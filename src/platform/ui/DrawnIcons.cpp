/*
 * Paints the button pictures from shapes whenever one is asked for, keeping no pixmaps.
 * drawnIcon() hands QIcon an engine whose only state is which picture it draws. Requests for a
 * pixmap go through scaledPixmap(), which has paint() draw on a transparent pixmap, so shape and
 * colour are settled in paint() alone.
 */
#include "platform/ui/DrawnIcons.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

namespace kzm {

namespace {

class DrawnIconEngine final : public QIconEngine
{
public:
    explicit DrawnIconEngine(DrawnIcon which) : m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Read at each paint and not kept, so a picture drawn after a palette change has the new
        // colour.
        const QPalette palette = QGuiApplication::palette();
        const QColor colour = palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active,
                                            QPalette::ButtonText);
        // Drawn on a square of 16 units, centred in the rectangle.
        const qreal side = qMin(rect.width(), rect.height());
        // The painter may be the caller's: its transform, pen and brush must come back unchanged.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A rectangle 32 by 20 at the origin gives side 20: the drawing starts at x 6, and one
        // unit is 1.25 wide.
        painter->translate(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 16, side / 16);
        switch (m_which) {
        case DrawnIcon::ArrowLeft: {
            QPainterPath arrow;
            // From the tip round the outline, mirrored about y 8: the head spans 2.5 to 13.5, the
            // shaft 5.5 to 10.5.
            arrow.moveTo(2, 8);
            arrow.lineTo(8, 2.5);
            arrow.lineTo(8, 5.5);
            arrow.lineTo(14, 5.5);
            arrow.lineTo(14, 10.5);
            arrow.lineTo(8, 10.5);
            arrow.lineTo(8, 13.5);
            arrow.closeSubpath();
            painter->fillPath(arrow, colour);
            break;
        }
        case DrawnIcon::Trash: {
            QPen pen(colour, 1.4);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawLine(QPointF(2.5, 4), QPointF(13.5, 4));               // lid
            painter->drawPolyline(QPolygonF({{6, 4}, {6.5, 2}, {9.5, 2}, {10, 4}})); // handle
            painter->drawPolygon(QPolygonF({{4, 5.5}, {12, 5.5}, {11, 14}, {5, 14}})); // can
            painter->drawLine(QPointF(6.7, 7.5), QPointF(7, 12));
            painter->drawLine(QPointF(9.3, 7.5), QPointF(9, 12));
            break;
        }
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Size 16 by 16 at scale 2 makes 32 by 32 pixels. With the ratio set, the painter still
        // counts 16 by 16, so the rectangle below is the unscaled size.
        QPixmap picture(size * scale);
        picture.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined until filled.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return picture;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // Matches the square paint() draws: 24 by 16 asked for gives 16 by 16.
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }

    QString key() const override { return QStringLiteral("DrawnIconEngine"); }
    // The caller owns the copy; QIcon asks for one when it must part from an icon it shares.
    QIconEngine *clone() const override { return new DrawnIconEngine(m_which); }

private:
    DrawnIcon m_which;
};

} // namespace

QIcon drawnIcon(DrawnIcon which)
{
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new DrawnIconEngine(which));
}

} // namespace kzm
