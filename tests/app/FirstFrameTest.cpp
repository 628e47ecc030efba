// The start that shows its window before the packages, the bots file and the
// players folder are read: the same window and the same boxes as the start
// that reads everything first, and nothing acted on before the reads are in.

#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "bots/BotsStore.h"
#include "launch/LaunchController.h"
#include "launch/LaunchFields.h"
#include "platform/PlatformFlavour.h"
#include "platform/SystemProcessLauncher.h"
#include "profile/ProfileFile.h"
#include "support/GameTreeBuilder.h"
#include "support/MapFileBuilder.h"
#include "support/ScriptedUserSeam.h"
#include "support/TryAssert.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <utility>

using namespace kzm;
using kzm::test::GameTreeBuilder;
using kzm::test::ScriptedUserSeam;

namespace {

const QByteArray kBotsCfg = "[BOTS]\r\n\"Alpha\"  \"male/grunt\"  3 4 2 7 0 1 100\r\n"
                            "\"Beta\"  \"male/grunt\"  2 4 2 7 0 1 100\r\n[TEAMS]\r\n"
                            "\"Reds\" \"R\" \"male/grunt\"[\"Alpha\" ]\r\n[VIEW WEAPONS]\r\n";

QString gameName()
{
    return PlatformFlavour::host().isWindows() ? QStringLiteral("quake2.exe") : QStringLiteral("quake2");
}

// A game with the bot mod, a player model, two loose maps and a profile.
struct Install
{
    GameTreeBuilder tree;
    QTemporaryDir program;

    Install()
    {
        tree.addMaps({QStringLiteral("q2dm1"), QStringLiteral("zzmine")});
        tree.addMod(QStringLiteral("tarvex")).addGameExecutable(gameName());
        tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"));
        profile(QStringLiteral("Path"), QStringLiteral("pth"), tree.gameDirectory());
        profile(QStringLiteral("Path"), QStringLiteral("exec"), gameName());
    }
    QString profilePath() const { return QDir(program.path()).filePath(QStringLiteral("kzm.ini")); }
    void profile(const QString &section, const QString &key, const QString &value)
    {
        WriteProfileValue(profilePath(), section, key, value);
    }
    void addPak(const QString &relative, const QList<QByteArray> &maps)
    {
        test::PackageFiles files;
        for (const QByteArray &map : maps)
            files.append({"maps/" + map + ".bsp", test::BspWithMessage("Packaged " + map)});
        tree.addFile(relative, test::PakBytes(files));
    }
};

// One program on an install, started one way or the other.
struct Program
{
    ScriptedUserSeam user;
    SystemProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;
    QStringList dialogsRun;

    explicit Program(const Install &in)
    {
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, PlatformFlavour::host(), in.program.path()});
        app->setDialogRunner([this](QDialog &d) {
            dialogsRun << d.objectName();
            d.reject();
        });
    }
    MainWindow &window() { return app->window(); }
};

// What a start ends in: the window, the stores and every box, in order.
struct Outcome
{
    bool started = false;
    QStringList fields;      // every launch field's value, in the read order
    QStringList mapsOffered; // the Map box's rows
    QString mapShown;
    QString caption;
    QString commandLine;
    QStringList botEditors; // those enabled, of the eight the bots file enables
    int bots = 0;
    int teams = 0;
    int models = 0;
    QStringList boxes; // title: text
    friend bool operator==(const Outcome &, const Outcome &) = default;
};

void PrintTo(const Outcome &o, std::ostream *os)
{
    *os << "started " << o.started << ", map " << o.mapShown.toStdString() << " of "
        << o.mapsOffered.join(u',').toStdString() << ", caption \"" << o.caption.toStdString() << "\", "
        << o.bots << " bots, " << o.teams << " teams, " << o.models << " models, editors "
        << o.botEditors.join(u',').toStdString() << ", boxes ["
        << o.boxes.join(QStringLiteral(" | ")).toStdString() << "], fields "
        << o.fields.join(u',').toStdString();
}

