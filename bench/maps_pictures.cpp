// The map pictures and the map install:
//  - drawing the picture of a map of 100,000 faces on the pictures' thread,
//    against the floor of reading the same file whole and filling as many
//    polygons with QPainter;
//  - the longest stretch of the event loop while pictures of such maps are
//    made, against the idle loop's, with a frame's half (8 ms) as ceiling;
//  - showing a picture's tip on the GUI thread, against the same tip without
//    the picture, with a frame's half (8 ms) as ceiling;
//  - installing 100 dropped maps (checked, written atomically), against
//    copying the same files with QFile::copy.

// bench-links: kzm_ui_maps

#include "maps/GameFileSource.h"
#include "maps/MapInstall.h"
#include "maps/MapPackages.h"
#include "maps/MapPlan.h"
#include "maps/ui/MapPicturePainter.h"
#include "maps/ui/MapPictureTips.h"
#include "maps/ui/MapPictures.h"
#include "platform/PlatformFlavour.h"
#include "support/BspMapBuilder.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using kzm::test::BspMapBuilder;

constexpr int kGrid = 224; // cells a side, two triangles each: 100,352 faces
constexpr int kLargeMaps = 6;
constexpr int kDroppedMaps = 100;

// A large map: a hilly ground of triangles sharing their corners, as the
// map tools share them, and a few starts.
QByteArray largeMap()
{
    BspMapBuilder map("Large");
    const auto height = [](int x, int y) { return float((x * 7 + y * 13) % 97); };
    for (int y = 0; y < kGrid; ++y)
        for (int x = 0; x < kGrid; ++x) {
            const BspMapBuilder::Vec3 a{float(x * 32), float(y * 32), height(x, y)};
            const BspMapBuilder::Vec3 b{float(x * 32 + 32), float(y * 32), height(x + 1, y)};
            const BspMapBuilder::Vec3 c{float(x * 32 + 32), float(y * 32 + 32), height(x + 1, y + 1)};
            const BspMapBuilder::Vec3 d{float(x * 32), float(y * 32 + 32), height(x, y + 1)};
            map.addFace({a, b, c});
            map.addFace({a, c, d});
        }
    for (int i = 0; i < 16; ++i)
        map.addStart("info_player_deathmatch", float(i * 400 + 16), float(i * 300 + 16), 120);
    return map.bytes();
}

struct Tree
{
    QTemporaryDir dir;
    QString game = dir.path() + QStringLiteral("/quake2");
    QByteArray large = largeMap();
    QString downloads = dir.path() + QStringLiteral("/downloads");

    Tree()
    {
        QDir().mkpath(game + QStringLiteral("/baseq2/maps"));
        QDir().mkpath(downloads);
        for (int i = 0; i < kLargeMaps; ++i)
            kzm::bench::writeFile(game + QStringLiteral("/baseq2/maps/large%1.bsp").arg(i), large);
        for (int i = 0; i < kDroppedMaps; ++i) {
            BspMapBuilder map("Dropped " + QByteArray::number(i));
            for (int r = 0; r < 200; ++r)
                map.addRoom(float(r * 300), float(i * 10), float(r * 300 + 256), float(i * 10 + 256),
                            float(r), 200);
            map.addStart("info_player_deathmatch", 64, 64, 24);
            kzm::bench::writeFile(downloads + QStringLiteral("/drop%1.bsp").arg(i), map.bytes());
        }
    }
    kzm::MapPictures::Where where() const
    {
        const QString root = QDir::toNativeSeparators(game);
        const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
        return {root, QStringLiteral("tarvex"), std::make_shared<kzm::MapPackageIndex>(),
                kzm::MapPlaces{{flavour.join({root, QStringLiteral("tarvex")}),
                                flavour.join({root, QStringLiteral("baseq2")})}}};
    }
};

Tree &tree()
{
    static Tree t;
    return t;
}

void clearCache()
{
    QDir(kzm::MapPictures::cacheDirectory()).removeRecursively();
}

// The whole making of one picture (search, read, plan, draw, PNG, cache
// write), on a thread of the pictures' own pool.
void BM_DrawLargeMap(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    Tree &t = tree();
    bool drawn = true;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        state.ResumeTiming();
        kzm::MapPictures pictures(flavour, [&t] { return t.where(); });
        QEventLoop loop;
        QObject::connect(&pictures, &kzm::MapPictures::pictureReady, &loop, &QEventLoop::quit);
        pictures.picture(QStringLiteral("large0"));
        loop.exec();
        const kzm::MapPictures::Picture *picture = pictures.picture(QStringLiteral("large0"));
        drawn = drawn && picture && picture->drawn && !picture->png.isEmpty();
    }
    if (!drawn)
        state.SkipWithError("no plan was drawn");
}
BENCHMARK(BM_DrawLargeMap)->Unit(benchmark::kMillisecond);

// What no drawing of such a map can spare: reading the file, and filling as
// many polygons into a picture of the same size.
void BM_DrawLargeMapFloor(benchmark::State &state)
{
    Tree &t = tree();
    const auto plan = kzm::bsp::parseMapPlan(t.large);
    if (!plan) {
        state.SkipWithError("the large map does not read");
        return;
    }
    for (auto _ : state) {
        QFile file(t.game + QStringLiteral("/baseq2/maps/large0.bsp"));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QPolygonF polygon(3);
        const double scale = 240.0 / (kGrid * 32);
        for (const kzm::bsp::PlanFloor &floor : plan->floors) {
            for (quint32 i = 0; i < 3; ++i) {
                const kzm::bsp::PlanPoint p = plan->points[floor.first + i];
                polygon[i] = QPointF(p.x * scale + 8, p.y * scale + 8);
            }
            painter.setPen(Qt::gray);
            painter.setBrush(Qt::gray);
            painter.drawPolygon(polygon);
        }
    }
}
BENCHMARK(BM_DrawLargeMapFloor)->Unit(benchmark::kMillisecond);

