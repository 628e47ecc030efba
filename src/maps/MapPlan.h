#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kzm::bsp {

// What a top-down plan of a map needs from its file: the floors (the faces
// that look up, less those never drawn) and the player starts. Read from the
// lumps of a Quake II map file: planes, vertices, texture info, faces, edges,
// surface edges and the entity text. The file is hostile: every count and
// index is checked against the lumps it points into, and the work and memory
// are bounded by the limits below, whatever the file claims.
constexpr qsizetype HeaderSize = 8 + 19 * 8; // ident, version, 19 lumps
// The lumps read are never more than this in all: the geometry of the largest
// maps made is a few megabytes.
constexpr qint64 MaxPlanRead = qint64(64) << 20;
// A face of more edges than this is left out (the map tools write at most 64).
constexpr int MaxFaceEdges = 256;
// Points of all floors together; faces beyond are left out.
constexpr qint64 MaxPlanPoints = qint64(1) << 22;
constexpr qsizetype MaxPlanEntities = qsizetype(1) << 16;

// Texture flags of surfaces the game never draws: sky, and the faces the map
// tools mark as not drawn (triggers, clips), hints and skips.
constexpr quint32 SurfaceSky = 0x4;
constexpr quint32 SurfaceNoDraw = 0x80;
constexpr quint32 SurfaceHint = 0x100;
constexpr quint32 SurfaceSkip = 0x200;
constexpr quint32 NeverDrawn = SurfaceSky | SurfaceNoDraw | SurfaceHint | SurfaceSkip;

struct PlanPoint
{
    float x = 0;
    float y = 0;
};

struct PlanFloor
{
    float height = 0;  // the mean height of its corners
    quint32 first = 0; // into MapPlan::points
    quint32 count = 0;
};

enum class StartKind : quint8 { Deathmatch, RedTeam, BlueTeam };

struct PlayerStart
{
    PlanPoint at;
    StartKind kind = StartKind::Deathmatch;
};

struct MapPlan
{
    std::vector<PlanPoint> points;
    std::vector<PlanFloor> floors; // lowest first
    std::vector<PlayerStart> starts;
    // Over the floors and the starts.
    PlanPoint min;
    PlanPoint max;
    float lowest = 0;
    float highest = 0;
};

// Reads length bytes at offset of the map file; the lumps are asked for in
// the order they lie in the file, so a compressed entry read through once
// will do. Fewer bytes than asked, or nullopt, is a broken file.
using ReadAt = std::function<std::optional<QByteArray>(qint64 offset, qint64 length)>;

// The plan of a map file of fileSize bytes; nullopt with the reason when the
// file is no map, or holds neither a floor nor a start to draw.
std::optional<MapPlan> readMapPlan(qint64 fileSize, const ReadAt &read, QString *error = nullptr);
std::optional<MapPlan> parseMapPlan(QByteArrayView file, QString *error = nullptr);

// True when the bytes begin as a map file of fileSize bytes does: "IBSP",
// version 38 and every lump inside the file.
bool looksLikeMapFile(QByteArrayView header, qint64 fileSize);

} // namespace kzm::bsp