QStringList launchFields(KzmApplication &app)
{
    QStringList values;
    for (FieldId id : fieldReadOrder())
        values << QString::fromLatin1(fieldDef(id).name) + QLatin1Char('=') + app.settings().storedForm(id);
    return values;
}

// The Bots/Teams tab, whose controls are made when it is first shown.
void showBotsTab(MainWindow &window)
{
    window.findChild<QTabWidget *>(QStringLiteral("TabStrip"))->setCurrentIndex(1);
}

// Of the eight the bots file enables (the buttons once their tab is made).
QStringList enabledBotEditors(MainWindow &window)
{
    QStringList enabled;
    for (const char *name : {"BotConfig", "TeamConfig", "GamePlay", "BotFactory"})
        if (const QWidget *button = window.findChild<QWidget *>(QLatin1String(name));
            button && button->isEnabled())
            enabled << QLatin1String(name);
    for (const char *name : {"mnuGotoTeams", "mnuGotoBots", "mnuGotoBotFactory", "mnuGotoSpawnSpecific"})
        if (window.findChild<QAction *>(QLatin1String(name))->isEnabled())
            enabled << QLatin1String(name);
    return enabled;
}

// Two installs made alike differ only in where they are.
QString placeless(QString text, const Install &in)
{
    for (const auto &[path, shown] : {std::pair{in.tree.gameDirectory(), QStringLiteral("<game>")},
                                      std::pair{in.program.path(), QStringLiteral("<program>")}}) {
        text.replace(QDir::toNativeSeparators(path), shown);
        text.replace(path, shown);
    }
    return text;
}

Outcome outcomeOf(Program &p, const Install &in, bool started)
{
    // Boxes told after the load (names left out) come at the next turn of the loop.
    QCoreApplication::processEvents();
    Outcome o;
    o.started = started;
    KzmApplication &app = *p.app;
    for (const QString &field : launchFields(app))
        o.fields << placeless(field, in);
    auto *map = qobject_cast<QComboBox *>(p.window().control(FieldId::cmbMap));
    for (int i = 0; i < map->count(); ++i)
        o.mapsOffered << map->itemText(i);
    o.mapShown = map->currentText();
    o.caption = p.window().windowTitle();
    o.commandLine = placeless(app.controller().comLine(), in);
    o.botEditors = enabledBotEditors(p.window());
    o.bots = app.bots().BotCount();
    o.teams = app.bots().TeamCount();
    o.models = app.bots().ModelCount();
    for (const ScriptedUserSeam::Box &box : p.user.boxes())
        o.boxes << box.title + QStringLiteral(": ") + placeless(box.text, in);
    return o;
}

// The start that reads everything before the window shows.
Outcome wholeStart(const Install &in)
{
    Program p(in);
    const bool started = p.app->start();
    if (started)
        p.window().show();
    return outcomeOf(p, in, started);
}

// The start that shows the window first, run until its load has ended.
void shownStart(const Install &in, Outcome &outcome)
{
    Program p(in);
    QSignalSpy loaded(p.app.get(), &KzmApplication::loaded);
    QSignalSpy failed(p.app.get(), &KzmApplication::startFailed);
    p.app->startShown();
    EXPECT_TRUE(p.app->isLoading());
    TRY_ASSERT_TRUE_WITHIN(loaded.count() + failed.count() == 1, 10000);
    ASSERT_EQ(loaded.count() + failed.count(), 1);
    EXPECT_FALSE(p.app->isLoading());
    outcome = outcomeOf(p, in, loaded.count() == 1);
}

