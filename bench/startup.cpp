// bench-links: Qt6::Core
// Whole-process start-up, from exec to the first painted frame, of the
// launcher on a typical and on a large game install, beside two plain Qt
// programs measured in the same rounds: bench/bare (a main window with a
// five-tab strip) and bench/same_controls (the launcher's first frame drawn
// by plain Qt: the same window, font, menu titles, tabs and first-tab
// controls, built the cheapest way, nothing read or bound). Every program
// ends once its window's first frame is painted: right after the delivery of
// the window's first expose with a visible area (KZM_QUIT_WHEN_SHOWN,
// app/ui/QuitAfterFirstFrame.h). The time is the child's own stamp at that
// frame, so what it does to tear itself down afterwards is not counted. Each
// child is reaped with wait4, which gives its peak resident memory.
//
// The programs start one after the other, round after round, each round
// beginning with the next program; every ratio is paired: the median of the
// ratios of two programs' times in the same round, so a round slowed by the
// machine slows both. The goals: the typical install at most 1.05x the same
// controls (what the program adds to what Qt takes for such a window), the
// large install at most 1.1x the typical one (what a large collection adds),
// peak memory at most 1.2x the bare program's, taken over the whole start
// (the launcher reads what its first frame does not show after it).
//
// Every round runs on the offscreen platform and, where an X server can be
// started here (Xvfb), on xcb against it as well; without one the xcb figures
// are left out and the output says so. The large install's own folder
// listing and file reads by plain system calls are printed for reference.
#include "BenchFigures.h"
#include "BenchSupport.h"
#include "StartupInstall.h"
#include "XServer.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kRuns = 60;

using kzm::bench::ChildRun;
using kzm::bench::Install;
using kzm::bench::InstallShape;
using kzm::bench::runChild;

constexpr InstallShape kTypical{.maps = 50, .models = 20, .skinsPerModel = 3, .bots = 100, .teams = 4};
// 250 packages of 100 maps each.
constexpr InstallShape kLarge{.maps = 5000,
                              .models = 250,
                              .skinsPerModel = 100,
                              .bots = 5000,
                              .teams = 200,
                              .packagedMaps = 25000,
                              .mapsPerPackage = 100};

Install &typicalInstall()
{
    static Install install(kTypical);
    return install;
}

Install &largeInstall()
{
    static Install install(kLarge);
    return install;
}

kzm::bench::XServer &xServer()
{
    static kzm::bench::XServer server;
    return server;
}

const std::string &xDisplay()
{
    return xServer().display();
}

struct Samples
{
    std::vector<double> seconds;
    std::vector<double> peakKiB;
};

std::map<std::string, Samples> &samples()
{
    static std::map<std::string, Samples> all;
    return all;
}

using kzm::bench::median;

// One start of a program, recorded under its name; false when it did not
// start and end cleanly.
bool timeOneStart(const std::string &name, const char *program, const QString &configHome,
                  const std::string &display, bool untilLoaded)
{
    const ChildRun run = runChild(program, configHome, display, untilLoaded);
    if (!run.ok)
        return false;
    Samples &s = samples()[name];
    s.seconds.push_back(run.seconds);
    s.peakKiB.push_back(double(run.peakKiB));
    return true;
}

