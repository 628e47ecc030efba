// bench-links: kzm_core_bots
// The bots store at its limits: a bots file of 5000 bots and 200 full teams
// read and written, and the model table listed from 250 folders of 100 skins.
// Each figure is printed next to a floor measured in the same run: the same
// file's lines read into memory, the same bytes written the same way, the
// same folders listed.
#include "bots/BotsStore.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"
#include "SilentSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kzm;

using kzm::bench::SilentSeam;

// The scratch tree the benchmarks share: a game folder with a generated bots file in tarvex, an
// empty mod folder to write into, and a model collection kept outside the game so that reading the
// bots file does not list it. The members after dir hold paths below it, and its destructor
// removes the whole tree.
struct Fixture
{
    QTemporaryDir dir;
    QString game;
    QString botsFile;
    QString writeTarget;
    QString players;
    QByteArray bytes;

    Fixture()
    {
        game = dir.filePath(QStringLiteral("quake2"));
        QDir().mkpath(game + QStringLiteral("/tarvex"));
        QDir().mkpath(game + QStringLiteral("/mod"));
        QDir().mkpath(game + QStringLiteral("/baseq2/players"));
        players = dir.filePath(QStringLiteral("models/baseq2/players"));
        QDir().mkpath(players);

        bytes = "# generated\r\n[bots]\r\n";
        // The values cycle so that lines differ in text and length. Bot 4321, for example, gets
        // male/grunt21, first number 2 (4321 % 5 + 1) and last number 321 (4321 % 400).
        for (int i = 0; i < 5000; ++i)
            bytes += "\"Bot number " + QByteArray::number(i) + "\"    \"male/grunt" +
                     QByteArray::number(i % 100) + "\"   " + QByteArray::number(i % 5 + 1) +
                     "  3  2  7  0  1  " + QByteArray::number(i % 400) + "\r\n";
        bytes += "[teams]\r\n";
        for (int t = 0; t < 200; ++t) {
            bytes +=
                "\"Team " + QByteArray::number(t) + "\" \"T" + QByteArray::number(t) + "\" \"male/grunt\"[";
            for (int m = 0; m < 61; ++m)
                bytes += "\"Bot number " + QByteArray::number(t * 61 + m) + "\" ";
            bytes += "]\r\n";
        }
        bytes += "[view weapons]\r\n\"male\"\r\n\"female\"\r\n";
        botsFile = game + QStringLiteral("/tarvex/BOTS.CFG");
        QFile f(botsFile);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        writeTarget = game + QStringLiteral("/mod/bots.cfg");

        for (int m = 0; m < 250; ++m) {
            const QString folder = players + QStringLiteral("/model%1").arg(m);
            QDir().mkpath(folder);
            for (int s = 0; s < 100; ++s) {
                QFile skin(folder + QStringLiteral("/skin%1_i.pcx").arg(s));
                // Opening for writing creates the file, and leaving the scope closes it empty. The
                // floor needs directory entries, not contents.
                skin.open(QIODevice::WriteOnly);
            }
        }
    }
};

// Built on the first call and kept until the program exits, so its cost falls outside the timed
// loops as long as each benchmark calls this before its loop.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void ReadBotsFile(benchmark::State &state)
{
    Fixture &f = fixture();
    SilentSeam seam;
    for (auto _ : state) {
        // The store's own read; its players folder is empty, so the model
        // listing (measured on its own below) costs nothing here.
        BotsStore store(seam, PlatformFlavour::posix());
        // The mod folder holds no bots file when this benchmark runs first, in registration order,
        // so the lines come from tarvex/BOTS.CFG. The counts checked below confirm that the
        // generated file was the one read.
        store.setPaths(BotsPaths{f.game, QStringLiteral("mod"), f.dir.path()});
        store.OpenBotsCfgRead(BotsFile::Bots);
        // A short or failed read would look fast. Marking the run as failed keeps its time out of
        // PairingReporter, and the figure is then printed with value=none.
        if (store.ParseBotsCfg() != ParseOutcome::Read || store.BotCount() != 5000 ||
            store.TeamCount() != 200)
            state.SkipWithError("wrong counts");
        store.CloseBotsCfg();
    }
}

void ReadBotsFileFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QFile file(f.botsFile);
        file.open(QIODevice::ReadOnly);
        // The lines as text: decoded from the system's code page and split.
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"));
        // Keeps the compiler from dropping the decoding and splitting, whose result nothing else
        // uses.
        benchmark::DoNotOptimize(lines);
    }
}

