// bench-links: Qt6::Core
// Whole-process start-up, from exec to the first painted frame, of the
// launcher on a typical and on a large game install, against a bare Qt program
// of the same shape (a main window with a five-tab strip) measured in the same
// run. Both programs end once their window's first frame is painted: right
// after the delivery of the window's first expose with a visible area
// (KZM_QUIT_WHEN_SHOWN, app/ui/QuitAfterFirstFrame.h). The programs start in
// turn, round after round, and each figure is the median of its rounds. Each
// child is reaped with wait4, which also gives its peak resident memory.
//
// Every round runs on the offscreen platform and, where an X server can be
// started here (Xvfb), on xcb against it as well; without one the xcb figures
// are left out and the output says so.
//
// For the large install the floor is the bare program plus the I/O the start
// cannot avoid: listing the same folders and reading the same files, measured
// here in the same run with plain system calls.
//
// A third program, bench/same_controls, draws the launcher's first frame with
// plain Qt (the same window, font, menu titles, tabs and first-tab controls,
// built the cheapest way, nothing read or bound): its figure against the bare
// window is what Qt itself takes for such a window, and the launcher's time
// against it what the program adds.
#include "BenchFigures.h"
#include "BenchSupport.h"
#include "XServer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kRuns = 60;
// A start that shows a message box would wait for a click for ever.
constexpr auto kChildTimeout = std::chrono::seconds(60);

struct InstallShape
{
    int maps;
    int models;
    int skinsPerModel;
    int bots;
    int teams;
};

constexpr InstallShape kTypical{50, 20, 3, 100, 4};
constexpr InstallShape kLarge{5000, 250, 100, 5000, 200};

using kzm::bench::writeFile;

// A game install and a user configuration folder whose kzm.ini points at it.
struct Install
{
    QTemporaryDir dir;
    QString game;
    QString config;
    bool ok = false;

    explicit Install(const InstallShape &shape)
    {
        game = dir.filePath(QStringLiteral("quake2"));
        config = dir.filePath(QStringLiteral("config"));
        const QString maps = game + QStringLiteral("/baseq2/maps");
        const QString players = game + QStringLiteral("/baseq2/players");
        const QString tarvex = game + QStringLiteral("/tarvex");
        ok = dir.isValid() && QDir().mkpath(maps) && QDir().mkpath(players) && QDir().mkpath(tarvex) &&
             QDir().mkpath(config + QStringLiteral("/kzm"));
        ok = ok && writeFile(game + QStringLiteral("/quake2"), "#!/bin/sh\n");
        ok = ok && writeFile(tarvex + QStringLiteral("/gamex86.dll"), QByteArray(4096, '\0'));
        for (int m = 0; ok && m < shape.maps; ++m)
            ok = writeFile(maps + QStringLiteral("/map%1.bsp").arg(m), "IBSP");
        for (int m = 0; ok && m < shape.models; ++m) {
            const QString folder = players + QStringLiteral("/model%1").arg(m);
            ok = QDir().mkpath(folder) && writeFile(folder + QStringLiteral("/tris.md2"), "IDP2");
            for (int s = 0; ok && s < shape.skinsPerModel; ++s)
                ok = writeFile(folder + QStringLiteral("/skin%1.pcx").arg(s), "\n") &&
                     writeFile(folder + QStringLiteral("/skin%1_i.pcx").arg(s), "\n");
        }

        QByteArray bots = "# bots for the start-up benchmark\r\n[bots]\r\n";
        for (int i = 0; i < shape.bots; ++i)
            bots += "\"Bot number " + QByteArray::number(i) + "\"    \"model" +
                    QByteArray::number(i % shape.models) + "/skin" +
                    QByteArray::number(i % shape.skinsPerModel) + "\"   " + QByteArray::number(i % 5 + 1) +
                    "  3  2  7  0  1  " + QByteArray::number(i % 400) + "\r\n";
        bots += "[teams]\r\n";
        const int perTeam = std::min(shape.bots / std::max(shape.teams, 1), 25);
        for (int t = 0; t < shape.teams; ++t) {
            bots +=
                "\"Team " + QByteArray::number(t) + "\" \"T" + QByteArray::number(t) + "\" \"model0/skin0\"[";
            for (int m = 0; m < perTeam; ++m)
                bots += "\"Bot number " + QByteArray::number(t * perTeam + m) + "\" ";
            bots += "]\r\n";
        }
        bots += "[view weapons]\r\n\"model0\"\r\n";
        ok = ok && writeFile(tarvex + QStringLiteral("/BOTS.CFG"), bots);

        const QByteArray ini =
            "[Path]\r\npth=" + QDir::toNativeSeparators(game).toLocal8Bit() + "\r\nexec=quake2\r\n";
        ok = ok && writeFile(config + QStringLiteral("/kzm/kzm.ini"), ini);
    }