struct StartCase
{
    const char *name;
    std::function<void(Install &)> make;
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

class FirstFrame : public ::testing::TestWithParam<StartCase>
{
};

// Two installs made alike, started one way and the other, end in the same
// window and stores, with the same boxes in the same order. (Two, as a name
// left out is told once a run, and a start writes to the profile what it has
// told.)
TEST_P(FirstFrame, TheWindowFirstStartEndsAsTheWholeStartDoes)
{
    Install first;
    Install second;
    GetParam().make(first);
    GetParam().make(second);
    const Outcome whole = wholeStart(first);
    Outcome shown;
    shownStart(second, shown);
    EXPECT_EQ(shown, whole);
}

INSTANTIATE_TEST_SUITE_P(
    Installs, FirstFrame,
    ::testing::Values(
        StartCase{.name = "ABotsFileAndPackagesInTheModAndInBaseq2",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg(kBotsCfg);
                          in.addPak(QStringLiteral("baseq2/pak0.pak"), {"q2dm1", "pkbase", "ZZMINE"});
                          in.addPak(QStringLiteral("tarvex/pak0.pak"), {"pkmod"});
                          in.profile(QStringLiteral("Save"), QStringLiteral("gamedir"),
                                     QStringLiteral("tarvex"));
                      }},
        StartCase{.name = "TheStoredMapIsOnlyInAPackage",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg(kBotsCfg);
                          in.addPak(QStringLiteral("baseq2/pak0.pak"), {"pkonly"});
                          in.profile(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("pkonly"));
                      }},
        StartCase{.name = "TheStoredMapIsNowhere",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg(kBotsCfg);
                          in.addPak(QStringLiteral("baseq2/pak0.pak"), {"pkonly"});
                          in.profile(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("gone"));
                      }},
        StartCase{.name = "TheStoredModDirectoryIsRefusedAndItsPackagesAreNotRead",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg(kBotsCfg);
                          in.tree.addDirectory(QStringLiteral("x;quit"));
                          in.addPak(QStringLiteral("x;quit/pak0.pak"), {"pkbad"});
                          in.addPak(QStringLiteral("tarvex/pak0.pak"), {"pkmod"});
                          in.profile(QStringLiteral("Save"), QStringLiteral("gamedir"),
                                     QStringLiteral("x;quit"));
                      }},
        StartCase{.name = "PackagedNamesTheConsoleCannotCarryAreTold",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg(kBotsCfg);
                          in.addPak(QStringLiteral("baseq2/pak0.pak"), {"say\"hi", "fine"});
                      }},
        StartCase{.name = "TooManyModelsAreToldWithTheBotsFile",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg(kBotsCfg);
                          for (int m = 0; m < 252; ++m)
                              in.tree.addPlayerModel(
                                  QStringLiteral("model%1").arg(m, 3, 10, QLatin1Char('0')));
                          in.profile(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("gone"));
                      }},
        StartCase{.name = "ABotsFileThatCannotBeParsedEndsTheProgram",
                  .make =
                      [](Install &in) {
                          in.tree.addBotsCfg("[BOTS]\r\n\"Alpha  \"male/grunt\"  3 4\r\n");
                          in.addPak(QStringLiteral("baseq2/pak0.pak"), {"pkbase"});
                          in.profile(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("gone"));
                      }},
        StartCase{.name = "NoBotsFile",
                  .make = [](Install &in) { in.addPak(QStringLiteral("baseq2/pak0.pak"), {"pkbase"}); }}));