void WriteBotsFile(benchmark::State &state)
{
    Fixture &f = fixture();
    SilentSeam seam;
    // One store is filled before the loop, so the reading and parsing are not timed and each
    // iteration saves the same 5000 bots and 200 teams.
    BotsStore store(seam, PlatformFlavour::posix());
    store.setPaths(BotsPaths{f.game, QStringLiteral("mod"), f.dir.path()});
    store.OpenBotsCfgRead(BotsFile::Bots);
    store.ParseBotsCfg();
    store.CloseBotsCfg();
    // Asked of the store rather than built here, so the file removed in each iteration is the one
    // the save will create.
    const QString target = store.botsFileWritePath();
    for (auto _ : state) {
        // A file that already holds the bytes is not written again: measure a
        // real replacement each time.
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
        const SaveResult saved = store.SaveBotsCfg();
        if (!saved.ok())
            state.SkipWithError("write failed");
    }
}

void WriteBotsFileFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    QList<BotEntry> bots;
    QList<TeamEntry> teams;
    QString vwep;
    parseBotsCfg(f.bytes, bots, teams, vwep);
    // Parsing and serialising once, ahead of the loop, gives the floor bytes in the program's own
    // output form while leaving the atomic file write as the timed work.
    const QByteArray same = serialiseBotsCfg(bots, teams, vwep);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(f.writeTarget);
        state.ResumeTiming();
        benchmark::DoNotOptimize(writeFileAtomically(f.writeTarget, same));
    }
}

void RebuildModelTable(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        auto models = buildModelTable(f.players, PlatformFlavour::posix());
        // One model more than the 250 folders the fixture makes is expected, and none left out. A
        // change to the fixture's folder count has to be carried over here.
        if (!models.leftOut.isEmpty() || models.models.size() != 251)
            state.SkipWithError("wrong model count");
        benchmark::DoNotOptimize(models);
    }
}

// The least the table needs: the system reading the players folder and each
// folder in it, every entry once.
void RebuildModelTableFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    const std::string players = QFile::encodeName(f.players).toStdString();
    for (auto _ : state) {
        size_t total = 0;
        DIR *top = ::opendir(players.c_str());
        if (!top) {
            state.SkipWithError("no players folder");
            return;
        }
        while (const dirent *folder = ::readdir(top)) {
            const char *name = folder->d_name;
            // Skips "." and "..", which would otherwise list the players folder a second time and
            // its parent as well.
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            if (DIR *d = ::opendir((players + '/' + name).c_str())) {
                while (const dirent *entry = ::readdir(d)) {
                    benchmark::DoNotOptimize(entry->d_name[0]);
                    // The inner loop counts "." and ".." too, so the fixture gives 250 folders of
                    // 102 entries, 25500 in total.
                    ++total;
                }
                ::closedir(d);
            }
        }
        ::closedir(top);
        benchmark::DoNotOptimize(total);
    }
}

// A bots file of 60 MB, near the largest the program reads (64 MiB): the
// 5000 bots and 200 teams among comment lines.
// The memory its reading takes above the program's own footprint, against
// the file's size.
constexpr qsizetype kLargeFileBytes = 60 << 20;

// Writes the file on the first call and returns the same path afterwards. The static dir comes
// before path because the lambda uses it, and it keeps the file on disk until the program exits.
const QString &largeBotsFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("quake2/tarvex/BOTS.CFG"));
        QDir().mkpath(QFileInfo(p).path());
        QDir().mkpath(dir.filePath(QStringLiteral("quake2/baseq2/players")));
        const QByteArray comment = "# " + QByteArray(196, 'c') + "\r\n";
        QByteArray &bytes = fixture().bytes;
        const qsizetype lines = bytes.count('\n');
        // Spreads the padding evenly over the file. The fixture has 5206 lines and a comment line
        // is 200 bytes, which gives 59 comments after each line and a file of about 59 MiB. Both
        // divisions round down, so the result stays below kLargeFileBytes.
        const qsizetype perLine = (kLargeFileBytes - bytes.size()) / comment.size() / lines;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        qsizetype start = 0;
        // Each pass copies one line with its newline and then adds the comments, so no bots line
        // is split by padding. When no newline is left, start points at whatever follows the last
        // one, which is written after the loop.
        for (qsizetype at; (at = bytes.indexOf('\n', start)) >= 0; start = at + 1) {
            f.write(bytes.constData() + start, at + 1 - start);
            for (qsizetype i = 0; i < perLine; ++i)
                f.write(comment);
        }
        f.write(bytes.constData() + start, bytes.size() - start);
        return p;
    }();
    return path;
}

// Returns the number from one line of the Linux process status, or -1 when the file or the field
// is missing. The field is passed with its colon: "VmRSS:" on a line "VmRSS:    12345 kB" leaves
// "12345 kB" after trimming, and the first word is 12345.
long statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

