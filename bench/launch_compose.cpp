// The cost of one option change in the main window: from setting the field
// to the three command texts being rebuilt, for the deathmatch and the CTF
// example. The floor is the same three texts built by plain appends of
// ready-made items into reserved strings, measured in the same run.

#include "launch/LaunchController.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"

#include "BenchFigures.h"
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace kzm;

namespace {

// One frame is about 16,666,667 ns, so the 0.1 % ceiling handed to printFigure in main comes to
// about 16,667 ns.
constexpr double kFrameNs = 1e9 / 60.0;

// Stands in for the person at the screen so that no dialog can block a timed loop. Questions get a
// refusal or an empty answer at once, and each message or question is counted.
class SilentUser final : public UserSeam
{
public:
    // Counts from the World constructor onwards, so a box raised while the example is being set up
    // also fails BM_OptionChange, which checks this after its loop.
    int boxes = 0;
    void message(const QString &, const QString &, Icon) override { ++boxes; }
    bool askYesNo(const QString &, const QString &, Icon, bool) override
    {
        ++boxes;
        return false;
    }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override
    {
        ++boxes;
        return std::nullopt;
    }
    std::optional<QString> openFileName(const QString &, const QString &, const QList<FileFilter> &) override
    {
        ++boxes;
        return std::nullopt;
    }
    bool openWithSystem(const QString &) override { return true; }
    bool editTextFile(const QString &, const QString &, std::function<void()>) override { return true; }
};

struct Example
{
    FieldId changed;   // the option the user changes
    // The second value must equal what the example's set function leaves in the field. Deathmatch
    // sets 30 and the values are 40, 30, so the first write of the loop is already a real change,
    // and so is each one after it.
    QString values[2]; // ... back and forth between these
    // Run once by the World constructor, when the controller already exists.
    void (*set)(LaunchSettings &);
};

// Leaves cmbFragL at 30, which has to stay in step with the second value of the first entry in
// kExamples.
void setDeathmatch(LaunchSettings &s)
{
    s.setChoice(FieldId::optDM, true);
    s.setText(FieldId::cmbTimeL, QStringLiteral("20"));
    s.setText(FieldId::cmbFragL, QStringLiteral("30"));
    s.setCheck(FieldId::dmflags_4, 1);
    s.setCheck(FieldId::dmflags_1024, 1);
    s.pickText(FieldId::cmbBotSkill, QStringLiteral("2"));
    s.setText(FieldId::cmbMaxCli, QStringLiteral("8"));
    s.setText(FieldId::cmbBotNum, QStringLiteral("4"));
    s.setCheck(FieldId::chkTeamPlay, 0);
    s.setText(FieldId::cmbMap, QStringLiteral("q2dm1"));
}

// Leaves cmbFragL at 100, the second value of the other entry in kExamples; the loop then
// alternates between 90 and 100, texts of different length.
void setCaptureTheFlag(LaunchSettings &s)
{
    s.setChoice(FieldId::optCTF, true);
    s.setText(FieldId::cmbTimeL, QStringLiteral("0"));
    s.setText(FieldId::cmbFragL, QStringLiteral("100"));
    s.pickText(FieldId::cmbCaptureL, QStringLiteral("10"));
    s.setText(FieldId::cmbCtfNum, QStringLiteral("4"));
    s.setText(FieldId::cmbSpecialTeams, QStringLiteral("0"));
    s.setCheck(FieldId::chkAdvGrap, 1);
    s.setCheck(FieldId::chkPlayerid, 1);
    for (FieldId id : {FieldId::dmflags_4, FieldId::dmflags_16, FieldId::dmflags_70})
        s.setCheck(id, 1);
    s.pickText(FieldId::cmbBotSkill, QStringLiteral("1"));
    s.setCheck(FieldId::chkAutoSkill, 0);
    s.setText(FieldId::cmbMaxCli, QStringLiteral("16"));
    s.setText(FieldId::cmbBotNum, QStringLiteral("0"));
    s.setText(FieldId::cmbSetBotFreCli, QStringLiteral("2"));
    for (FieldId id : {FieldId::chkRandMaps, FieldId::chkVWep, FieldId::chkCalcNodes})
        s.setCheck(id, 1);
    s.setText(FieldId::txtBotOptimize, QStringLiteral("1200"));
    s.setText(FieldId::cmbMap, QStringLiteral("q2ctf1"));
    s.setText(FieldId::cmbConfigFiles, QStringLiteral("mybinds"));
    s.setText(FieldId::txtExtraCom, QStringLiteral("+set in_initjoy 0"));
}

const Example kExamples[2] = {
    {FieldId::cmbFragL, {QStringLiteral("40"), QStringLiteral("30")}, setDeathmatch},
    {FieldId::cmbFragL, {QStringLiteral("90"), QStringLiteral("100")}, setCaptureTheFlag},
};

// The window's launch options with their rules, on a game at C:\Quake2.
struct World
{
    // The order of these members matters: each is built from ones above it, and the controller,
    // which is given five of them, comes last. Destruction runs backwards, so the controller goes
    // first and the directory last.
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::windows()};
    LaunchSettings settings;
    LaunchViewState view;
    SilentUser user;
    LaunchController controller{settings, view, location, where, user};

    explicit World(const Example &example)
    {
        location.setFields(QStringLiteral("C:\\Quake2\\quake2.exe"), QStringLiteral("quake2.exe"),
                           QStringLiteral("C:\\Quake2"));
        // The maps are offered before the example runs, since each example selects one of these
        // two names.
        for (const char *map : {"q2dm1", "q2ctf1"})
            settings.addOffered(FieldId::cmbMap, QString::fromLatin1(map));
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
        example.set(settings);
    }
};

