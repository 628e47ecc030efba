// bench-links: kzm_ui Qt6::Test
// How long each interaction holds up the event loop the first time a user
// meets it, on the real windows of the program started on a large install.
//
// A block is the longest time the GUI thread did not come back to its event
// loop, as a 1 ms timer on the GUI thread sees it: the longest gap between two
// of its ticks, from the input event (a click or a key press, sent as the
// user's would be) until the windows have settled, paints included. Its floor
// is the longest gap of the same timer over the same time with nothing to do,
// in the same process.
//
// Every figure is a first time: each interaction is measured in a process of
// its own, started for it, which starts the program on the install, takes the
// steps that lead to the interaction unmeasured, and measures it once. The
// rounds run every interaction in turn, on the offscreen platform and, where
// an X server can be started (Xvfb), on xcb as well; each figure is the median
// of its rounds, the minimum printed beside. The goal is a ceiling: half a
// 60 Hz frame.
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProcessLauncher.h"
#include "platform/UserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"
#include "SilentSeam.h"
#include "XServer.h"
#include "support/MapFileBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <sched.h>

namespace {

using namespace kzm;
using kzm::bench::Clock;

constexpr int kRounds = 5;
constexpr int kSettleMs = 250;
constexpr double kCeilingMs = 8.0; // half a 60 Hz frame

using kzm::bench::SilentSeam;
using kzm::bench::writeFile;

class NoProcesses final : public ProcessLauncher
{
public:
    bool startCommandLine(const QString &, const QString &, WindowState) override { return true; }
    bool startBatch(const QString &, const QString &) override { return true; }
};

// A game install with the program's settings folder pointing at it.
struct Install
{
    QTemporaryDir dir;
    QString game;
    QString program;
    bool ok = false;

    // models folders of skinsPerModel skins each; bots bots and maps maps;
    // with bigPackagedMaps, maps of 4 MB deflated in a package of their own,
    // whose titles are read from the package when they are picked.
    Install(int models, int skinsPerModel, int bots, int maps, int bigPackagedMaps = 0)
    {
        game = dir.filePath(QStringLiteral("quake2"));
        program = dir.filePath(QStringLiteral("program"));
        const QString mapDir = game + QStringLiteral("/baseq2/maps");
        const QString players = game + QStringLiteral("/baseq2/players");
        const QString tarvex = game + QStringLiteral("/tarvex");
        ok = dir.isValid() && QDir().mkpath(mapDir) && QDir().mkpath(players) && QDir().mkpath(tarvex) &&
             QDir().mkpath(program);
        ok = ok && writeFile(game + QStringLiteral("/quake2"), "#!/bin/sh\n");
        ok = ok && writeFile(tarvex + QStringLiteral("/gamex86.dll"), QByteArray(4096, '\0'));
        QByteArray rotation;
        for (int m = 0; ok && m < maps; ++m) {
            ok = writeFile(mapDir + QStringLiteral("/map%1.bsp").arg(m), "IBSP");
            rotation += "map" + QByteArray::number(m) + "\r\n";
        }
        ok = ok && writeFile(tarvex + QStringLiteral("/MAPS.TXT"), rotation);
        for (int m = 0; ok && m < models; ++m) {
            const QString folder = players + QStringLiteral("/model%1").arg(m);
            ok = QDir().mkpath(folder) && writeFile(folder + QStringLiteral("/tris.md2"), "IDP2");
            for (int s = 0; ok && s < skinsPerModel; ++s)
                ok = writeFile(folder + QStringLiteral("/skin%1.pcx").arg(s), "\n") &&
                     writeFile(folder + QStringLiteral("/skin%1_i.pcx").arg(s), "\n");
        }
        QByteArray cfg = "[bots]\r\n";
        for (int i = 0; i < bots; ++i)
            cfg += "\"Bot number " + QByteArray::number(i) + "\"    \"model" + QByteArray::number(i % models) +
                   "/skin" + QByteArray::number(i % skinsPerModel) + "\"   " + QByteArray::number(i % 5 + 1) +
                   "  3  2  7  0  1  " + QByteArray::number(i % 400) + "\r\n";
        cfg += "[teams]\r\n\"Team 0\" \"T0\" \"model0/skin0\"[\"Bot number 0\" ]\r\n[view weapons]\r\n\"model0\"\r\n";
        ok = ok && writeFile(tarvex + QStringLiteral("/BOTS.CFG"), cfg);
        std::mt19937 random(38);
        kzm::test::PackageFiles big;
        for (int m = 0; m < bigPackagedMaps; ++m)
            big.append({"maps/bigmap" + QByteArray::number(m) + ".bsp",
                        kzm::test::BigBspWithMessage("Big map " + QByteArray::number(m), 4 << 20, random)});
        ok = ok && (big.isEmpty() || kzm::test::WritePk3(game + QStringLiteral("/baseq2/bigmaps.pk3"), big,
                                                         kzm::test::ZipCompression::Deflated));
        ok = ok && writeFile(program + QStringLiteral("/kzm.ini"),
                             "[Path]\r\npth=" + game.toLocal8Bit() + "\r\nexec=quake2\r\n");
    }
};

// The longest gap between two ticks of a 1 ms timer on the GUI thread: the
// longest time the thread did not come back to its event loop.
class LoopProbe final : public QObject
{
public:
    LoopProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, this, &LoopProbe::tick);
    }

    void start()
    {
        m_longest = 0;
        m_last = Clock::now();
        m_timer.start();
    }

    // The longest gap since start(), in milliseconds.
    double stop()
    {
        m_timer.stop();
        return std::max(m_longest, std::chrono::duration<double, std::milli>(Clock::now() - m_last).count());
    }

