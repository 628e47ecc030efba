// Feeds arbitrary bytes to the map plan reader as a whole map file. Every
// floor lies inside the points read, no face has more corners than the limit,
// everything read is a finite number inside the plan's bounds, and the work
// stays within the reader's limits.
#include "maps/MapPlan.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "plan invariant broken: %s\n", what);
    std::abort();
}

bool inside(const bsp::MapPlan &plan, bsp::PlanPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= plan.min.x && p.x <= plan.max.x &&
           p.y >= plan.min.y && p.y <= plan.max.y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    qint64 asked = 0;
    const auto plan =
        bsp::readMapPlan(file.size(), [&](qint64 offset, qint64 length) -> std::optional<QByteArray> {
            // The header is read whatever the size; every lump lies inside the file.
            if (offset < 0 || length < 0 || offset > file.size() ||
                (offset > 0 && length > file.size() - offset))
                fail("a read outside the file");
            asked += length;
            return file.sliced(qsizetype(offset), qsizetype(std::min<qint64>(length, file.size() - offset)))
                .toByteArray();
        });
    if (asked > bsp::MaxPlanRead + bsp::HeaderSize)
        fail("more read than the limit");
    if (!plan)
        return 0;
    if (plan->floors.empty() && plan->starts.empty())
        fail("a plan with nothing to draw");
    if (qint64(plan->points.size()) > bsp::MaxPlanPoints)
        fail("more points than the limit");
    float last = -INFINITY;
    for (const bsp::PlanFloor &floor : plan->floors) {
        if (floor.count < 3 || floor.count > quint32(bsp::MaxFaceEdges))
            fail("a floor of too few or too many corners");
        if (size_t(floor.first) + floor.count > plan->points.size())
            fail("a floor outside the points");
        if (!std::isfinite(floor.height) || floor.height < last || floor.height < plan->lowest ||
            floor.height > plan->highest)
            fail("floors out of height order");
        last = floor.height;
    }
    for (const bsp::PlanPoint &p : plan->points)
        if (!inside(*plan, p))
            fail("a point outside the bounds");
    for (const bsp::PlayerStart &s : plan->starts)
        if (!inside(*plan, s.at))
            fail("a start outside the bounds");
    return 0;
}