// Listing every folder the large start lists and reading every file it
// reads, with nothing done with the names or bytes.
double largeInstallIo(const std::vector<std::string> &dirs, const std::vector<std::string> &files)
{
    std::vector<char> buffer(1 << 16);
    const auto start = std::chrono::steady_clock::now();
    size_t entries = 0;
    size_t bytes = 0;
    for (const std::string &d : dirs) {
        if (DIR *dir = opendir(d.c_str())) {
            while (readdir(dir))
                ++entries;
            closedir(dir);
        }
    }
    for (const std::string &f : files) {
        const int fd = open(f.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        for (ssize_t n; (n = read(fd, buffer.data(), buffer.size())) > 0;)
            bytes += size_t(n);
        close(fd);
    }
    benchmark::DoNotOptimize(entries);
    benchmark::DoNotOptimize(bytes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The programs start in turn, one round after another, so a change in the
// machine's load during the run weighs on each figure and its floor alike.
void StartsInTurn(benchmark::State &state)
{
    // The bare program reads no settings; an empty config folder keeps it
    // from touching the user's.
    static QTemporaryDir bareConfig;
    Install &typical = typicalInstall();
    Install &large = largeInstall();
    if (!typical.ok || !large.ok) {
        state.SkipWithError("could not build the game installs");
        return;
    }
    const std::vector<std::string> dirs = large.directoriesListed();
    const std::vector<std::string> files = large.filesRead();
    // (display, suffix): offscreen, then xcb when an X server runs.
    std::vector<std::pair<std::string, std::string>> platforms{{"", ""}};
    if (!xDisplay().empty())
        platforms.emplace_back(xDisplay(), "_xcb");
    // One start of each untimed, so every timed one finds the same warm caches.
    for (const auto &[platform, suffix] : platforms) {
        if (!runChild(KZM_BARE_PROGRAM_PATH, bareConfig.path(), platform).ok ||
            !runChild(KZM_SAME_CONTROLS_PATH, bareConfig.path(), platform).ok ||
            !runChild(KZM_PROGRAM_PATH, typical.config, platform).ok ||
            !runChild(KZM_PROGRAM_PATH, large.config, platform).ok) {
            state.SkipWithError("a program did not start and end cleanly");
            return;
        }
    }
    largeInstallIo(dirs, files);
    struct Start
    {
        const char *name;
        const char *program;
        QString configHome;
        bool untilLoaded = false;
    };
    // The launcher reads what its first frame does not show after that
    // frame: its peak memory is taken from starts that end once everything
    // is read, which also tell how long input waits for the rest.
    const Start starts[] = {{"bare", KZM_BARE_PROGRAM_PATH, bareConfig.path()},
                            {"same", KZM_SAME_CONTROLS_PATH, bareConfig.path()},
                            {"typical", KZM_PROGRAM_PATH, typical.config},
                            {"large", KZM_PROGRAM_PATH, large.config},
                            {"typical_loaded", KZM_PROGRAM_PATH, typical.config, true},
                            {"large_loaded", KZM_PROGRAM_PATH, large.config, true}};
    constexpr size_t kStarts = std::size(starts);
    size_t round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each round begins with the next program, so none always follows
        // the same one (the large install's exit, say).
        for (const auto &[platform, suffix] : platforms) {
            for (size_t i = 0; i < kStarts; ++i) {
                const Start &s = starts[(round + i) % kStarts];
                if (!timeOneStart(s.name + suffix, s.program, s.configHome, platform, s.untilLoaded)) {
                    state.SkipWithError("a program did not start and end cleanly");
                    return;
                }
            }
        }
        ++round;
        // The floor's I/O is quick and varies: several passes, their median kept.
        for (int pass = 0; pass < 5; ++pass)
            samples()["large_io"].seconds.push_back(largeInstallIo(dirs, files));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["bare_peak_KiB"] = median(samples()["bare"].peakKiB);
    state.counters["typical_peak_KiB"] = median(samples()["typical_loaded"].peakKiB);
    state.counters["large_peak_KiB"] = median(samples()["large_loaded"].peakKiB);
}

BENCHMARK(StartsInTurn)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

double medianMs(const std::string &name)
{
    const auto it = samples().find(name);
    return it == samples().end() ? NAN : median(it->second.seconds) * 1e3;
}

double medianKiB(const std::string &name)
{
    const auto it = samples().find(name);
    return it == samples().end() ? NAN : median(it->second.peakKiB);
}

// The median over the rounds of one program's time against another's in the
// same round: a round slowed by the machine slows both, and its ratio stands.
double pairedRatio(const std::vector<double> &values, const std::vector<double> &floors)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(values.size(), floors.size()); ++i)
        ratios.push_back(floors[i] > 0 ? values[i] / floors[i] : NAN);
    return median(ratios);
}

// A program's figure against the one started beside it in each round.
void printAgainst(const std::string &figure, const std::string &program, const std::string &floorProgram,
                  double goalRatio)
{
    const Samples &v = samples()[program];
    const Samples &f = samples()[floorProgram];
    kzm::bench::printPairedFigure(figure, medianMs(program), medianMs(floorProgram),
                                  pairedRatio(v.seconds, f.seconds), "ms", goalRatio);
}

void printMemoryAgainst(const std::string &figure, const std::string &program, const std::string &floorProgram,
                        double goalRatio)
{
    const Samples &v = samples()[program];
    const Samples &f = samples()[floorProgram];
    kzm::bench::printPairedFigure(figure, medianKiB(program), medianKiB(floorProgram),
                                  pairedRatio(v.peakKiB, f.peakKiB), "KiB", goalRatio);
}

} // namespace

int main(int argc, char **argv)
{
    const bool haveX = xServer().start();
    if (!haveX)
        std::printf(
            "no X server could be started (Xvfb): start-up measured on the offscreen platform only\n");
    kzm::bench::FigureReporter reporter;
    const bool ran = kzm::bench::runBenchmarks(argc, argv, reporter);
    xServer().stop();
    if (!ran)
        return 1;

    // Every ratio is paired: the median of the per-round ratios of two
    // programs started one after the other in the same round.
    std::printf("start-up over %d rounds, medians: bare %.1f ms, same controls %.1f ms, typical %.1f ms, "
                "large %.1f ms (its own folder listing and file reads by plain system calls %.2f ms)\n",
                kRuns, medianMs("bare"), medianMs("same"), medianMs("typical"), medianMs("large"),
                medianMs("large_io"));
    using kzm::bench::printPairedFigure;
    for (const std::string suffix : {"", "_xcb"}) {
        if (suffix == "_xcb" && !haveX)
            break;
        // For reference: what Qt itself takes for the launcher's first frame.
        printAgainst("startup.same_controls" + suffix, "same" + suffix, "bare" + suffix, 0);
        printAgainst("startup.typical_install" + suffix, "typical" + suffix, "same" + suffix, 1.05);
        printAgainst("startup.large_install" + suffix, "large" + suffix, "typical" + suffix, 1.1);
        // For reference: how long after its first frame the start has read everything (input waits).
        printAgainst("startup.typical_install_until_loaded" + suffix, "typical_loaded" + suffix,
                     "typical" + suffix, 0);
        printAgainst("startup.large_install_until_loaded" + suffix, "large_loaded" + suffix, "large" + suffix, 0);
        printMemoryAgainst("startup.typical_install_peak_memory" + suffix, "typical_loaded" + suffix,
                           "bare" + suffix, 1.2);
        printMemoryAgainst("startup.large_install_peak_memory" + suffix, "large_loaded" + suffix, "bare" + suffix,
                           1.2);
    }
    return 0;
}
