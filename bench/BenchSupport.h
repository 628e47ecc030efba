#pragma once

// What every benchmark program does the same way: running the benchmarks the
// command line names, choosing the platform plugin, writing fixture files.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <benchmark/benchmark.h>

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

} // namespace kzm::bench
