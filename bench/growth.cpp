// bench-links: Qt6::Core kzm_testsupport
// How start-up grows with the install: the time to the first painted frame and
// the peak memory of the launcher at 100, 1,000, 10,000 and 100,000 loose maps,
// packaged maps, bots (up to the table's 5,000) and skins, each axis grown
// alone from a small base install, offscreen. The programs start in turn,
// round after round, the base install in every round.
//
// Printed per axis and size: the cost per item above the base install. The
// figures:
// - <axis>_knee: the cost per item from the second-largest size to the
//   largest against the cost per item from the third-largest to the second:
//   a straight line has a ratio near 1, a knee a large one (goal 1.25x). For
//   what the first frame does not show (the packaged maps, the bots and the
//   skins), which is read after it, the whole start is timed, until the
//   program has read everything (KZM_QUIT_WHEN_LOADED): that is where their
//   cost lies;
// - <axis>_before_first_frame, for those: the start to the first frame at
//   the largest size against the base install's in the same round (paired),
//   goal 1.05x: no cost per item before the first frame;
// - <axis>_memory_knee: the same knee for peak memory (of the whole start,
//   for those three).
#include "BenchFigures.h"
#include "BenchSupport.h"
#include "StartupInstall.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using kzm::bench::Install;
using kzm::bench::InstallShape;
using kzm::bench::median;

constexpr int kRounds = 9;
constexpr InstallShape kBase{.maps = 10, .models = 1, .skinsPerModel = 1, .bots = 1, .teams = 0};

struct Axis
{
    const char *name;
    std::vector<int> sizes;
    bool shownInFirstFrame;
    InstallShape (*shape)(int size);
};

const std::vector<Axis> &axes()
{
    static const std::vector<Axis> all = {
        {"loose_maps", {100, 1000, 10000, 100000}, true,
         [](int n) {
             InstallShape s = kBase;
             s.maps = n;
             return s;
         }},
        {"packaged_maps", {100, 1000, 10000, 100000}, false,
         [](int n) {
             InstallShape s = kBase;
             s.packagedMaps = n;
             return s;
         }},
        {"bots", {100, 1000, 5000}, false,
         [](int n) {
             InstallShape s = kBase;
             s.bots = n;
             return s;
         }},
        // Up to 250 folders, then more skins a folder.
        {"skins", {100, 1000, 10000, 100000}, false,
         [](int n) {
             InstallShape s = kBase;
             s.models = std::min(250, std::max(1, n / 100));
             s.skinsPerModel = n / s.models;
             return s;
         }},
    };
    return all;
}

struct Start
{
    std::string name;
    std::shared_ptr<Install> install;
    bool untilLoaded = false; // to the end of the whole start, not the first frame
};

// The name of a start timed to the end of the whole start.
std::string loadedKey(const std::string &name)
{
    return name + "_loaded";
}

struct Samples
{
    std::vector<double> ms;
    std::vector<double> kib;
};

std::map<std::string, Samples> &samples()
{
    static std::map<std::string, Samples> all;
    return all;
}

std::string key(const Axis &axis, int size)
{
    return std::string(axis.name) + "_" + std::to_string(size);
}