    std::vector<std::string> directoriesListed() const
    {
        std::vector<std::string> dirs;
        for (const QString &d :
             {game, game + QStringLiteral("/baseq2"), game + QStringLiteral("/baseq2/maps"),
              game + QStringLiteral("/tarvex"), game + QStringLiteral("/baseq2/players")})
            dirs.push_back(d.toStdString());
        const QString players = game + QStringLiteral("/baseq2/players");
        for (const QString &model : QDir(players).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            dirs.push_back((players + QLatin1Char('/') + model).toStdString());
        dirs.push_back((config + QStringLiteral("/kzm")).toStdString());
        return dirs;
    }

    std::vector<std::string> filesRead() const
    {
        return {(game + QStringLiteral("/tarvex/BOTS.CFG")).toStdString(),
                (config + QStringLiteral("/kzm/kzm.ini")).toStdString()};
    }
};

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

struct ChildRun
{
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

kzm::bench::XServer &xServer()
{
    static kzm::bench::XServer server;
    return server;
}

const std::string &xDisplay()
{
    return xServer().display();
}

enum class Platform { Offscreen, Xcb };

// Starts the program with the benchmark's environment, waits for it and
// reports its wall time, peak memory and whether it ended cleanly.
ChildRun runChild(const char *program, const QString &configHome, Platform platform = Platform::Offscreen)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("KZM_QUIT_WHEN_SHOWN=", 0) == 0 || entry.rfind("KZM_SCREENSHOT", 0) == 0 ||
            entry.rfind("DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    if (platform == Platform::Xcb) {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + xDisplay());
    } else {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    }
    env.push_back("KZM_QUIT_WHEN_SHOWN=1");
    env.push_back("XDG_CONFIG_HOME=" + configHome.toStdString());
    std::vector<char *> envp;
    for (std::string &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char *argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ChildRun result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;

    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool timedOut = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, kChildTimeout, [&] { return done; })) {
            timedOut = true;
            kill(pid, SIGKILL);
        }
    });
    int status = 0;
    rusage usage{};
    const pid_t reaped = wait4(pid, &status, 0, &usage);
    const auto stop = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    ended.notify_one();
    watchdog.join();

    result.seconds = std::chrono::duration<double>(stop - start).count();
    result.peakKiB = usage.ru_maxrss; // kibibytes on Linux
    result.ok = reaped == pid && !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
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
bool timeOneStart(const std::string &name, const char *program, const QString &configHome, Platform platform)
{
    const ChildRun run = runChild(program, configHome, platform);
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
    std::vector<std::pair<Platform, std::string>> platforms{{Platform::Offscreen, ""}};
    if (!xDisplay().empty())
        platforms.emplace_back(Platform::Xcb, "_xcb");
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
    };
    const Start starts[] = {{"bare", KZM_BARE_PROGRAM_PATH, bareConfig.path()},
                            {"same", KZM_SAME_CONTROLS_PATH, bareConfig.path()},
                            {"typical", KZM_PROGRAM_PATH, typical.config},
                            {"large", KZM_PROGRAM_PATH, large.config}};
    constexpr size_t kStarts = std::size(starts);
    size_t round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Each round begins with the next program, so none always follows
        // the same one (the large install's exit, say).
        for (const auto &[platform, suffix] : platforms) {
            for (size_t i = 0; i < kStarts; ++i) {
                const Start &s = starts[(round + i) % kStarts];
                if (!timeOneStart(s.name + suffix, s.program, s.configHome, platform)) {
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
    state.counters["typical_peak_KiB"] = median(samples()["typical"].peakKiB);
    state.counters["large_peak_KiB"] = median(samples()["large"].peakKiB);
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
        printMemoryAgainst("startup.typical_install_peak_memory" + suffix, "typical" + suffix, "bare" + suffix,
                           1.2);
        printMemoryAgainst("startup.large_install_peak_memory" + suffix, "large" + suffix, "bare" + suffix, 1.2);
    }
    return 0;
}