// A text cut into its items: the shown line and the launch command before
// each " +" or the extra commands, the set-command text after each CR LF.
std::vector<QString> itemsOf(const QString &text, bool lines)
{
    // Joining the items in order gives back the text exactly, separators included; BM_Floor
    // depends on that. An empty text gives no items.
    std::vector<QString> items;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype next;
        if (lines) {
            // The line end stays with the line before it: "a", CR LF, "b" becomes "a" with its CR
            // LF, then "b". A last line without one runs to the end of the text.
            next = text.indexOf(QLatin1String("\r\n"), from);
            next = next < 0 ? text.size() : next + 2;
        } else {
            // The search starts one past the item's own beginning, because every item but the
            // first starts with " +". Searching at from would find that same place again, add
            // empty items and never advance. For "quake2.exe +set x 1 +map y" the cuts fall at 10
            // and 19.
            next = text.indexOf(QLatin1String(" +"), from + 1);
            if (next < 0)
                next = text.size();
        }
        items.push_back(text.mid(from, next - from));
        from = next;
    }
    return items;
}

struct Floor
{
    // These are copies, so they stay as they were when the settings change afterwards.
    std::array<std::vector<QString>, 3> items; // shown line, launch command, set-command text
    std::array<qsizetype, 3> sizes{};
};

Floor floorOf(const LaunchController &c)
{
    Floor f;
    const QString *texts[3] = {&c.comLine(), &c.commander(), &c.configLine()};
    for (int i = 0; i < 3; ++i) {
        // Only the third text, the set-command one, is cut at line ends.
        f.items[i] = itemsOf(*texts[i], i == 2);
        f.sizes[i] = texts[i]->size();
    }
    return f;
}

void BM_OptionChange(benchmark::State &state)
{
    // The benchmark arguments are 1 and 2, the array indexes 0 and 1.
    const Example &example = kExamples[state.range(0) - 1];
    World world(example);
    int n = 0;
    for (auto _ : state) {
        world.settings.setText(example.changed, example.values[n]);
        n ^= 1;
        benchmark::DoNotOptimize(world.controller.configLine().constData());
    }
    // An error set here makes SummaryReporter leave the run out, so main finds no time for it.
    if (world.user.boxes != 0)
        state.SkipWithError("a warning box was raised");
}

void BM_Floor(benchmark::State &state)
{
    const Example &example = kExamples[state.range(0) - 1];
    World world(example);
    Floor floors[2];
    // Both values are composed and cut before timing starts, so the loop below does nothing but
    // append.
    for (int i = 0; i < 2; ++i) {
        world.settings.setText(example.changed, example.values[i]);
        floors[i] = floorOf(world.controller);
    }
    std::array<QString, 3> out;
    // Texts of up to 2048 characters then grow without a new allocation inside the timed loop.
    for (QString &s : out)
        s.reserve(2048);
    int n = 0;
    for (auto _ : state) {
        const Floor &f = floors[n];
        n ^= 1;
        for (int i = 0; i < 3; ++i) {
            QString &s = out[i];
            // Unlike clear(), this keeps the reserved buffer for the next pass.
            s.resize(0);
            for (const QString &item : f.items[i])
                s.append(item);
        }
        benchmark::DoNotOptimize(out[2].constData());
    }
    // The floor must build exactly what the composer builds.
    world.settings.setText(example.changed, example.values[(n + 1) & 1]);
    // n was flipped after its last use, so the strings belong to the other value: after one pass n
    // is 1 and they hold value 0, hence (n + 1) & 1 above.
    if (out[0] != world.controller.comLine() || out[1] != world.controller.commander() ||
        out[2] != world.controller.configLine())
        state.SkipWithError("the floor built other texts");
}

// The argument name becomes part of the run's name, "BM_OptionChange/example:1", which main puts
// together again for its lookup. The nanosecond unit is what makes the stored times nanoseconds.
BENCHMARK(BM_OptionChange)->Arg(1)->Arg(2)->ArgName("example")->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Floor)->Arg(1)->Arg(2)->ArgName("example")->Unit(benchmark::kNanosecond);

// Keeps the console output and remembers each run's time for the summary.
class SummaryReporter final : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> nsPerIteration;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Aggregates such as means and failed runs are passed over. With repetitions the last one
        // wins, as they share a name.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nsPerIteration[run.benchmark_name()] = run.GetAdjustedRealTime(); // in nanoseconds
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SummaryReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::printf("\none option change, setting the field to the three texts rebuilt "
                "(goal: at most 3x the floor, under 0.1 %% of a 60 Hz frame)\n");
    for (int example = 1; example <= 2; ++example) {
        const std::string arg = "/example:" + std::to_string(example);
        const auto change = reporter.nsPerIteration.find("BM_OptionChange" + arg);
        const auto floor = reporter.nsPerIteration.find("BM_Floor" + arg);
        const auto end = reporter.nsPerIteration.end();
        // A run that was filtered out or failed has no entry; NAN takes its place so that the
        // figure is still printed.
        kzm::bench::printFigure(example == 1 ? "launch_compose.option_change.deathmatch"
                                             : "launch_compose.option_change.ctf",
                                change == end ? NAN : change->second, floor == end ? NAN : floor->second,
                                "ns", 3.0, kFrameNs * 0.001);
        // The line below reads through both iterators, which is not allowed at end().
        if (change == reporter.nsPerIteration.end() || floor == reporter.nsPerIteration.end())
            continue;
        std::printf("example %d (%s): change %.0f ns, floor %.0f ns, %.2fx the floor, %.4f %% of a frame\n",
                    example, example == 1 ? "deathmatch" : "capture the flag", change->second, floor->second,
                    change->second / floor->second, 100.0 * change->second / kFrameNs);
    }
    return 0;
}
