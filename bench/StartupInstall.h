#pragma once

// What the start-up benchmarks share: a game install of a given shape with a
// user configuration folder whose kzm.ini points at it, and one start of a
// program, from exec until it ends after its first painted frame
// (KZM_QUIT_WHEN_SHOWN), reaped with wait4 for its peak memory. The time is
// taken at the painted frame (the child stamps it, KZM_FIRST_FRAME_STAMP), so
// what each program does to tear itself down afterwards is not counted.

#include "BenchSupport.h"
#include "support/MapFileBuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kzm::bench {

struct InstallShape
{
    int maps = 0;          // loose, in baseq2/maps
    int models = 1;
    int skinsPerModel = 1;
    int bots = 1;
    int teams = 0;
    int packagedMaps = 0;  // in .pk3 packages of baseq2, mapsPerPackage each
    int mapsPerPackage = 100;
};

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
        for (int first = 0; ok && first < shape.packagedMaps; first += shape.mapsPerPackage) {
            kzm::test::PackageFiles files;
            for (int m = first; m < std::min(first + shape.mapsPerPackage, shape.packagedMaps); ++m)
                files.append({"maps/pm" + QByteArray::number(m) + ".bsp",
                              kzm::test::BspWithMessage("Packaged map " + QByteArray::number(m), 200)});
            ok = kzm::test::WritePk3(game + QStringLiteral("/baseq2/maps%1.pk3").arg(first / shape.mapsPerPackage),
                                     files, kzm::test::ZipCompression::Deflated);
        }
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

    // The folders a start lists and the files it reads.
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

struct ChildRun
{
    double seconds = 0;     // exec to the first painted frame (with untilLoaded: to the end of the load)
    double exitSeconds = 0; // exec to the end of the process
    long peakKiB = 0;
    bool ok = false;
};

// Starts the program with the benchmark's environment on the offscreen
// platform (display empty) or on xcb against the display, waits for it and
// reports its wall time, peak memory and whether it ended cleanly. It ends
// after its first painted frame, or with untilLoaded once it has read
// everything (what the first frame does not show is read after it). A start
// that shows a message box would wait for a click for ever: it is ended
// after a minute and counts as failed.
inline ChildRun runChild(const char *program, const QString &configHome, const std::string &display = {},
                         bool untilLoaded = false)
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("KZM_QUIT_WHEN_SHOWN=", 0) == 0 || entry.rfind("KZM_QUIT_WHEN_LOADED=", 0) == 0 ||
            entry.rfind("KZM_SCREENSHOT", 0) == 0 || entry.rfind("KZM_FIRST_FRAME_STAMP=", 0) == 0 ||
            entry.rfind("DISPLAY=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    if (!display.empty()) {
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("DISPLAY=" + display);
    } else {
        env.push_back("QT_QPA_PLATFORM=offscreen");
    }
    env.push_back(untilLoaded ? "KZM_QUIT_WHEN_LOADED=1" : "KZM_QUIT_WHEN_SHOWN=1");
    env.push_back("XDG_CONFIG_HOME=" + configHome.toStdString());
    QTemporaryDir stampDir;
    const std::string stampPath = stampDir.filePath(QStringLiteral("first-frame")).toStdString();
    env.push_back("KZM_FIRST_FRAME_STAMP=" + stampPath);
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
        if (!ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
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

    result.exitSeconds = std::chrono::duration<double>(stop - start).count();
    result.peakKiB = usage.ru_maxrss; // kibibytes on Linux
    result.ok = reaped == pid && !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Both clocks are the system's monotonic one; a missing stamp (a program
    // that never painted) fails the run.
    QFile stamp(QString::fromStdString(stampPath));
    bool read = false;
    const qint64 frameNs = stamp.open(QIODevice::ReadOnly) ? stamp.readAll().toLongLong(&read) : 0;
    result.ok = result.ok && read;
    result.seconds =
        double(frameNs - std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()) * 1e-9;
    return result;
}

} // namespace kzm::bench
