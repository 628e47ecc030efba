// bench-links: kzm_ui Qt6::Test
// How long each interaction holds up the event loop, on the real windows of
// the program started on a large install, shown on the offscreen platform.
//
// A probe object posts itself an event and, on each delivery, posts the next
// one: the time between two deliveries is a stretch in which the loop could
// not have delivered a paint request either. The figure of an interaction is
// the longest such stretch from the input event (a click or a key press, sent
// as the user's would be) until the windows have settled, paints included.
// Its floor is the longest stretch of the same loop over the same time with
// nothing to do. Each round starts the program afresh, so every "first time"
// is one; each figure is the median of its rounds, the minimum printed beside.
// The goal is a ceiling: half a 60 Hz frame.
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProcessLauncher.h"
#include "platform/UserSeam.h"

#include "BenchFigures.h"
#include "BenchSupport.h"
#include "SilentSeam.h"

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
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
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
#include <string>
#include <utility>
#include <vector>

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
    bool start(const LaunchCommand &, WindowState) override { return true; }
    bool startBatch(const QString &, const QString &) override { return true; }
};

// A game install with the program's settings folder pointing at it.
struct Install
{
    QTemporaryDir dir;
    QString game;
    QString program;
    bool ok = false;

    // models folders of skinsPerModel skins each; bots bots and maps maps.
    Install(int models, int skinsPerModel, int bots, int maps)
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
        ok = ok && writeFile(program + QStringLiteral("/kzm.ini"),
                             "[Path]\r\npth=" + game.toLocal8Bit() + "\r\nexec=quake2\r\n");
    }
};

// Measures the longest stretch between two deliveries of its own posted event.
class LoopProbe final : public QObject
{
public:
    void start()
    {
        m_running = true;
        m_longest = 0;
        m_last = Clock::now();
        post();
    }

    // The longest stretch since start(), in milliseconds.
    double stop()
    {
        m_running = false;
        return std::max(m_longest, std::chrono::duration<double, std::milli>(Clock::now() - m_last).count());
    }

protected:
    void customEvent(QEvent *) override
    {
        m_pending = false;
        const auto now = Clock::now();
        m_longest = std::max(m_longest, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        if (m_running)
            post();
    }

private:
    void post()
    {
        if (m_pending)
            return;
        m_pending = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

    bool m_running = false;
    bool m_pending = false;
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

std::map<std::string, std::vector<double>> &samples()
{
    static std::map<std::string, std::vector<double>> all;
    return all;
}

void record(const std::string &name, double ms)
{
    samples()[name].push_back(ms);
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

    explicit Program(const Install &install)
    {
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, PlatformFlavour::posix(), install.program});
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

bool oneRound(const Install &large, const Install &wide)
{
    // The floor: the same loop, the same time, nothing to do.
    record("idle", block([] {}));
    Program p(large);
    if (!p.ok)
        return false;
    MainWindow &w = p.window();

    auto *map = named<QComboBox>(&w, "cmbMap");
    if (!map)
        return false;
    map->setFocus();
    record("select_map", block([&] { QTest::keyClick(map, Qt::Key_Down); }));

    static const char *const tabNames[] = {"general", "bots_teams", "dm_flags", "options", "advanced"};
    for (int tab : {1, 2, 3, 4, 0})
        record(std::string("first_tab_") + tabNames[tab], block([&] { p.chooseTab(tab); }));

    p.chooseTab(2);
    spin(20);
    auto *flag = named<QCheckBox>(&w, "dmflags_1024");
    if (!flag)
        return false;
    record("tick_dmflags", block([&] { click(flag); }));

    // The command line box is made, and its text laid out, when first shown.
    auto *showCommand = named<QCheckBox>(&w, "chkShowCom");
    if (!showCommand)
        return false;
    record("show_command_line_first", block([&] { click(showCommand); }));
    click(showCommand);
    spin(20);

    record("open_maps_list_5000", block([&] { click(named<QPushButton>(&w, "cmdEditMapsList")); }));
    if (QDialog *list = named<QDialog>(&w, "frmMapsList"))
        list->reject();
    spin(20);

    p.chooseTab(1);
    spin(20);
    auto *bots = named<QPushButton>(&w, "BotConfig");
    auto *factory = named<QPushButton>(&w, "BotFactory");
    if (!bots || !factory)
        return false;
    // The editor must have listed every bot, or its opening says nothing.
    int listed = 0;
    const auto countBots = [&](QDialog &d) {
        if (auto *names = named<QComboBox>(&d, "PlayerList"))
            listed = names->count();
    };
    record("open_bot_editor_5000_first", p.openDialog(bots, countBots));
    if (listed != 5000)
        return false;
    record("open_bot_editor_5000_again", p.openDialog(bots));
    double generate100 = NAN;
    record("open_bot_factory_250x100",
           p.openDialog(factory, [&](QDialog &d) { generate100 = generateIn(d, QStringLiteral("model0")); }));
    record("generate_100_skins", generate100);

    Program q(wide);
    if (!q.ok)
        return false;
    q.chooseTab(1);
    spin(20);
    double generate3000 = NAN;
    q.openDialog(named<QPushButton>(&q.window(), "BotFactory"),
                 [&](QDialog &d) { generate3000 = generateIn(d, QStringLiteral("model0")); });
    record("generate_3000_skins", generate3000);
    return true;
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

void InteractionsInTurn(benchmark::State &state)
{
    static Install large(250, 100, 5000, 5000);
    static Install wide(1, 3000, 100, 50);
    if (!large.ok || !wide.ok) {
        state.SkipWithError("could not build the game installs");
        return;
    }
    for (auto _ : state) {
        if (!oneRound(large, wide)) {
            state.SkipWithError("a window or control was not found");
            return;
        }
    }
}

BENCHMARK(InteractionsInTurn)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    kzm::bench::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    kzm::bench::FigureReporter reporter;
    if (!kzm::bench::runBenchmarks(argc, argv, reporter))
        return 1;

    const double idle = median(samples()["idle"]);
    std::printf("longest block of the event loop, ms, over %d rounds (min / median); idle loop %.3f / %.3f\n",
                kRounds, minimum(samples()["idle"]), idle);
    for (const auto &[name, values] : samples()) {
        if (name == "idle")
            continue;
        std::printf("  %-32s %8.2f %8.2f\n", name.c_str(), minimum(values), median(values));
        kzm::bench::printFigure("interactions." + name, median(values), idle, "ms", 0, kCeilingMs);
    }
    return 0;
}
