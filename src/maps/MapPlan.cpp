/*
 * Turns a map file into a top-down plan: floor polygons, player starts and the bounds around both.
 * readMapPlan checks the header, fetches the lumps it needs through the caller's read function and
 * then decodes them; parseMapPlan does the same for bytes already in memory. A floor is reached
 * through a chain of indices, from face to surface edge to edge to vertex, and a face with a
 * broken link is dropped whole. Bounds are measured last, once points, floors and starts are
 * complete.
 */
#include "maps/MapPlan.h"

#include "maps/BspEntities.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace kzm::bsp {

namespace {

// The values are positions in the header's lump table and also index the arrays of lumps and of
// their bytes, so they follow the file format and cannot be renumbered.
enum Lumps { Entities = 0, Planes = 1, Vertices = 2, TexInfo = 5, Faces = 6, Edges = 11, SurfEdges = 12 };
constexpr int LumpCount = 19;
constexpr qsizetype PlaneSize = 20;
constexpr qsizetype VertexSize = 12;
constexpr qsizetype TexInfoSize = 76;
constexpr qsizetype FaceSize = 20;
constexpr qsizetype EdgeSize = 4;
constexpr qsizetype SurfEdgeSize = 4;
// Where the entity text is longer, only this much is read for the starts.
constexpr qint64 MaxPlanEntityRead = qint64(8) << 20;
// Faces whose normal leans less than this towards the sky are walls or
// ceilings: seen from above, only floors and slopes show.
constexpr float FloorNormal = 0.2f;

// Built byte by byte, so it works at unaligned addresses and on a host of either byte order: 01 02
// 00 00 gives 513. The caller must make sure that four bytes are there.
quint32 u32(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}
qint32 s32(const char *at)
{
    return qint32(u32(at));
}
quint16 u16(const char *at)
{
    const auto *b = reinterpret_cast<const unsigned char *>(at);
    return quint16(b[0] | b[1] << 8);
}
qint16 s16(const char *at)
{
    return qint16(u16(at));
}
float f32(const char *at)
{
    const quint32 u = u32(at);
    float f;
    // Copies the bits as they are, so the result may be infinite or not a number; the callers test
    // for that.
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// Wider than the file's 32-bit fields, so that sums and differences of these values cannot
// overflow.
struct Lump
{
    qint64 offset = 0;
    qint64 length = 0;
};

std::optional<std::array<Lump, LumpCount>> lumpsOf(QByteArrayView header, qint64 fileSize)
{
    if (header.size() < HeaderSize || std::memcmp(header.data(), "IBSP", 4) != 0 ||
        s32(header.data() + 4) != Version)
        return std::nullopt;
    std::array<Lump, LumpCount> lumps;
    for (int i = 0; i < LumpCount; ++i) {
        // Ident and version take 8 bytes and each lump 8 more, so the faces, lump 6, are described
        // at byte 56.
        const char *at = header.data() + 8 + 8 * i;
        const Lump lump{s32(at), s32(at + 4)};
        // The offset is tested first, so fileSize - offset is not negative. An empty lump right at
        // the end of the file passes. One bad lump refuses the file, even a lump the plan does not
        // use.
        if (lump.offset < 0 || lump.length < 0 || lump.offset > fileSize ||
            lump.length > fileSize - lump.offset)
            return std::nullopt;
        lumps[size_t(i)] = lump;
    }
    return lumps;
}

std::optional<MapPlan> fail(QString *error, const char *reason)
{
    if (error)
        *error = QString::fromLatin1(reason);
    return std::nullopt;
}

bool finite(float f)
{
    // Huge finite values are refused too, so sums and differences of accepted coordinates stay far
    // from the limits of float.
    return std::isfinite(f) && std::fabs(f) < 1e9f;
}

std::optional<PlanPoint> originOf(QByteArrayView value)
{
    const QList<QByteArrayView> parts = [&] {
        QList<QByteArrayView> out;
        qsizetype at = 0;
        // Stops at a fourth part, which is enough to show that there are too many, however long
        // the value is.
        while (at < value.size() && out.size() < 4) {
            while (at < value.size() && value[at] == ' ')
                ++at;
            const qsizetype start = at;
            while (at < value.size() && value[at] != ' ')
                ++at;
            if (at > start)
                out.append(value.sliced(start, at - start));
        }
        return out;
    }();
    if (parts.size() != 3)
        return std::nullopt;
    // The third number must be present but is not parsed, as the plan is flat: "128 -64 24" gives
    // x 128 and y -64.
    bool okX = false, okY = false;
    const float x = parts[0].toFloat(&okX);
    const float y = parts[1].toFloat(&okY);
    if (!okX || !okY || !finite(x) || !finite(y))
        return std::nullopt;
    return PlanPoint{x, y};
}

std::optional<StartKind> startKindOf(QByteArrayView classname)
{
    if (classname == "info_player_deathmatch")
        return StartKind::Deathmatch;
    if (classname == "info_player_team1")
        return StartKind::RedTeam;
    if (classname == "info_player_team2")
        return StartKind::BlueTeam;
    return std::nullopt;
}

void readStarts(QByteArrayView text, MapPlan &plan)
{
    forEachEntity(text, MaxPlanEntities, [&plan](std::span<const EntityField> fields) {
        std::optional<StartKind> kind;
        std::optional<PlanPoint> at;
        // The keys may come in either order, so the entity is judged after its last field. Where a
        // key is repeated the last one counts, even if its value cannot be used.
        for (const EntityField &field : fields) {
            if (field.key == "classname")
                kind = startKindOf(field.value);
            else if (field.key == "origin")
                at = originOf(field.value);
        }
        if (kind && at)
            plan.starts.push_back(PlayerStart{*at, *kind});
    });
}

void readFloors(const std::array<QByteArray, LumpCount> &data, MapPlan &plan)
{
    const QByteArray &planes = data[Planes];
    const QByteArray &vertices = data[Vertices];
    const QByteArray &texinfo = data[TexInfo];
    const QByteArray &faces = data[Faces];
    const QByteArray &edges = data[Edges];
    const QByteArray &surfedges = data[SurfEdges];
    // Whole records only: a remainder at the end of a lump is ignored. An empty lump counts 0, so
    // the checks below turn away each face that needs it.
    const qint64 planeCount = planes.size() / PlaneSize;
    const qint64 vertexCount = vertices.size() / VertexSize;
    const qint64 texinfoCount = texinfo.size() / TexInfoSize;
    const qint64 faceCount = faces.size() / FaceSize;
    const qint64 edgeCount = edges.size() / EdgeSize;
    const qint64 surfedgeCount = surfedges.size() / SurfEdgeSize;

    plan.floors.reserve(size_t(faceCount / 3));
    for (qint64 f = 0; f < faceCount; ++f) {
        const char *face = faces.constData() + f * FaceSize;
        const qint64 planeNumber = u16(face);
        const bool back = s16(face + 2) != 0;
        const qint64 firstEdge = s32(face + 4);
        const qint64 edgesOfFace = s16(face + 8);
        const qint64 info = s16(face + 10);
        // Comparing with surfedgeCount - edgesOfFace keeps the face's whole run inside the lump:
        // of 10 surface edges, a face with 4 may start at 6 at the latest. Where the face has more
        // edges than the lump, the difference is negative and the face is skipped.
        if (planeNumber >= planeCount || info < 0 || info >= texinfoCount || firstEdge < 0 ||
            edgesOfFace < 3 || edgesOfFace > MaxFaceEdges || firstEdge > surfedgeCount - edgesOfFace)
            continue;
        // The flags follow the eight floats of the two texture axes, hence byte 32.
        if (u32(texinfo.constData() + info * TexInfoSize + 32) & NeverDrawn)
            continue;
        // The third part of the plane's normal. Faces on both sides share one plane, and back
        // marks those that look against its normal.
        float up = f32(planes.constData() + planeNumber * PlaneSize + 8);
        if (back)
            up = -up;
        // For a unit normal this is the cosine of the slope, so slopes up to about 78 degrees
        // count as floors. Written with a negation so that a value that is not a number is skipped
        // too.
        if (!(up >= FloorNormal))
            continue;
        // Ends the loop, so later faces are left out even if they would fit; the floors found so
        // far are kept.
        if (qint64(plan.points.size()) + edgesOfFace > MaxPlanPoints)
            break;

        // Where this face's points begin, and the size to go back to if the face turns out broken.
        const size_t first = plan.points.size();
        double heights = 0;
        bool whole = true;
        for (qint64 e = 0; e < edgesOfFace && whole; ++e) {
            const qint64 surfedge = s32(surfedges.constData() + (firstEdge + e) * SurfEdgeSize);
            // A negative number means that the edge is walked backwards: -7 is edge 7 starting
            // from its second vertex. In 64 bits even the lowest 32-bit value can be negated.
            const qint64 edge = surfedge < 0 ? -surfedge : surfedge;
            if (edge >= edgeCount) {
                whole = false;
                break;
            }
            const char *pair = edges.constData() + edge * EdgeSize;
            const qint64 vertex = surfedge < 0 ? u16(pair + 2) : u16(pair);
            if (vertex >= vertexCount) {
                whole = false;
                break;
            }
            const char *v = vertices.constData() + vertex * VertexSize;
            const float x = f32(v), y = f32(v + 4), z = f32(v + 8);
            if (!finite(x) || !finite(y) || !finite(z)) {
                whole = false;
                break;
            }
            // One point for each edge, the vertex it starts from; the outline closes from the last
            // point back to the first.
            plan.points.push_back(PlanPoint{x, y});
            heights += z;
        }
        if (!whole) {
            // Takes back the points of a face that broke off midway, so that points holds corners
            // of kept floors alone and measure can use them all.
            plan.points.resize(first);
            continue;
        }
        plan.floors.push_back(
            PlanFloor{float(heights / double(edgesOfFace)), quint32(first), quint32(edgesOfFace)});
    }
}

void measure(MapPlan &plan)
{
    bool any = false;
    const auto take = [&](PlanPoint p) {
        // The first point sets both corners. Starting from 0, 0 instead would stretch the bounds
        // of a map that lies far from the origin.
        if (!any) {
            plan.min = plan.max = p;
            any = true;
            return;
        }
        plan.min.x = std::min(plan.min.x, p.x);
        plan.min.y = std::min(plan.min.y, p.y);
        plan.max.x = std::max(plan.max.x, p.x);
        plan.max.y = std::max(plan.max.y, p.y);
    };
    for (const PlanPoint &p : plan.points)
        take(p);
    for (const PlayerStart &s : plan.starts)
        take(s.at);
    // Without floors the heights stay 0, and there is no element for the iterators to point to.
    if (!plan.floors.empty()) {
        const auto [low, high] =
            std::minmax_element(plan.floors.cbegin(), plan.floors.cend(),
                                [](const PlanFloor &a, const PlanFloor &b) { return a.height < b.height; });
        plan.lowest = low->height;
        plan.highest = high->height;
    }
}

} // namespace

bool looksLikeMapFile(QByteArrayView header, qint64 fileSize)
{
    return lumpsOf(header, fileSize).has_value();
}

std::optional<MapPlan> readMapPlan(qint64 fileSize, const ReadAt &read, QString *error)
{
    const std::optional<QByteArray> header = read(0, HeaderSize);
    if (!header)
        return fail(error, "the file cannot be read");
    const auto lumps = lumpsOf(*header, fileSize);
    if (!lumps)
        return fail(error, "the file is no Quake II map");

    struct Wanted
    {
        int lump;
        qint64 length;
    };
    std::vector<Wanted> wanted;
    qint64 total = 0;
    for (const int lump : {Entities, Planes, Vertices, TexInfo, Faces, Edges, SurfEdges}) {
        // The entity text may be cut short, at the cost of the starts beyond. Geometry is not cut,
        // as its lumps point into one another; too much of it is refused below, before anything is
        // allocated for it.
        const qint64 length =
            lump == Entities ? std::min((*lumps)[lump].length, MaxPlanEntityRead) : (*lumps)[lump].length;
        total += length;
        wanted.push_back(Wanted{lump, length});
    }
    if (total > MaxPlanRead)
        return fail(error, "the map's geometry is larger than any map's");
    std::sort(wanted.begin(), wanted.end(), [&](const Wanted &a, const Wanted &b) {
        return (*lumps)[size_t(a.lump)].offset < (*lumps)[size_t(b.lump)].offset;
    });

    std::array<QByteArray, LumpCount> data;
    for (const Wanted &w : wanted) {
        // An empty lump leaves its array empty, which the readers take as no records, so a map
        // without faces can still show its starts.
        if (w.length == 0)
            continue;
        std::optional<QByteArray> bytes = read((*lumps)[size_t(w.lump)].offset, w.length);
        // The lumps were checked against fileSize, so a short read means that the source holds
        // less than the size it was given with.
        if (!bytes || bytes->size() != w.length)
            return fail(error, "the file ends before its lumps do");
        data[size_t(w.lump)] = std::move(*bytes);
    }

    MapPlan plan;
    readFloors(data, plan);
    readStarts(data[Entities], plan);
    // Moves the floors but not their points, which each floor still finds through first and count.
    // Floors of equal height keep the order of the file.
    std::stable_sort(plan.floors.begin(), plan.floors.end(),
                     [](const PlanFloor &a, const PlanFloor &b) { return a.height < b.height; });
    if (plan.floors.empty() && plan.starts.empty())
        return fail(error, "the map holds nothing to draw");
    measure(plan);
    return plan;
}

std::optional<MapPlan> parseMapPlan(QByteArrayView file, QString *error)
{
    return readMapPlan(
        file.size(),
        [file](qint64 offset, qint64 length) -> std::optional<QByteArray> {
            // A request past the end is clipped, not refused; readMapPlan sees from the size that
            // bytes are missing. The bytes are copied, and the captured view is used just while
            // this call runs.
            if (offset < 0 || offset > file.size())
                return std::nullopt;
            return file.sliced(qsizetype(offset), qsizetype(std::min(length, file.size() - offset)))
                .toByteArray();
        },
        error);
}

} // namespace kzm::bsp