void GrowthInTurn(benchmark::State &state)
{
    static std::vector<Start> starts;
    if (starts.empty()) {
        auto base = std::make_shared<Install>(kBase);
        starts.push_back({"base", base});
        starts.push_back({loadedKey("base"), base, true});
        for (const Axis &axis : axes())
            for (int size : axis.sizes) {
                auto install = std::make_shared<Install>(axis.shape(size));
                starts.push_back({key(axis, size), install});
                if (!axis.shownInFirstFrame)
                    starts.push_back({loadedKey(key(axis, size)), install, true});
            }
    }
    for (const Start &s : starts) {
        if (!s.install->ok) {
            state.SkipWithError("could not build the game installs");
            return;
        }
        // One untimed start each, so every timed one finds the same warm caches.
        if (!kzm::bench::runChild(KZM_PROGRAM_PATH, s.install->config, {}, s.untilLoaded).ok) {
            state.SkipWithError(("the program did not start and end cleanly on " + s.name).c_str());
            return;
        }
    }
    size_t round = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < starts.size(); ++i) {
            const Start &s = starts[(round + i) % starts.size()];
            const kzm::bench::ChildRun run =
                kzm::bench::runChild(KZM_PROGRAM_PATH, s.install->config, {}, s.untilLoaded);
            if (!run.ok) {
                state.SkipWithError(("the program did not start and end cleanly on " + s.name).c_str());
                return;
            }
            samples()[s.name].ms.push_back(run.seconds * 1e3);
            samples()[s.name].kib.push_back(double(run.peakKiB));
        }
        ++round;
    }
}

BENCHMARK(GrowthInTurn)->Iterations(kRounds)->Unit(benchmark::kSecond);

double pairedRatio(const std::vector<double> &values, const std::vector<double> &floors)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(values.size(), floors.size()); ++i)
        ratios.push_back(floors[i] > 0 ? values[i] / floors[i] : NAN);
    return median(ratios);
}

} // namespace

int main(int argc, char **argv)
{
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    const double baseMs = median(samples()["base"].ms);
    const double baseKiB = median(samples()["base"].kib);
    const double baseLoadedMs = median(samples()[loadedKey("base")].ms);
    const double baseLoadedKiB = median(samples()[loadedKey("base")].kib);
    std::printf(
        "start-up growth over %d rounds (medians): base install %.1f ms, %.0f KiB to the first frame, "
        "%.1f ms, %.0f KiB to the end of the whole start\n",
        kRounds, baseMs, baseKiB, baseLoadedMs, baseLoadedKiB);
    for (const Axis &axis : axes()) {
        // The knee of the whole start: for what the first frame shows, that is its start.
        const bool whole = !axis.shownInFirstFrame;
        std::vector<double> ms, kib;
        for (int size : axis.sizes) {
            const Samples &shown = samples()[key(axis, size)];
            const Samples &s = whole ? samples()[loadedKey(key(axis, size))] : shown;
            ms.push_back(median(s.ms));
            kib.push_back(median(s.kib));
            const double fromMs = whole ? baseLoadedMs : baseMs;
            const double fromKiB = whole ? baseLoadedKiB : baseKiB;
            std::printf("  %-14s %7d: %9.1f ms %8.0f KiB   %8.3f us and %7.3f KiB an item%s", axis.name, size,
                        ms.back(), kib.back(), (ms.back() - fromMs) * 1e3 / size,
                        (kib.back() - fromKiB) / size, whole ? " (whole start)" : "");
            if (whole)
                std::printf("; first frame %.1f ms, %8.3f us an item", median(shown.ms),
                            (median(shown.ms) - baseMs) * 1e3 / size);
            std::printf("\n");
        }
        const size_t n = axis.sizes.size();
        const auto slope = [&](const std::vector<double> &v, size_t hi) {
            return (v[hi] - v[hi - 1]) / (axis.sizes[hi] - axis.sizes[hi - 1]);
        };
        const std::string figure = std::string("growth.") + axis.name;
        kzm::bench::printFigure(figure + "_knee", slope(ms, n - 1) * 1e3, slope(ms, n - 2) * 1e3, "us/item", 1.25);
        kzm::bench::printFigure(figure + "_memory_knee", slope(kib, n - 1), slope(kib, n - 2), "KiB/item", 1.25);
        if (whole) {
            const std::string largest = key(axis, axis.sizes.back());
            kzm::bench::printPairedFigure(figure + "_before_first_frame", median(samples()[largest].ms),
                                          baseMs, pairedRatio(samples()[largest].ms, samples()["base"].ms),
                                          "ms", 1.05);
        }
    }
    return 0;
}