// The first frame shows what the window shows once everything is read: every
// launch setting, the chosen map and the caption; the bot editors wait for
// the bots file.
TEST(FirstFrameShows, TheRestoredSettingsTheChosenMapAndTheCaptionBeforeTheRestIsRead)
{
    Install in;
    in.tree.addBotsCfg(kBotsCfg);
    in.addPak(QStringLiteral("baseq2/pak0.pak"), {"pkbase", "pkother"});
    in.profile(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("zzmine"));
    in.profile(QStringLiteral("Save"), QStringLiteral("fraglimit"), QStringLiteral("30"));
    Program p(in);
    QSignalSpy loaded(p.app.get(), &KzmApplication::loaded);
    p.app->startShown();
    auto *map = qobject_cast<QComboBox *>(p.window().control(FieldId::cmbMap));
    const QStringList fields = launchFields(*p.app);
    const QString caption = p.window().windowTitle();
    const QString commandLine = p.app->controller().comLine();
    EXPECT_EQ(map->currentText(), QStringLiteral("zzmine"));
    EXPECT_EQ(map->findText(QStringLiteral("pkbase")), -1) << "the packages are read after the first frame";
    EXPECT_EQ(p.app->bots().BotCount(), 0);
    EXPECT_TRUE(enabledBotEditors(p.window()).isEmpty());

    TRY_ASSERT_EQ_WITHIN(loaded.count(), 1, 10000);
    ASSERT_EQ(loaded.count(), 1);
    showBotsTab(p.window());
    EXPECT_EQ(launchFields(*p.app), fields);
    EXPECT_EQ(map->currentText(), QStringLiteral("zzmine"));
    EXPECT_NE(map->findText(QStringLiteral("pkbase")), -1);
    EXPECT_EQ(p.window().windowTitle(), caption);
    EXPECT_EQ(p.app->controller().comLine(), commandLine);
    EXPECT_EQ(p.app->bots().BotCount(), 2);
    EXPECT_EQ(enabledBotEditors(p.window()).size(), 8);
}

// A key or click that comes before the load has ended acts once it has, on
// the whole state: the map box steps to the packaged map the first frame did
// not list yet, the Bots... button the first frame showed disabled opens the
// editor, and text typed is kept.
TEST(FirstFrameInput, IsHeldUntilTheLoadHasEndedAndThenActsOnTheWholeState)
{
    Install in;
    in.tree.addBotsCfg(kBotsCfg);
    // "zzmine2", only in a package, sorts right after the stored "zzmine",
    // the last map the first frame lists.
    in.addPak(QStringLiteral("baseq2/pak0.pak"), {"zzmine2"});
    in.profile(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("zzmine"));
    Program p(in);
    QSignalSpy loaded(p.app.get(), &KzmApplication::loaded);
    p.app->startShown();
    ASSERT_TRUE(p.app->isLoading());
    auto *map = qobject_cast<QComboBox *>(p.window().control(FieldId::cmbMap));
    showBotsTab(p.window());
    auto *bots = p.window().findChild<QPushButton *>(QStringLiteral("BotConfig"));
    ASSERT_NE(bots, nullptr);
    auto *fragLimit = qobject_cast<QComboBox *>(p.window().control(FieldId::cmbFragL));
    ASSERT_NE(fragLimit, nullptr);
    QLineEdit *extra = fragLimit->lineEdit();
    ASSERT_NE(extra, nullptr);
    const QString extraBefore = extra->text();
    QTest::keyClick(map, Qt::Key_Down);
    QTest::mouseClick(bots, Qt::LeftButton);
    QTest::keyClicks(extra, QStringLiteral("5"));
    EXPECT_EQ(map->currentText(), QStringLiteral("zzmine"));
    EXPECT_EQ(extra->text(), extraBefore);
    EXPECT_TRUE(p.dialogsRun.isEmpty());

    // (A QTRY that runs out fails in QtTest's log only: each is checked again.)
    TRY_ASSERT_EQ_WITHIN(loaded.count(), 1, 10000);
    ASSERT_EQ(loaded.count(), 1);
    TRY_ASSERT_EQ(extra->text(), extraBefore + QStringLiteral("5"));
    EXPECT_EQ(p.app->settings().text(FieldId::cmbMap), QStringLiteral("zzmine2"));
    EXPECT_EQ(p.dialogsRun, QStringList{QStringLiteral("frmBots")});
    EXPECT_EQ(extra->text(), extraBefore + QStringLiteral("5"));
    // Input after the load goes straight through.
    QTest::keyClick(map, Qt::Key_Up);
    EXPECT_EQ(p.app->settings().text(FieldId::cmbMap), QStringLiteral("zzmine"));
}

} // namespace
