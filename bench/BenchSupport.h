#pragma once

// What every benchmark program does the same way: running the benchmarks the
// command line names, choosing the platform plugin, writing fixture files.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

namespace kzm::bench {

// Runs the benchmarks the command line asks for through reporter; false when
// the command line holds an option Google Benchmark does not know.
inline bool runBenchmarks(int &argc, char **argv, benchmark::BenchmarkReporter &reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

// Windows are shown offscreen unless the caller picked a platform.
inline void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using Clock = std::chrono::steady_clock;

// The time from a to b, in seconds.
inline double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The median of the samples that were measured (a NaN marks one that was
// not); NaN when none was.
inline double median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); }), v.end());
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The longest the event loop went without running a 1 ms timer, from the
// clock's last reading before the call (work the caller did since counts)
// until done() holds or limitMs have passed.
inline double longestStretchMs(QElapsedTimer &clock, const std::function<bool()> &done, qint64 limitMs)
{
    double longest = 0;
    qint64 last = clock.nsecsElapsed();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    });
    ticks.start();
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::max(longest, double(clock.nsecsElapsed() - last) / 1e6);
}

} // namespace kzm::bench
