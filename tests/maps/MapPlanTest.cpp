/*
 * Builds a small BSP map in memory and checks the plan read from it: which floors and starts it
 * keeps, the extent, and the order and size of the reads. The intact map goes through both entry
 * points, one taking the whole byte array and one taking a file size and a read callback. The
 * parameterised test then overwrites a few bytes of a fresh copy for each case and compares the
 * number of floors left. Those patches find their place through the lump directory at the head of
 * the bytes, so they don't depend on where the builder puts a lump.
 */
#include "maps/MapPlan.h"

#include "support/BspMapBuilder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>

using namespace kzm;
using kzm::test::BspMapBuilder;

namespace {

using Surface = BspMapBuilder::Surface;

// Two rooms at different heights that share no corner, a sky and a trigger
// face, and one start of each kind.
QByteArray twoRooms()
{
    BspMapBuilder map("Two Rooms");
    map.addRoom(0, 0, 100, 100, 0, 128);
    // Sharing no corner with the first room matters to the hostile cases: spoiling vertex 0 or
    // edge 0 must cost one floor and leave this one whole.
    map.addRoom(200, 0, 300, 100, 64, 192);
    // Both faces lie outside the rooms, so taking either in by mistake would move the extent: the
    // sky to x 500 and height 300, the trigger to x -200.
    map.addFlat(400, 0, 500, 100, 300, Surface::Sky);
    map.addFlat(-200, 0, -100, 100, 0, Surface::Trigger);
    map.addStart("info_player_deathmatch", 50, 50, 24);
    map.addStart("info_player_team1", 250, 20, 88);
    map.addStart("info_player_team2", 250, 80, 88);
    map.addStart("info_player_start", 60, 60, 24);
    return map.bytes();
}

qint64 lumpOffset(const QByteArray &bytes, int lump)
{
    // A directory entry is an offset and a length of four bytes each, after eight bytes of header.
    // Lump 6 thus has its offset at byte 56 and its length at 60.
    qint32 value;
    std::memcpy(&value, bytes.constData() + 8 + 8 * lump, 4);
    return value;
}

// The type of the value decides how many bytes are overwritten, so callers cast to the exact field
// width. Nothing checks the range: at plus that width must stay inside the array.
template <typename T> void poke(QByteArray &bytes, qint64 at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

constexpr int Vertices = 2, Faces = 6, Edges = 11, SurfEdges = 12;
// The first room's floor is face 0; its first surface edge is 0, and its
// first corner vertex 0.
qint64 face0(const QByteArray &b)
{
    return lumpOffset(b, Faces);
}

struct HostileCase
{
    const char *name;
    std::function<void(QByteArray &)> spoil;
    // Counts from the two floors of the intact map, so 1 means that only the damaged face was
    // dropped.
    int floorsLeft; // -1: no plan at all
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase for a failure to show the case's name.
void PrintTo(const HostileCase &c, std::ostream *os)
{
    *os << c.name;
}

class HostileMap : public ::testing::TestWithParam<HostileCase>
{
};

} // namespace

TEST(MapPlan, HoldsTheFloorsAndStartsAndNothingNeverDrawn)
{
    QString error;
    const auto plan = bsp::parseMapPlan(twoRooms(), &error);
    ASSERT_TRUE(plan) << qPrintable(error);
    // Ceilings and walls are not seen from above; sky and trigger faces are never drawn.
    ASSERT_EQ(plan->floors.size(), 2u);
    EXPECT_EQ(plan->floors[0].height, 0.f);
    EXPECT_EQ(plan->floors[1].height, 64.f);
    EXPECT_EQ(plan->lowest, 0.f);
    EXPECT_EQ(plan->highest, 64.f);
    for (const bsp::PlanFloor &floor : plan->floors) {
        EXPECT_EQ(floor.count, 4u);
        // Corners of all floors share one points array; a floor is the run of count entries
        // starting at first.
        for (quint32 i = 0; i < floor.count; ++i)
            EXPECT_LE(plan->points[floor.first + i].x, 300.f); // not the sky's 400..500
    }
    // The extent is the rooms' and the starts', never the sky's or the trigger's.
    EXPECT_EQ(plan->min.x, 0.f);
    EXPECT_EQ(plan->max.x, 300.f);
    EXPECT_EQ(plan->min.y, 0.f);
    EXPECT_EQ(plan->max.y, 100.f);
    // A single-player start is no deathmatch start.
    ASSERT_EQ(plan->starts.size(), 3u);
    EXPECT_EQ(plan->starts[0].kind, bsp::StartKind::Deathmatch);
    EXPECT_EQ(plan->starts[0].at.x, 50.f);
    EXPECT_EQ(plan->starts[1].kind, bsp::StartKind::RedTeam);
    EXPECT_EQ(plan->starts[2].kind, bsp::StartKind::BlueTeam);
    EXPECT_EQ(plan->starts[2].at.y, 80.f);
}

TEST(MapPlan, ReadsTheLumpsInTheOrderTheyLieSoACompressedEntryIsReadOnce)
{
    const QByteArray bytes = twoRooms();
    std::vector<qint64> offsets;
    const auto plan = bsp::readMapPlan(bytes.size(), [&](qint64 offset, qint64 length) {
        offsets.push_back(offset);
        return std::optional<QByteArray>(bytes.mid(offset, length));
    });
    ASSERT_TRUE(plan);
    // Equal neighbours still count as sorted, so empty lumps at the same offset would pass.
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
    EXPECT_EQ(offsets.front(), 0);
}

TEST(MapPlan, RefusesGeometryLargerThanAnyMapsBeforeReadingIt)
{
    QByteArray bytes = twoRooms();
    // The claimed size only has to exceed the patched lump's end; with the real size the lump
    // would run past the file and be refused for that instead.
    const qint64 claimed = qint64(1) << 30;
    poke(bytes, 8 + 8 * SurfEdges + 4, qint32(bsp::MaxPlanRead)); // inside a file as large as claimed
    int reads = 0;
    QString error;
    const auto plan = bsp::readMapPlan(
        claimed,
        [&](qint64 offset, qint64 length) {
            ++reads;
            return std::optional<QByteArray>(bytes.mid(offset, length));
        },
        &error);
    EXPECT_FALSE(plan);
    EXPECT_EQ(reads, 1); // the header only
    EXPECT_FALSE(error.isEmpty());
}

TEST_P(HostileMap, LeavesOutWhatIsBrokenAndReadsNothingOutsideTheLumps)
{
    QByteArray bytes = twoRooms();
    GetParam().spoil(bytes);
    const auto plan = bsp::parseMapPlan(bytes);
    // A refused map has no plan to look into, so the case ends here.
    if (GetParam().floorsLeft < 0) {
        EXPECT_FALSE(plan);
        return;
    }
    ASSERT_TRUE(plan);
    EXPECT_EQ(int(plan->floors.size()), GetParam().floorsLeft);
    // The patches that still give a plan touch geometry only, so the starts must all survive.
    EXPECT_EQ(plan->starts.size(), 3u);
}

// Offsets added to face0 pick a field of the face: 0 the plane, 4 the first surface edge, 8 the
// edge count, 10 the texture info. Directory patches use 8 + 8 * lump for the offset and 4 more
// for the length.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileMap,
    ::testing::Values(
        HostileCase{"a header cut short", [](QByteArray &b) { b.truncate(100); }, -1},
        HostileCase{"another version", [](QByteArray &b) { poke(b, 4, qint32(37)); }, -1},
        HostileCase{"a lump past the end",
                    [](QByteArray &b) { poke(b, 8 + 8 * Faces + 4, qint32(b.size())); }, -1},
        HostileCase{"a lump at a negative offset", [](QByteArray &b) { poke(b, 8 + 8 * Edges, qint32(-4)); },
                    -1},
        HostileCase{"a plane beyond the planes", [](QByteArray &b) { poke(b, face0(b), quint16(0xffff)); },
                    1},
        HostileCase{"texture info beyond the lump",
                    [](QByteArray &b) { poke(b, face0(b) + 10, qint16(999)); }, 1},
        HostileCase{"negative texture info", [](QByteArray &b) { poke(b, face0(b) + 10, qint16(-1)); }, 1},
        HostileCase{"edges beyond the surface edges",
                    [](QByteArray &b) { poke(b, face0(b) + 4, qint32(1 << 30)); }, 1},
        HostileCase{"a negative first edge", [](QByteArray &b) { poke(b, face0(b) + 4, qint32(-2)); }, 1},
        HostileCase{"more edges than a face has",
                    [](QByteArray &b) { poke(b, face0(b) + 8, qint16(bsp::MaxFaceEdges + 1)); }, 1},
        HostileCase{"two edges", [](QByteArray &b) { poke(b, face0(b) + 8, qint16(2)); }, 1},
        HostileCase{"a surface edge beyond the edges",
                    [](QByteArray &b) { poke(b, lumpOffset(b, SurfEdges), qint32(100000)); }, 1},
        HostileCase{
            "the smallest surface edge",
            [](QByteArray &b) { poke(b, lumpOffset(b, SurfEdges), std::numeric_limits<qint32>::min()); }, 1},
        HostileCase{"an edge to a vertex beyond the vertices",
                    [](QByteArray &b) { poke(b, lumpOffset(b, Edges) + 4, quint16(0xffff)); }, 1},
        HostileCase{
            "a corner that is not a number",
            [](QByteArray &b) { poke(b, lumpOffset(b, Vertices), std::numeric_limits<float>::quiet_NaN()); },
            1},
        HostileCase{"an infinite corner",
                    [](QByteArray &b) {
                        // Eight bytes in is the height, the third float of the vertex; the case
                        // before spoils x.
                        poke(b, lumpOffset(b, Vertices) + 8, std::numeric_limits<float>::infinity());
                    },
                    1},
        HostileCase{"no faces at all", [](QByteArray &b) { poke(b, 8 + 8 * Faces + 4, qint32(0)); }, 0}));