// Reads the large file in a child process, so the peak is this read's alone:
// the child's highest resident size less what it held when it started.
void ReadLargeBotsFilePeak(benchmark::State &state)
{
    // The file is made before the fork, so the child inherits the finished fixture and building it
    // does not count towards the child's growth.
    const QString path = largeBotsFile();
    // The store takes the game folder and the mod name separately, so this steps up from
    // quake2/tarvex to quake2.
    const QString game = QFileInfo(path).path() + QStringLiteral("/..");
    double peakMiB = NAN;
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0)
            break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // Taken before the store exists, so memory inherited from the parent is subtracted. A
            // peak 102400 KiB above it is reported as 100 MiB.
            const long before = statusKiB("VmRSS:");
            SilentSeam seam;
            BotsStore store(seam, PlatformFlavour::posix());
            store.setPaths(BotsPaths{game, QStringLiteral("tarvex"), game});
            const bool read = store.OpenBotsCfgRead(BotsFile::Bots) &&
                              store.ParseBotsCfg() == ParseOutcome::Read && store.BotCount() == 5000;
            store.CloseBotsCfg();
            const double mib = read ? double(statusKiB("VmHWM:") - before) / 1024 : -1;
            (void)!write(fds[1], &mib, sizeof mib);
            // Ends the child without running static destructors, which would delete the temporary
            // folders the parent still uses.
            _exit(0);
        }
        // The parent gives up its write end first. Otherwise a child that died without writing
        // would leave the read below waiting for ever instead of seeing the end of the pipe.
        close(fds[1]);
        double mib = -1;
        if (read(fds[0], &mib, sizeof mib) != sizeof mib)
            mib = -1;
        close(fds[0]);
        waitpid(pid, nullptr, 0);
        if (mib < 0) {
            state.SkipWithError("the large file was not read");
            return;
        }
        peakMiB = mib;
    }
    state.counters["peak_MiB"] = peakMiB;
    state.counters["file_MiB"] = double(QFileInfo(path).size()) / (1 << 20);
}

BENCHMARK(ReadBotsFile)->Unit(benchmark::kMillisecond);
// A single iteration is enough because the result is a size, carried in counters, and not a time
// to be averaged.
BENCHMARK(ReadLargeBotsFilePeak)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBotsFileFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBotsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBotsFileFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildModelTable)->Unit(benchmark::kMillisecond);
BENCHMARK(RebuildModelTableFloor)->Unit(benchmark::kMillisecond);

// Collects the times so each figure can be printed beside its floor.
class PairingReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // The time is per iteration in the unit the benchmark was registered with. main
                // labels these values ms, which holds because the registrations above ask for
                // milliseconds. A repeated run replaces the earlier time.
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
                // Keyed by the bare function name, since the full name of a benchmark with a fixed
                // iteration count carries a suffix, as in ReadLargeBotsFilePeak/iterations:1, and
                // main looks it up without one.
                for (const auto &[key, counter] : run.counters)
                    counters[run.run_name.function_name][key] = counter.value;
            }
    }
    std::map<std::string, double> times;
    std::map<std::string, std::map<std::string, double>> counters;
};

// A missing run or counter gives NaN, which printFigure shows as none, so a filtered or failed
// benchmark still has its line in the report.
double counterOf(const std::map<std::string, std::map<std::string, double>> &all, const std::string &run,
                 const std::string &counter)
{
    const auto r = all.find(run);
    if (r == all.end())
        return NAN;
    const auto c = r->second.find(counter);
    return c == r->second.end() ? NAN : c->second;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PairingReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n%-20s %12s %12s %8s\n", "figure", "ms", "floor ms", "ratio");
    // Each figure may cost at most twice its floor.
    const struct
    {
        const char *name;
        const char *figure;
        double goalRatio;
    } figures[] = {{"ReadBotsFile", "bots_store.read_bots_file", 2.0},
                   {"WriteBotsFile", "bots_store.write_bots_file", 2.0},
                   {"RebuildModelTable", "bots_store.rebuild_model_table", 2.0}};
    for (const auto &[name, figure, goalRatio] : figures) {
        const auto it = reporter.times.find(name);
        // Pairs by name: ReadBotsFile is held against ReadBotsFileFloor, so a floor has to be
        // registered under its benchmark's name plus "Floor".
        const auto floor = reporter.times.find(std::string(name) + "Floor");
        const auto end = reporter.times.end();
        kzm::bench::printFigure(figure, it == end ? NAN : it->second, floor == end ? NAN : floor->second,
                                "ms", goalRatio);
        // The figure line has already been printed, with none for the missing side. The table row
        // is left out because it needs both times for its ratio.
        if (it == reporter.times.end() || floor == reporter.times.end())
            continue;
        std::printf("%-20s %12.3f %12.3f %8.2f\n", name, it->second, floor->second,
                    it->second / floor->second);
    }
    // Here the floor is the file's own size, so reading the file of about 59 MiB may add up to
    // about 118 MiB to the process.
    kzm::bench::printFigure("bots_store.read_60MB_file_peak_memory",
                            counterOf(reporter.counters, "ReadLargeBotsFilePeak", "peak_MiB"),
                            counterOf(reporter.counters, "ReadLargeBotsFilePeak", "file_MiB"), "MiB", 2.0);
    return 0;
}