private:
    void tick()
    {
        const auto now = Clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
    }

    QTimer m_timer;
    double m_longest = 0;
    Clock::time_point m_last;
};

LoopProbe &probe()
{
    static LoopProbe p;
    return p;
}

// Runs the event loop for a while.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest stretch of an input event and what follows it until settled.
double block(const std::function<void()> &input)
{
    probe().start();
    input();
    spin(kSettleMs);
    return probe().stop();
}

template <typename T> T *named(QObject *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

// The program started on an install, its window shown; modal dialogs run
// their own loop as they do in the program, and onDialog acts in it.
struct Program
{
    SilentSeam user;
    NoProcesses processes;
    std::unique_ptr<KzmApplication> app;
    std::function<void(QDialog &)> onDialog;
    bool ok = false;

    // programDirectory: the folder of the kzm.ini that points at the install.
    explicit Program(const QString &programDirectory)
    {
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, PlatformFlavour::posix(), programDirectory});
        app->setDialogRunner([this](QDialog &d) {
            QTimer::singleShot(0, &d, [this, &d] {
                if (onDialog)
                    std::exchange(onDialog, nullptr)(d);
                d.reject();
            });
            d.exec();
        });
        ok = app->start();
        app->window().show();
        spin(kSettleMs);
    }

    MainWindow &window() { return app->window(); }

    void chooseTab(int index)
    {
        auto *tabs = named<QTabWidget>(&window(), "TabStrip");
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Opens a modal dialog with a button and measures its opening; inside
    // then acts in the open dialog before it is closed.
    double openDialog(QWidget *button, const std::function<void(QDialog &)> &inside = {})
    {
        double opening = NAN;
        onDialog = [&](QDialog &d) {
            spin(kSettleMs);
            opening = probe().stop();
            if (inside)
                inside(d);
        };
        probe().start();
        click(button);
        return opening;
    }
};

// Generate on one model folder of the factory, the editing box cleared after.
double generateIn(QDialog &factory, const QString &model)
{
    auto *folders = named<QListWidget>(&factory, "lstFolder");
    const QList<QListWidgetItem *> items = folders->findItems(model, Qt::MatchExactly);
    if (items.isEmpty())
        return NAN;
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, folders->visualItemRect(items.first()).center());
    spin(20);
    const double ms = block([&] { click(named<QPushButton>(&factory, "cmdGenerate")); });
    click(named<QPushButton>(&factory, "cmdClear"));
    return ms;
}

// One interaction: the steps that lead to it, taken unmeasured, then the
// interaction measured once. NaN when a window or control was not found.
struct Interaction
{
    const char *name;
    bool wide; // on the install of one model folder of 3000 skins
    std::function<double(Program &)> run;
};

// Settles after an unmeasured step.
void step(const std::function<void()> &action)
{
    action();
    spin(20);
}

double chooseTabFirst(Program &p, int tab, int before = -1)
{
    if (before >= 0)
        step([&] { p.chooseTab(before); });
    return block([&] { p.chooseTab(tab); });
}

// Generate on model0 in the factory, from the Bots/Teams tab.
double generateFromFactory(Program &p)
{
    step([&] { p.chooseTab(1); });
    double ms = NAN;
    auto *factory = named<QPushButton>(&p.window(), "BotFactory");
    if (!factory)
        return NAN;
    p.openDialog(factory, [&](QDialog &d) { ms = generateIn(d, QStringLiteral("model0")); });
    return ms;
}

