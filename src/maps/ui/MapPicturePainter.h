#pragma once

#include "maps/MapPlan.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

namespace kzm {

// The pictures of maps, drawn or decoded off the GUI thread (QImage and
// QPainter on an image need no window system).
namespace mappicture {

// The longer side of every map picture, in pixels.
constexpr int LongSide = 256;
constexpr int Margin = 8;
// A levelshot larger than this is refused unread: no real one comes near.
constexpr int MaxLevelshotSide = 4096;
constexpr qint64 MaxLevelshotBytes = qint64(32) << 20;

inline QColor background()
{
    return QColor(16, 18, 24);
}
inline QColor lowFloor()
{
    return QColor(46, 64, 96);
}
inline QColor highFloor()
{
    return QColor(232, 226, 200);
}
inline QColor startColour(bsp::StartKind kind)
{
    switch (kind) {
    case bsp::StartKind::RedTeam:
        return QColor(230, 30, 30);
    case bsp::StartKind::BlueTeam:
        return QColor(40, 100, 255);
    case bsp::StartKind::Deathmatch:
        break;
    }
    return QColor(255, 214, 0);
}

// A top-down plan: the floors filled, lower ones first, shaded from dark
// (lowest) to light (highest), north up, fitted into LongSide with the
// map's proportions kept; the player starts marked on top in their colours.
QImage drawPlan(const bsp::MapPlan &plan);

// Where the plan draws a point of the map, for a picture of that plan.
QPointF planPosition(const bsp::MapPlan &plan, bsp::PlanPoint point);

// A levelshot decoded from its bytes by its extension ("png", "jpg", "tga",
// "pcx"), scaled to fit LongSide; nullopt when this build cannot decode the
// format (say a Qt without a JPEG reader) or the bytes are not a picture of
// it, so the caller draws the plan instead.
std::optional<QImage> decodeLevelshot(const QByteArray &bytes, const QString &extension);

// The picture's longer side brought to LongSide.
QImage fitted(const QImage &image);

} // namespace mappicture

} // namespace kzm
