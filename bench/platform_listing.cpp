// Listing a large maps folder and resolving a name of the wrong case in it,
// next to the floor measured in the same run: the system's own reading of the
// folder (opendir, readdir over every entry, closedir), and nothing else. Any
// listing or case-blind lookup must read every name at least once.
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dirent.h>

namespace {

constexpr int kEntries = 5000;

// One folder of 5000 maps (every tenth of another extension, and spelled in
// capitals every seventh), built once for all the benchmarks.
const QString &mapsFolder()
{
    static QTemporaryDir temp;
    static const QString dir = [] {
        const QString d = temp.filePath(QStringLiteral("maps"));
        QDir().mkpath(d);
        for (int i = 0; i < kEntries; ++i) {
            QString name = QStringLiteral("map%1.%2")
                               .arg(i)
                               .arg(i % 10 == 0 ? QStringLiteral("txt") : QStringLiteral("bsp"));
            if (i % 7 == 0)
                name = name.toUpper();
            QFile f(d + QLatin1Char('/') + name);
            f.open(QIODevice::WriteOnly);
        }
        return d;
    }();
    return dir;
}

// The least any listing must do: have the system read every entry of the
// folder. The names are neither decoded nor kept.
void Floor_Readdir(benchmark::State &state)
{
    const QByteArray dir = QFile::encodeName(mapsFolder());
    size_t entries = 0;
    for (auto _ : state) {
        entries = 0;
        DIR *d = ::opendir(dir.constData());
        while (const dirent *entry = ::readdir(d)) {
            benchmark::DoNotOptimize(entry->d_name[0]);
            ++entries;
        }
        ::closedir(d);
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
}

// What the listing cost with QDir and a name filter.
void Reference_QDirEntryListWithNameFilter(benchmark::State &state)
{
    const QString dir = mapsFolder();
    for (auto _ : state) {
        QDir d(dir, QStringLiteral("*.bsp"), QDir::Unsorted, QDir::AllEntries | QDir::NoDotAndDotDot);
        benchmark::DoNotOptimize(d.entryList());
    }
}

void ListEntries_BspIgnoringCase(benchmark::State &state)
{
    const QString dir = mapsFolder();
    qsizetype found = 0;
    for (auto _ : state) {
        const QStringList names =
            kzm::listEntries(dir, QStringLiteral("*.bsp"), kzm::PlatformFlavour::posix());
        found = names.size();
        benchmark::DoNotOptimize(names);
    }
    state.counters["found"] = double(found);
}

void ResolveForRead_WrongCaseInLargeFolder(benchmark::State &state)
{
    const QString asked = mapsFolder() + QStringLiteral("/MAP4999.bsp");
    for (auto _ : state)
        benchmark::DoNotOptimize(kzm::resolveForRead(asked, kzm::PlatformFlavour::posix()));
}

void ResolveForRead_ExactName(benchmark::State &state)
{
    const QString asked = mapsFolder() + QStringLiteral("/map4999.bsp");
    for (auto _ : state)
        benchmark::DoNotOptimize(kzm::resolveForRead(asked, kzm::PlatformFlavour::posix()));
}

} // namespace

BENCHMARK(Floor_Readdir)->Unit(benchmark::kMicrosecond);
BENCHMARK(Reference_QDirEntryListWithNameFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListEntries_BspIgnoringCase)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResolveForRead_WrongCaseInLargeFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResolveForRead_ExactName)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    // Both walk the folder once; matching the wildcard or the name must not
    // cost as much again as reading the names.
    reporter.timeAgainstFloor("platform_listing.list_entries", "ListEntries_BspIgnoringCase",
                              "Floor_Readdir", 2.0);
    reporter.timeAgainstFloor("platform_listing.resolve_wrong_case", "ResolveForRead_WrongCaseInLargeFolder",
                              "Floor_Readdir", 2.0);
    return 0;
}