const std::vector<Interaction> &interactions()
{
    static const std::vector<Interaction> all = {
        {"select_map", false,
         [](Program &p) {
             auto *map = named<QComboBox>(&p.window(), "cmbMap");
             if (!map)
                 return double(NAN);
             map->setFocus();
             return block([&] { QTest::keyClick(map, Qt::Key_Down); });
         }},
        // Its title is read from a deflated package off the GUI thread: the
        // window must not wait for it, nor be slowed by the thread reading it.
        {"select_packaged_map", false,
         [](Program &p) {
             auto *map = named<QComboBox>(&p.window(), "cmbMap");
             const int index = map ? map->findText(QStringLiteral("bigmap0")) : -1;
             if (index < 0)
                 return double(NAN);
             return block([&] { map->setCurrentIndex(index); });
         }},
        {"first_tab_bots_teams", false, [](Program &p) { return chooseTabFirst(p, 1); }},
        {"first_tab_dm_flags", false, [](Program &p) { return chooseTabFirst(p, 2); }},
        {"first_tab_options", false, [](Program &p) { return chooseTabFirst(p, 3); }},
        {"first_tab_advanced", false, [](Program &p) { return chooseTabFirst(p, 4); }},
        // The first tab is built at start: coming back to it from another.
        {"first_tab_general", false, [](Program &p) { return chooseTabFirst(p, 0, 4); }},
        {"tick_dmflags", false,
         [](Program &p) {
             step([&] { p.chooseTab(2); });
             auto *flag = named<QCheckBox>(&p.window(), "dmflags_1024");
             return flag ? block([&] { click(flag); }) : double(NAN);
         }},
        // The command line box is made, and its text laid out, when first shown.
        {"show_command_line_first", false,
         [](Program &p) {
             auto *show = named<QCheckBox>(&p.window(), "chkShowCom");
             return show ? block([&] { click(show); }) : double(NAN);
         }},
        {"open_maps_list_5000", false,
         [](Program &p) {
             auto *button = named<QPushButton>(&p.window(), "cmdEditMapsList");
             if (!button)
                 return double(NAN);
             const double ms = block([&] { click(button); });
             if (QDialog *list = named<QDialog>(&p.window(), "frmMapsList"))
                 list->reject();
             return ms;
         }},
        {"open_bot_editor_5000_first", false,
         [](Program &p) {
             step([&] { p.chooseTab(1); });
             auto *bots = named<QPushButton>(&p.window(), "BotConfig");
             if (!bots)
                 return double(NAN);
             // The editor must have listed every bot, or its opening says nothing.
             int listed = 0;
             const double ms = p.openDialog(bots, [&](QDialog &d) {
                 if (auto *names = named<QComboBox>(&d, "PlayerList"))
                     listed = names->count();
             });
             return listed == 5000 ? ms : double(NAN);
         }},
        {"open_bot_editor_5000_again", false,
         [](Program &p) {
             step([&] { p.chooseTab(1); });
             auto *bots = named<QPushButton>(&p.window(), "BotConfig");
             if (!bots)
                 return double(NAN);
             p.openDialog(bots);
             spin(20);
             return p.openDialog(bots);
         }},
        {"open_bot_factory_250x100", false,
         [](Program &p) {
             step([&] { p.chooseTab(1); });
             auto *factory = named<QPushButton>(&p.window(), "BotFactory");
             return factory ? p.openDialog(factory) : double(NAN);
         }},
        {"generate_100_skins", false, generateFromFactory},
        {"generate_3000_skins", true, generateFromFactory},
    };
    return all;
}

// The child: starts the program on the install its environment names,
// measures one interaction and prints it with the idle floor of the same
// process. Exit 1 when something was not found.
int measureOne(const QString &name)
{
    const Interaction *chosen = nullptr;
    for (const Interaction &i : interactions())
        if (name == QLatin1String(i.name))
            chosen = &i;
    if (!chosen)
        return 2;
    const QString program = qEnvironmentVariable(chosen->wide ? "KZM_BENCH_WIDE" : "KZM_BENCH_LARGE");
    Program p(program);
    if (!p.ok)
        return 1;
    const double idle = block([] {});
    const double ms = chosen->run(p);
    if (!std::isfinite(ms))
        return 1;
    std::printf("KZM-SAMPLE %s %.4f %.4f\n", chosen->name, ms, idle);
    std::fflush(stdout);
    return 0;
}

struct Sample
{
    double ms = NAN;
    double idle = NAN;
};

std::map<std::string, std::vector<Sample>> &samples()
{
    static std::map<std::string, std::vector<Sample>> all;
    return all;
}