// Pictures of six large maps asked for at once, as a player stepping
// through the box would; the longest stretch of the loop until all arrived.
void BM_EventLoopWhilePicturesAreMade(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    Tree &t = tree();
    double idle = 0, making = 0;
    for (auto _ : state) {
        clearCache();
        QElapsedTimer idleClock;
        idleClock.start();
        idle = std::max(idle, kzm::bench::longestStretchMs(idleClock, [] { return false; }, 100));
        kzm::MapPictures pictures(flavour, [&t] { return t.where(); });
        int arrived = 0;
        QObject::connect(&pictures, &kzm::MapPictures::pictureReady, [&] { ++arrived; });
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < kLargeMaps; ++i)
                pictures.picture(QStringLiteral("large%1").arg(i));
        });
        QElapsedTimer clock;
        clock.start();
        const double stretch = kzm::bench::longestStretchMs(clock, [&] { return arrived == kLargeMaps; }, 60000);
        making = std::max(making, stretch);
        state.SetIterationTime(stretch / 1e3);
    }
    state.counters["idle_ms"] = idle;
    state.counters["stretch_ms"] = making;
}
BENCHMARK(BM_EventLoopWhilePicturesAreMade)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Showing a picture's tip, on the GUI thread: the rich text laid out with
// the picture decoded from it. The floor is the same tip without the picture.
void showTip(benchmark::State &state, bool withPicture)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    Tree &t = tree();
    kzm::MapPictures pictures(flavour, [&t] { return t.where(); });
    QEventLoop loop;
    QObject::connect(&pictures, &kzm::MapPictures::pictureReady, &loop, &QEventLoop::quit);
    if (!pictures.picture(QStringLiteral("large1")))
        loop.exec();
    const kzm::MapPictures::Picture *picture = pictures.picture(QStringLiteral("large1"));
    const QString own = QStringLiteral("Name of the map in the map drop down box.");
    QLabel label(QStringLiteral("Large"));
    label.show();
    int i = 0;
    for (auto _ : state) {
        // A tip of new text each time, as for another map.
        const QString text = withPicture ? kzm::MapPictureTips::tipText(picture->png, picture->size, own)
                                         : own.toHtmlEscaped();
        QToolTip::showText(QPoint(100 + (i++ % 2), 100), text + QStringLiteral("<!-- %1 -->").arg(i), &label);
        QToolTip::hideText();
    }
}
void BM_ShowPictureTip(benchmark::State &state)
{
    showTip(state, true);
}
void BM_ShowPictureTipFloor(benchmark::State &state)
{
    showTip(state, false);
}
BENCHMARK(BM_ShowPictureTip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPictureTipFloor)->Unit(benchmark::kMillisecond);

QStringList dropped()
{
    QStringList files;
    for (int i = 0; i < kDroppedMaps; ++i)
        files << tree().downloads + QStringLiteral("/drop%1.bsp").arg(i);
    return files;
}

void emptyMaps()
{
    QDir maps(tree().game + QStringLiteral("/baseq2/maps"));
    for (const QString &name : maps.entryList({QStringLiteral("drop*")}, QDir::Files))
        maps.remove(name);
}

void BM_InstallHundredDroppedMaps(benchmark::State &state)
{
    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    const QStringList files = dropped();
    bool all = true;
    for (auto _ : state) {
        state.PauseTiming();
        emptyMaps();
        state.ResumeTiming();
        const kzm::mapinstall::Plan plan =
            kzm::mapinstall::plan(files, QDir::toNativeSeparators(tree().game), flavour);
        const kzm::mapinstall::Result result = kzm::mapinstall::run(plan, flavour);
        all = all && result.mapNames.size() == kDroppedMaps;
    }
    if (!all)
        state.SkipWithError("not every map was installed");
}
BENCHMARK(BM_InstallHundredDroppedMaps)->Unit(benchmark::kMillisecond);

void BM_InstallHundredDroppedMapsFloor(benchmark::State &state)
{
    const QStringList files = dropped();
    const QString maps = tree().game + QStringLiteral("/baseq2/maps/");
    for (auto _ : state) {
        state.PauseTiming();
        emptyMaps();
        state.ResumeTiming();
        for (const QString &file : files)
            QFile::copy(file, maps + QFileInfo(file).fileName());
    }
}
BENCHMARK(BM_InstallHundredDroppedMapsFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kzm::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    // The cache the benchmark empties is a test one, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    tree();
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    reporter.timeAgainstFloor("maps_pictures.draw_100k_faces", "BM_DrawLargeMap", "BM_DrawLargeMapFloor",
                              2.0);
    reporter.counterAgainstFloor("maps_pictures.event_loop_while_drawing",
                                 "BM_EventLoopWhilePicturesAreMade/iterations:3/manual_time", "stretch_ms",
                                 "idle_ms", "ms", 0, 8.0);
    reporter.timeAgainstFloor("maps_pictures.show_picture_tip", "BM_ShowPictureTip", "BM_ShowPictureTipFloor",
                              0, 8.0);
    reporter.timeAgainstFloor("maps_pictures.install_100_maps", "BM_InstallHundredDroppedMaps",
                              "BM_InstallHundredDroppedMapsFloor", 3.0);
    return 0;
}
