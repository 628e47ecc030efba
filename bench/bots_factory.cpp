// Generating the bots of a model folder against the floor of merely listing
// that folder: the generation walks one listing, so anything above it is the
// cost of drawing the settings, building the lines and reporting progress.

#include "bots/BotFactory.h"
#include "bots/BotsStore.h"
#include "bots/ui/BotFactoryDialog.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kSkins = 3000;

struct SkinFolder
{
    QTemporaryDir root;
    QString game;
    QString folderPath;

    SkinFolder()
    {
        game = root.path() + QStringLiteral("/quake2");
        folderPath = game + QStringLiteral("/baseq2/players/male");
        QDir().mkpath(folderPath);
        for (int i = 0; i < kSkins; ++i) {
            QFile f(folderPath + QStringLiteral("/skin%1_i.pcx").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        // A few other files, as a real model folder holds.
        for (const char *other : {"tris.md2", "weapon.md2", "skin0.pcx"}) {
            QFile f(folderPath + QLatin1Char('/') + QLatin1String(other));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
    }
};

SkinFolder &folder()
{
    static SkinFolder f;
    return f;
}

using kzm::bench::Clock;
using kzm::bench::seconds;

// Each iteration times the floor (listing the folder) and then the
// generation, so both figures come from the same run and the same cache state.
void runAgainstListing(benchmark::State &state, const kzm::GenerateProgress &progress)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    SkinFolder &f = folder();
    kzm::BotRandom random(1u);
    kzm::FactoryOptions options;
    double listing = 0;
    double generating = 0;
    int generated = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QStringList entries = kzm::listEntries(f.folderPath, QStringLiteral("*_i.pcx"), flavour);
        benchmark::DoNotOptimize(entries.size());
        const auto t1 = Clock::now();
        const kzm::GenerateResult result =
            kzm::GenerateBots(f.game, QStringLiteral("male"), options, random, flavour, progress);
        benchmark::DoNotOptimize(result.text.size());
        const auto t2 = Clock::now();
        listing += seconds(t0, t1);
        generating += seconds(t1, t2);
        generated = result.generated;
        state.SetIterationTime(seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["listing_ms"] = listing / n * 1e3;
    state.counters["generate_ms"] = generating / n * 1e3;
    state.counters["x_listing"] = listing > 0 ? generating / listing : 0;
    state.counters["bots"] = generated;
}

void BM_ListSkinFolder(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    SkinFolder &f = folder();
    for (auto _ : state) {
        const QStringList entries = kzm::listEntries(f.folderPath, QStringLiteral("*_i.pcx"), flavour);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_ListSkinFolder)->Unit(benchmark::kMillisecond);

void BM_GenerateWithoutProgress(benchmark::State &state)
{
    runAgainstListing(state, {});
}
BENCHMARK(BM_GenerateWithoutProgress)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's way: a shown progress bar, stepped as the bots are made.
void BM_GenerateWithProgressBar(benchmark::State &state)
{
    QProgressBar bar;
    bar.setTextVisible(false);
    bar.show();
    kzm::GenerateProgress progress;
    progress.started = [&](int total) {
        bar.setRange(0, total);
        bar.show();
        bar.setValue(0);
    };
    progress.step = [&](int done) { bar.setValue(done); };
    progress.finished = [&] {
        bar.hide();
        bar.setValue(0);
    };
    runAgainstListing(state, progress);
}
BENCHMARK(BM_GenerateWithProgressBar)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole Generate button: the bar, the lines and the editing box they land in.
void BM_WindowGenerate(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    SkinFolder &f = folder();
    kzm::test::ScriptedUserSeam seam;
    kzm::SettingsLocation settings(f.root.path(), flavour.separator);
    kzm::GameLocation location(settings, flavour);
    location.setFields(f.game, QStringLiteral("quake2"), f.game);
    kzm::BotsStore store(seam, flavour);
    store.setPaths(kzm::BotsPaths{f.game, QStringLiteral("tarvex"), f.root.path()});
    kzm::BotFactoryDialog window(store, seam, location, {});
    window.show();
    auto *list = window.findChild<QListWidget *>(QStringLiteral("lstFolder"));
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    double listing = 0;
    double generating = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QStringList entries = kzm::listEntries(f.folderPath, QStringLiteral("*_i.pcx"), flavour);
        benchmark::DoNotOptimize(entries.size());
        const auto t1 = Clock::now();
        window.generate();
        // A large folder's lines go into the box a part at a time.
        while (window.isGenerating())
            QCoreApplication::processEvents();
        const auto t2 = Clock::now();
        window.clear();
        listing += seconds(t0, t1);
        generating += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["listing_ms"] = listing / n * 1e3;
    state.counters["generate_ms"] = generating / n * 1e3;
    state.counters["x_listing"] = listing > 0 ? generating / listing : 0;
}
BENCHMARK(BM_WindowGenerate)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kzm::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    // The generation adds the settings, the lines and the progress to one
    // listing; the window adds the editing box, judged by the 0.1 s within
    // which a click feels answered at once.
    reporter.counterAgainstFloor("bots_factory.generate", "BM_GenerateWithoutProgress/manual_time",
                                 "generate_ms", "listing_ms", "ms", 3.0);
    reporter.counterAgainstFloor("bots_factory.generate_with_progress_bar",
                                 "BM_GenerateWithProgressBar/manual_time", "generate_ms", "listing_ms", "ms",
                                 3.0);
    reporter.counterAgainstFloor("bots_factory.window_generate", "BM_WindowGenerate/manual_time",
                                 "generate_ms", "listing_ms", "ms", 0, 100.0);
    return 0;
}