kzm::bench::XServer &xServer()
{
    static kzm::bench::XServer server;
    return server;
}

// Runs one child for an interaction on a platform; false when it failed.
bool runChild(const Interaction &interaction, const std::string &suffix, const Install &large,
              const Install &wide)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KZM_BENCH_LARGE"), large.program);
    env.insert(QStringLiteral("KZM_BENCH_WIDE"), wide.program);
    if (suffix.empty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(xServer().display()));
    }
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QStringLiteral("--kzm-interaction=") + QLatin1String(interaction.name)});
    if (qEnvironmentVariableIsEmpty("KZM_BENCH_CHILD_STDERR"))
        child.setStandardErrorFile(QProcess::nullDevice());
    else
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return false;
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return false;
    QTextStream out(child.readAllStandardOutput());
    for (QString line; out.readLineInto(&line);) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 4 && words[0] == QLatin1String("KZM-SAMPLE")) {
            samples()[words[1].toStdString() + suffix].push_back({words[2].toDouble(), words[3].toDouble()});
            return true;
        }
    }
    return false;
}

using kzm::bench::median;

double minimum(const std::vector<double> &v)
{
    double m = NAN;
    for (double x : v)
        if (std::isfinite(x) && !(x >= m))
            m = x;
    return m;
}

// KZM_INTERACTIONS=name,name... measures only those.
bool chosen(const Interaction &interaction)
{
    const QStringList only = qEnvironmentVariable("KZM_INTERACTIONS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    return only.isEmpty() || only.contains(QLatin1String(interaction.name));
}

void InteractionsInTurn(benchmark::State &state)
{
    static Install large(250, 100, 5000, 5000, 2);
    static Install wide(1, 3000, 100, 50);
    if (!large.ok || !wide.ok) {
        state.SkipWithError("could not build the game installs");
        return;
    }
    std::vector<std::string> platforms{""};
    if (!xServer().display().empty())
        platforms.emplace_back("_xcb");
    for (auto _ : state) {
        for (const std::string &suffix : platforms) {
            for (const Interaction &interaction : interactions()) {
                if (!chosen(interaction))
                    continue;
                if (!runChild(interaction, suffix, large, wide)) {
                    const std::string why = std::string("no figure for ") + interaction.name + suffix;
                    state.SkipWithError(why.c_str());
                    return;
                }
            }
        }
    }
}

BENCHMARK(InteractionsInTurn)->Iterations(kRounds)->Unit(benchmark::kSecond);

// The interactions are measured as on a machine of two cores, the X server
// and the program's own threads sharing them with the window: the program,
// and so every child, keeps to the first two processors it may use.
// KZM_BENCH_ALL_CORES=1 leaves them all.
int keepToTwoCores()
{
    cpu_set_t allowed;
    if (!qEnvironmentVariableIsEmpty("KZM_BENCH_ALL_CORES") || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return CPU_COUNT(&allowed);
    cpu_set_t two;
    CPU_ZERO(&two);
    int kept = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    }
    return sched_setaffinity(0, sizeof two, &two) == 0 ? kept : CPU_COUNT(&allowed);
}

} // namespace

int main(int argc, char **argv)
{
    const QLatin1String childOption("--kzm-interaction=");
    if (argc == 2 && QLatin1String(argv[1]).startsWith(childOption)) {
        kzm::bench::useOffscreenUnlessChosen();
        QApplication app(argc, argv);
        return measureOne(QString::fromLocal8Bit(argv[1]).mid(childOption.size()));
    }
    QCoreApplication app(argc, argv);
    std::printf("measured on %d processor cores\n", keepToTwoCores());
    if (!xServer().start())
        std::printf("no X server could be started (Xvfb): interactions measured on the offscreen platform only\n");
    kzm::bench::FigureReporter reporter;
    const bool ran = kzm::bench::runBenchmarks(argc, argv, reporter);
    xServer().stop();
    if (!ran)
        return 1;

    std::printf("longest block of the event loop (1 ms timer), ms, over %d rounds, each a first time in a fresh "
                "process (min / median; idle floor median)\n",
                kRounds);
    for (const auto &[name, values] : samples()) {
        std::vector<double> ms, idle;
        for (const Sample &s : values) {
            ms.push_back(s.ms);
            idle.push_back(s.idle);
        }
        std::printf("  %-36s %8.2f %8.2f   idle %.2f\n", name.c_str(), minimum(ms), median(ms), median(idle));
        kzm::bench::printFigure("interactions." + name, median(ms), median(idle), "ms", 0, kCeilingMs);
    }
    return 0;
}
