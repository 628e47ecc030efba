// The map listing of start-up with many packages, against the floor of
// listing the same directories and reading the same package directories
// with libzip alone (and the .pak directories with plain reads); and picking
// a map whose title must be read from a compressed package, against the
// stretch an idle event loop shows, with a frame's half (8 ms) as ceiling.

// bench-links: kzm_core_maps libzip::zip

#include "launch/LaunchSettings.h"
#include "maps/MapCatalogue.h"
#include "maps/MapFiles.h"
#include "maps/MapInfoView.h"
#include "maps/MapListState.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/MapFileBuilder.h"
#include "support/ScriptedUserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr int kPk3Files = 200;
constexpr int kPakFiles = 50;
constexpr int kMapsPerPackage = 20; // 250 packages, 5000 maps
constexpr int kOtherEntriesPerPackage = 30;
constexpr int kBigMaps = 6;
constexpr int kBigMapBytes = 4 << 20;

using kzm::test::PackageFiles;

struct PackagesInstall
{
    QTemporaryDir root;
    QString program;
    QString game;
    QStringList directories; // listed by the floor
    QStringList pk3s;
    QStringList paks;

    PackagesInstall()
    {
        program = root.path() + QStringLiteral("/program");
        game = root.path() + QStringLiteral("/quake2");
        for (const char *d : {"baseq2/maps", "tarvex/routes"})
            QDir().mkpath(game + QLatin1Char('/') + QLatin1String(d));
        QDir().mkpath(program);
        directories << game + QStringLiteral("/baseq2") << game + QStringLiteral("/baseq2/maps")
                    << game + QStringLiteral("/tarvex");
        int map = 0;
        const auto files = [&map] {
            PackageFiles f;
            for (int i = 0; i < kMapsPerPackage; ++i, ++map)
                f.append({QStringLiteral("maps/pm%1.bsp").arg(map).toLatin1(),
                          kzm::test::BspWithMessage("Packaged map " + QByteArray::number(map), 2000)});
            for (int i = 0; i < kOtherEntriesPerPackage; ++i)
                f.append({QStringLiteral("textures/pm%1/wall%2.wal").arg(map).arg(i).toLatin1(), "wal"});
            return f;
        };
        for (int i = 0; i < kPk3Files; ++i) {
            const QString dir =
                i < kPk3Files * 3 / 4 ? QStringLiteral("/baseq2/") : QStringLiteral("/tarvex/");
            pk3s << game + dir + QStringLiteral("maps%1.pk3").arg(i);
            kzm::test::WritePk3(pk3s.last(), files(), kzm::test::ZipCompression::Deflated);
        }
        for (int i = 0; i < kPakFiles; ++i) {
            const QString dir =
                i < kPakFiles * 4 / 5 ? QStringLiteral("/baseq2/") : QStringLiteral("/tarvex/");
            paks << game + dir + QStringLiteral("pak%1.pak").arg(i);
            QFile f(paks.last());
            if (f.open(QIODevice::WriteOnly))
                f.write(kzm::test::PakBytes(files()));
        }
        // Big maps whose titles must be read, in a package of their own.
        std::mt19937 random(38);
        PackageFiles big;
        for (int i = 0; i < kBigMaps; ++i)
            big.append({QStringLiteral("maps/big%1.bsp").arg(i).toLatin1(),
                        kzm::test::BigBspWithMessage("Big map " + QByteArray::number(i), kBigMapBytes, random)});
        kzm::test::WritePk3(game + QStringLiteral("/baseq2/zbig.pk3"), big,
                            kzm::test::ZipCompression::Deflated);
        pk3s << game + QStringLiteral("/baseq2/zbig.pk3");

        kzm::ProfileBatch ini(program + QStringLiteral("/kzm.ini"));
        ini.write(QStringLiteral("Path"), QStringLiteral("pth"), game);
        ini.write(QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("quake2"));
        ini.commit();
    }
};

PackagesInstall &install()
{
    static PackagesInstall i;
    return i;
}

using kzm::bench::Clock;
using kzm::bench::seconds;

// The least the listing can cost: the directories listed, each zip's
// directory read by libzip from the file, each .pak's header and directory
// read with plain reads.
qint64 floorListing(const PackagesInstall &in)
{
    qint64 seen = 0;
#ifdef Q_OS_UNIX
    for (const QString &d : in.directories) {
        if (DIR *dir = ::opendir(QFile::encodeName(d).constData())) {
            while (::readdir(dir))
                ++seen;
            ::closedir(dir);
        }
    }
    for (const QString &path : in.paks) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        char header[12];
        if (::pread(fd, header, 12, 0) == 12) {
            qint32 offset, length;
            std::memcpy(&offset, header + 4, 4);
            std::memcpy(&length, header + 8, 4);
            std::vector<char> directory(size_t(std::max(length, 0)));
            seen += ::pread(fd, directory.data(), directory.size(), offset) / 64;
        }
        ::close(fd);
    }
#endif
    for (const QString &path : in.pk3s) {
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!archive)
            continue;
        const zip_int64_t n = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < n; ++i)
            seen += zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW) != nullptr;
        zip_discard(archive);
    }
    return seen;
}

