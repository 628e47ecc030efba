// Building the map catalogue against the floor of merely listing the maps
// directory it scans, and the reactions to picking a map (title, CTF marker,
// route file test) against the 60 Hz frame they must fit in.

// bench-links: kzm_core_maps

#include "launch/LaunchSettings.h"
#include "maps/MapCatalogue.h"
#include "maps/MapInfoView.h"
#include "maps/MapListState.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#ifdef Q_OS_UNIX
#include <utime.h>
#endif

namespace {

constexpr int kMapFiles = 5000;
constexpr int kRouteFiles = 300;
constexpr double kFrameSeconds = 1.0 / 60.0;

void touch(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("x");
}

// A game with a full maps directory and a mod with many route files, and a
// profile as a user has it: some user maps, the packs off.
struct MapsInstall
{
    QTemporaryDir root;
    QString program;
    QString game;
    QString mapsPath;

    MapsInstall()
    {
        program = root.path() + QStringLiteral("/program");
        game = root.path() + QStringLiteral("/quake2");
        mapsPath = game + QStringLiteral("/baseq2/maps");
        QDir().mkpath(program);
        QDir().mkpath(mapsPath);
        QDir().mkpath(game + QStringLiteral("/tarvex/routes"));
        for (int i = 0; i < kMapFiles; ++i)
            touch(mapsPath + QStringLiteral("/dm%1.bsp").arg(i));
        for (int i = 0; i < kRouteFiles; ++i)
            touch(game + QStringLiteral("/tarvex/routes/dm%1.rtz").arg(i));
        touch(game + QStringLiteral("/tarvex/routes/q2dm1.rtz"));
        // An installation's routes directory was not written a moment ago;
        // back-date it so the route lookup treats it as settled.
#ifdef Q_OS_UNIX
        const QByteArray routes = QFile::encodeName(game + QStringLiteral("/tarvex/routes"));
        const time_t hourAgo = time(nullptr) - 3600;
        const utimbuf times{hourAgo, hourAgo};
        utime(routes.constData(), &times);
#endif
        kzm::ProfileBatch ini(program + QStringLiteral("/kzm.ini"));
        ini.write(QStringLiteral("Path"), QStringLiteral("pth"), game);
        ini.write(QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("quake2"));
        for (int slot : {1, 2, 5})
            ini.write(QStringLiteral("MapList"), QStringLiteral("Map%1").arg(slot),
                      QStringLiteral("user%1").arg(slot));
        for (const char *pack : {"allstar2", "lmctf", "tw2", "strogg", "arena"})
            ini.write(QStringLiteral("Maps"), QString::fromLatin1(pack), QStringLiteral("0"));
        ini.commit();
    }
};

MapsInstall &install()
{
    static MapsInstall i;
    return i;
}

using kzm::bench::Clock;
using kzm::bench::seconds;

// Each iteration times the floor (listing the directory) and then a whole
// catalogue build into a fresh Map box, in the same run and cache state.
void BM_DirMapsAgainstListing(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    MapsInstall &in = install();
    kzm::test::ScriptedUserSeam user;
    kzm::SettingsLocation location(in.program, flavour.separator);
    location.pointAtProfile();
    double listing = 0;
    double building = 0;
    qsizetype names = 0;
    for (auto _ : state) {
        kzm::GameLocation game(location, flavour);
        kzm::LaunchSettings settings;
        kzm::MapCatalogue catalogue(settings, game, flavour);
        std::unique_ptr<kzm::MapListState> mapList;
        const auto t0 = Clock::now();
        const QStringList entries = kzm::listEntries(in.mapsPath, QStringLiteral("*.bsp"), flavour);
        benchmark::DoNotOptimize(entries.size());
        const auto t1 = Clock::now();
        mapList = std::make_unique<kzm::MapListState>(catalogue, location, user);
        kzm::buildCatalogue(catalogue, *mapList);
        const auto t2 = Clock::now();
        names = settings.offered(kzm::FieldId::cmbMap).size();
        listing += seconds(t0, t1);
        building += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["listing_ms"] = listing / n * 1e3;
    state.counters["dirmaps_ms"] = building / n * 1e3;
    state.counters["x_listing"] = listing > 0 ? building / listing : 0;
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_DirMapsAgainstListing)->UseManualTime()->Unit(benchmark::kMillisecond);

// Picking maps in a full catalogue: titled and untitled, CTF and not, route
// file present and missing. The floor is the same pick with nobody listening.
void BM_SelectMapAgainstFrame(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    MapsInstall &in = install();
    kzm::SettingsLocation location(in.program, flavour.separator);
    location.pointAtProfile();
    kzm::GameLocation game(location, flavour);
    kzm::LaunchSettings bare;
    kzm::LaunchSettings settings;
    const QStringList picks{QStringLiteral("q2dm1"), QStringLiteral("ra2map8"), QStringLiteral("mylmctf"),
                            QStringLiteral("dm4999"), QStringLiteral("nosuchmap")};
    for (kzm::LaunchSettings *s : {&bare, &settings}) {
        s->setText(kzm::FieldId::cmbGameDir, QStringLiteral("tarvex"));
        s->setOffered(kzm::FieldId::cmbMap, picks);
    }
    kzm::MapInfoView view(settings, game, flavour);
    double floor = 0;
    double selecting = 0;
    qsizetype i = 0;
    for (auto _ : state) {
        const QString &name = picks.at(i++ % picks.size());
        const auto t0 = Clock::now();
        bare.setText(kzm::FieldId::cmbMap, name);
        const auto t1 = Clock::now();
        settings.setText(kzm::FieldId::cmbMap, name);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(view.routesCaption().size());
        floor += seconds(t0, t1);
        selecting += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_us"] = floor / n * 1e6;
    state.counters["select_us"] = selecting / n * 1e6;
    state.counters["frame_pct"] = selecting / n / kFrameSeconds * 100.0;
}
BENCHMARK(BM_SelectMapAgainstFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    // A map pick is an option change with reactions: the same 0.1 % of a
    // frame as any other option change.
    reporter.counterAgainstFloor("maps_dirmaps.dirmaps", "BM_DirMapsAgainstListing/manual_time", "dirmaps_ms",
                                 "listing_ms", "ms", 2.0);
    reporter.counterAgainstFloor("maps_dirmaps.select_map", "BM_SelectMapAgainstFrame/manual_time",
                                 "select_us", "floor_us", "us", 0, kFrameSeconds * 1e6 * 0.001);
    return 0;
}
