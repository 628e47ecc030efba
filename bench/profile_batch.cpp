// bench-links: kzm_core_profile
// The cost of one settings save into a large kzm.ini: the sixty-two writes of
// a save as one batch, which takes the file apart once and puts it together
// once. The floor is what any save costs at least: one pass finding the line
// ends of the file and one copy of it, measured in the same run.

#include "profile/ProfileFile.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QByteArray>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

using namespace kzm;

namespace {

// A profile of about 40 MB: the sections a save writes, and a map list and
// notes of a million lines each after them.
const QByteArray &largeProfile()
{
    static const QByteArray file = [] {
        QByteArray f = "[Path]\r\npth=/games/quake2\r\nexec=quake2\r\n[Save]\r\n";
        for (int i = 0; i < 60; ++i)
            f += "key" + QByteArray::number(i) + "=old" + QByteArray::number(i) + "\r\n";
        f += "[MapList]\r\n";
        for (int i = 0; i < 1000000; ++i)
            f += "Map" + QByteArray::number(i) + "=somemap" + QByteArray::number(i % 97) + "\r\n";
        f += "[Notes]\r\n";
        for (int i = 0; i < 1000000; ++i)
            f += "note" + QByteArray::number(i) + "=a line of notes\r\n";
        return f;
    }();
    return file;
}

std::vector<profile::Write> saveWrites()
{
    std::vector<profile::Write> writes = {{QStringLiteral("Path"), QStringLiteral("pth"), QStringLiteral("/q2")},
                                          {QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("q2")}};
    for (int i = 0; i < 60; ++i)
        writes.push_back({QStringLiteral("Save"), QStringLiteral("key") + QString::number(i),
                          QStringLiteral("new") + QString::number(i)});
    return writes;
}

void BM_SaveBatch(benchmark::State &state)
{
    const QByteArray &file = largeProfile();
    const std::vector<profile::Write> writes = saveWrites();
    for (auto _ : state)
        benchmark::DoNotOptimize(profile::withValues(file, writes));
}

// The same writes one at a time, each taking the whole file apart and
// copying it: what a save cost before it was one batch.
void Reference_SaveOneByOne(benchmark::State &state)
{
    const QByteArray &file = largeProfile();
    const std::vector<profile::Write> writes = saveWrites();
    for (auto _ : state) {
        QByteArray bytes = file;
        for (const profile::Write &w : writes)
            bytes = profile::withValue(bytes, w.section, w.key, w.value);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_SaveFloor(benchmark::State &state)
{
    const QByteArray &file = largeProfile();
    for (auto _ : state) {
        qsizetype lines = 0;
        for (const char *p = file.constData(), *end = p + file.size();
             (p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)))) != nullptr; ++p)
            ++lines;
        QByteArray copy(file.constData(), file.size());
        benchmark::DoNotOptimize(lines);
        benchmark::DoNotOptimize(copy);
    }
}

} // namespace

BENCHMARK(BM_SaveFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(Reference_SaveOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    // Taken apart and put together once: a few passes over the file, where
    // sixty-two writes each copying it would be sixty times the floor and more.
    reporter.timeAgainstFloor("profile.save_batch", "BM_SaveBatch", "BM_SaveFloor", 8.0);
    return 0;
}