void BM_PackagedListingAgainstLibrary(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    PackagesInstall &in = install();
    kzm::test::ScriptedUserSeam user;
    kzm::SettingsLocation location(in.program, flavour.separator);
    location.pointAtProfile();
    double floor = 0;
    double listing = 0;
    qsizetype names = 0;
    for (auto _ : state) {
        kzm::GameLocation game(location, flavour);
        kzm::LaunchSettings settings;
        auto catalogue = std::make_unique<kzm::MapCatalogue>(settings, game, flavour);
        std::unique_ptr<kzm::MapListState> mapList;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(floorListing(in));
        const auto t1 = Clock::now();
        mapList = std::make_unique<kzm::MapListState>(*catalogue, location, user);
        kzm::buildCatalogue(*catalogue, *mapList);
        const auto t2 = Clock::now();
        names = settings.offered(kzm::FieldId::cmbMap).size();
        floor += seconds(t0, t1);
        listing += seconds(t1, t2);
        state.SetIterationTime(seconds(t1, t2));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = floor / n * 1e3;
    state.counters["listing_ms"] = listing / n * 1e3;
    state.counters["x_floor"] = floor > 0 ? listing / floor : 0;
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_PackagedListingAgainstLibrary)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// How often the system took this thread off its core to run another
// program: a stretch holding such a switch measures the machine, not the
// program. Where the count is not to be had, never.
long involuntarySwitches()
{
#ifdef Q_OS_LINUX
    rusage usage;
    if (getrusage(RUSAGE_THREAD, &usage) == 0)
        return usage.ru_nivcsw;
#endif
    return 0;
}

// Picks a map whose title is in a compressed 4 MiB map: the pick itself and
// the read must leave the loop free. Each pick is of a title not read yet.
// The figure is the longest stretch of the picks the system did not
// interrupt (of all picks when it interrupted every one); the longest of all
// and the count of interrupted picks stand beside it. The floor is the
// longest stretch of the idle loop, by the same rule.
void BM_PickUntitledPackagedMap(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    PackagesInstall &in = install();
    kzm::test::ScriptedUserSeam user;
    kzm::SettingsLocation location(in.program, flavour.separator);
    location.pointAtProfile();
    kzm::GameLocation game(location, flavour);
    kzm::LaunchSettings settings;
    settings.setText(kzm::FieldId::cmbGameDir, QStringLiteral("tarvex"));
    kzm::MapCatalogue catalogue(settings, game, flavour);
    std::unique_ptr<kzm::MapListState> mapList;
    mapList = std::make_unique<kzm::MapListState>(catalogue, location, user);
    kzm::buildCatalogue(catalogue, *mapList);
    kzm::MapInfoView view(settings, game, flavour);
    view.setMapFiles(&catalogue.files());

    QElapsedTimer clock;
    clock.start();
    double idle = 0;
    double picking = 0;
    double arrival = 0;
    double pickMs = 0;
    double longestAny = 0;
    int interruptedPicks = 0;
    int i = 0;
    bool titled = true;
    for (auto _ : state) {
        // A read title is kept: the cache is emptied so each pick reads.
        catalogue.files().listPackages(QStringLiteral("tarvex"));
        const QString name = QStringLiteral("big%1").arg(i++ % kBigMaps);
        const QString expected = QStringLiteral("Big map %1").arg((i - 1) % kBigMaps);
        const long idleSwitches = involuntarySwitches();
        const double idleStretch = kzm::bench::longestStretchMs(clock, [] { return false; }, 30);
        if (involuntarySwitches() == idleSwitches)
            idle = std::max(idle, idleStretch);
        const qint64 start = clock.nsecsElapsed();
        QTimer::singleShot(0, [&] {
            const qint64 before = clock.nsecsElapsed();
            settings.setText(kzm::FieldId::cmbMap, name);
            pickMs = std::max(pickMs, double(clock.nsecsElapsed() - before) / 1e6);
        });
        const long switches = involuntarySwitches();
        const double stretch = kzm::bench::longestStretchMs(clock, [&] { return view.title1() == expected; }, 5000);
        const bool interrupted = involuntarySwitches() != switches;
        interruptedPicks += interrupted ? 1 : 0;
        longestAny = std::max(longestAny, stretch);
        if (!interrupted)
            picking = std::max(picking, stretch);
        arrival += double(clock.nsecsElapsed() - start) / 1e6;
        titled = titled && view.title1() == expected;
        state.SetIterationTime(stretch / 1e3);
    }
    if (!titled)
        state.SkipWithError("a title did not arrive");
    state.counters["idle_ms"] = idle;
    state.counters["stretch_ms"] = interruptedPicks == int(state.iterations()) ? longestAny : picking;
    state.counters["any_ms"] = longestAny;
    state.counters["interrupted"] = interruptedPicks;
    state.counters["arrival_ms"] = arrival / double(state.iterations());
    state.counters["pick_ms"] = pickMs;
}
BENCHMARK(BM_PickUntitledPackagedMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(24);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    install();
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    reporter.counterAgainstFloor("maps_packages.listing",
                                 "BM_PackagedListingAgainstLibrary/min_time:2.000/manual_time", "listing_ms",
                                 "floor_ms", "ms", 1.5);
    reporter.counterAgainstFloor("maps_packages.pick_untitled",
                                 "BM_PickUntitledPackagedMap/iterations:24/manual_time", "stretch_ms",
                                 "idle_ms", "ms", 0, 8.0);
    return 0;
}
