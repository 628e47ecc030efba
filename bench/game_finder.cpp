// The search for installed copies of the game given a Steam list no Steam
// wrote: 36,922 libraries, each missing as spelled, in a folder of 20,000
// entries of other spellings. Measured against the least any search does with
// that list: reading the part of it that a list Steam wrote could fill (1 MiB)
// and parsing it. The search is bounded (a few libraries of one list, each
// looked up as spelled first), so it must stay near that floor however large
// the folder is.
// bench-links: kzm_core_game
#include "game/GameInstallations.h"
#include "game/SteamLibraryFolders.h"
#include "platform/PlatformFlavour.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFolderEntries = 20000;
constexpr int kListed = 36922;

struct Tree
{
    QTemporaryDir temp;
    QString home = temp.filePath(QStringLiteral("home"));
    QString list = home + QStringLiteral("/.local/share/Steam/steamapps/libraryfolders.vdf");

    Tree()
    {
        const QString big = temp.filePath(QStringLiteral("big"));
        QDir().mkpath(big);
        for (int i = 0; i < kFolderEntries; ++i)
            QDir().mkdir(big + QStringLiteral("/library%1").arg(i));
        QDir().mkpath(QFileInfo(list).path());
        // The game in Steam's own folder, so the search finds one copy.
        const QString game = home + QStringLiteral("/.local/share/Steam/steamapps/common/Quake 2");
        QDir().mkpath(game + QStringLiteral("/baseq2"));
        QFile exe(game + QStringLiteral("/quake2"));
        exe.open(QIODevice::WriteOnly);
        exe.setPermissions(exe.permissions() | QFile::ExeOwner);
        QByteArray vdf = "\"libraryfolders\"\n{\n";
        for (int i = 0; i < kListed; ++i)
            vdf += "\t\"" + QByteArray::number(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
                   QFile::encodeName(big + QStringLiteral("/Library%1").arg(i)) + "\"\n\t}\n";
        vdf += "}\n";
        QFile file(list);
        file.open(QIODevice::WriteOnly);
        file.write(vdf);
    }
};

Tree &tree()
{
    static Tree t;
    return t;
}

void BM_FinderWithAHugeLibraryList(benchmark::State &state)
{
    const kzm::GameSearch search{tree().home, {}, nullptr, tree().temp.filePath(QStringLiteral("root"))};
    qsizetype found = 0;
    for (auto _ : state) {
        found = kzm::findGameInstallations(kzm::PlatformFlavour::posix(), search).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_FinderWithAHugeLibraryList)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The floor: the list read as far as the search reads it and parsed, nothing
// looked up.
void BM_Floor_ReadAndParseTheList(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(tree().list);
        file.open(QIODevice::ReadOnly);
        const QStringList libraries = kzm::steamLibraryFolders(file.read(qint64(1) << 20));
        benchmark::DoNotOptimize(libraries.size());
    }
}
BENCHMARK(BM_Floor_ReadAndParseTheList)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    reporter.timeAgainstFloor("game_finder.huge_library_list", "BM_FinderWithAHugeLibraryList/repeats:5",
                              "BM_Floor_ReadAndParseTheList/repeats:5", 1.5);
    return 0;
}
