// One walk through the whole program in a rich install: start-up with a stored
// profile, every window opened through its button or menu with one real action
// in each, then a launch through the batch script. Every file the walk writes is
// checked byte for byte, and so are the stand-in game's arguments.

#include "app/ProgramInstall.h"
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "platform/PlatformFlavour.h"
#include "platform/SystemProcessLauncher.h"
#include "spawn/ui/DeathmatchSpawnDialog.h"
#include "spawn/ui/SpawnDialogOwner.h"
#include "support/EntryKinds.h"
#include "support/FakeGameLog.h"
#include "support/GameTreeBuilder.h"
#include "support/ScriptedUserSeam.h"
#include "support/TryAssert.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace kzm;
using kzm::test::FakeGameLog;
using kzm::test::GameTreeBuilder;
using kzm::test::ScriptedUserSeam;

namespace {

const QByteArray kCrLf = "\r\n";

// ---- profile-format text ----------------------------------------------------

using Entries = QList<std::pair<QString, QString>>;

struct Section
{
    QString name;
    Entries entries;
};

QByteArray profileText(const QList<Section> &sections)
{
    QByteArray out;
    for (const Section &s : sections) {
        out += "[" + s.name.toLocal8Bit() + "]" + kCrLf;
        for (const auto &[key, value] : s.entries)
            out += key.toLocal8Bit() + "=" + value.toLocal8Bit() + kCrLf;
    }
    return out;
}

Entries with(Entries entries, const Entries &changes)
{
    for (const auto &[key, value] : changes) {
        bool found = false;
        for (auto &entry : entries)
            if (entry.first == key) {
                entry.second = value;
                found = true;
            }
        EXPECT_TRUE(found) << key.toStdString();
    }
    return entries;
}

// The stored launch settings, in the order the settings writer puts them
// ("botdebug" before "shwpth"): a deathmatch on q2dm1 with extra commands.
Entries storedSave()
{
    // clang-format off
    return {{"vwep", "0"}, {"showcom", "0"}, {"close", "1"}, {"allowclient", "0"},
            {"alcheat", "0"}, {"calcnodes", "0"}, {"botchat", "1"}, {"showconnect", "1"},
            {"autoskill", "1"}, {"teamplay", "0"}, {"dedserv", "0"}, {"advgrap", "0"},
            {"playerid", "0"}, {"randmaps", "0"}, {"consolelog", "0"}, {"addbatch", "0"},
            {"editcom", "0"}, {"honly", "0"}, {"70", "0"}, {"71", "0"},
            {"72", "0"}, {"1", "0"}, {"2", "0"}, {"4", "1"},
            {"6", "0"}, {"8", "0"}, {"16", "0"}, {"32", "0"},
            {"64", "0"}, {"128", "0"}, {"256", "0"}, {"512", "0"},
            {"1024", "1"}, {"2048", "0"}, {"4096", "0"}, {"8192", "0"},
            {"16384", "0"}, {"map", "q2dm1"}, {"gamedir", "tarvex"}, {"timel", "20"},
            {"fragl", "30"}, {"captl", ""}, {"setbotfrecli", ""}, {"botnum", "4"},
            {"botskill", "2"}, {"ctfnum", ""}, {"steams", ""}, {"maxcli", "8"},
            {"ppt", ""}, {"cfg", ""}, {"camon", "0"}, {"botdebug", "0"},
            {"shwpth", "0"}, {"botopt", ""}, {"lag", ""}, {"xtracom", "+set in_initjoy 0"},
            {"dm", "True"}, {"ctf", "False"}, {"cammoden", "True"}, {"cammodef", "False"}};
    // clang-format on
}

// What the walk changes in the main window before it saves a set and launches.
const Entries kWalkChanges = {{"addbatch", "1"}, {"gamedir", "newmod"}, {"cfg", "duel"}};

// The walk launches for real, so it runs as this system's own program: its
// flavour, and the game named as this system runs programs.
const PlatformFlavour &flavour()
{
    return PlatformFlavour::host();
}

const char *gameName()
{
    return flavour().isWindows() ? "quake2.exe" : "quake2";
}

Entries pathEntries(const QString &gameDirectory)
{
    return {{"pth", gameDirectory}, {"exec", gameName()}};
}

const Entries kPacks = {{"allstar2", "1"}, {"lmctf", "0"}, {"tw2", "0"}, {"strogg", "0"}, {"arena", "0"}};

// ---- bots.cfg text ----------------------------------------------------------

// A bot line: items in print zones of 14 columns. The walk's items never end
// exactly at a zone's last column.
QByteArray zoned(const QStringList &items)
{
    QByteArray line;
    for (int i = 0; i < items.size(); ++i) {
        line += items[i].toLocal8Bit();
        if (i + 1 < items.size())
            do
                line += ' ';
            while (line.size() % 14 != 0);
    }
    return line + kCrLf;
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

const QByteArray kBotsCfg = "# the walk's bots\r\n"
                            "[BOTS]\r\n"
                            "\"Alpha\"  \"male/grunt\"  3 4 2 7 0 1 100\r\n"
                            "\"Bravo\"  \"female/athena\"  2 2 2 2 0 0 50\r\n"
                            "\"Charlie\"  \"male/viper\"  4 4 4 9 1 0 80\r\n"
                            "[TEAMS]\r\n"
                            "\"Red\" \"RD\" \"male/grunt\" [\"Alpha\" \"Bravo\" ]\r\n"
                            "\"Blue\" \"BL\" \"\" [\"Charlie\" ]\r\n"
                            "[VIEW WEAPONS]\r\n"
                            "\"male\"\r\n"
                            "\"female\"\r\n";

const QByteArray kEcho = "echo\r\necho Tarvex Bot Launcher\r\necho by the KZM developers\r\necho\r\n";

// ---- the install and the program ----------------------------------------------

using kzm::test::child;

// A pick from a list control, as the user's click makes it.
void pick(QComboBox *box, const QString &text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void typeInto(QLineEdit *edit, const QString &text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void setMark(QListWidget *list, const QString &name, bool on)
{
    ASSERT_NE(list, nullptr);
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    found[0]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    emit list->itemClicked(found[0]);
}

void selectRow(QListWidget *list, const QString &name)
{
    ASSERT_NE(list, nullptr);
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    list->setCurrentItem(found[0]);
}

void press(QPushButton *button)
{
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

struct Walk
{
    GameTreeBuilder tree;
    QTemporaryDir program;
    ScriptedUserSeam user;
    SystemProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;
    QStringList dialogsRun;
    std::function<void(QDialog &)> onDialog;

    Walk()
    {
        tree.addMaps({QStringLiteral("q2dm1"), QStringLiteral("q2dm2"), QStringLiteral("mymap")});
        tree.addMod(QStringLiteral("tarvex"))
            .addMod(QStringLiteral("ctfmod"))
            .addMod(QStringLiteral("newmod"));
        tree.addFile(QStringLiteral("ctfmod/team.cfg"), "bind t \"say_team hi\"\r\n");
        tree.addFile(QStringLiteral("newmod/duel.cfg"), "set fraglimit 10\r\n");
        tree.addFile(QStringLiteral("newmod/MAPS.TXT"), "q2dm1\r\n\r\nq2dm2\r\n");
        tree.addBotsCfg(kBotsCfg);
        tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"))
            .addSkin(QStringLiteral("male"), QStringLiteral("viper"))
            .addViewWeaponModels(QStringLiteral("male"));
        // Every view-weapon file but the grenades: not a view-weapon model.
        QStringList allButGrenades = GameTreeBuilder::viewWeaponFileNames();
        allButGrenades.removeAll(QStringLiteral("a_grenades.md2"));
        tree.addSkin(QStringLiteral("female"), QStringLiteral("athena"))
            .addViewWeaponModels(QStringLiteral("female"), allButGrenades);
        tree.addSkin(QStringLiteral("cyborg"), QStringLiteral("oni911"))
            .addSkin(QStringLiteral("cyborg"), QStringLiteral("ps9000"))
            .addSkin(QStringLiteral("cyborg"), QStringLiteral("ctf_r"));
        tree.addGameExecutable(QLatin1String(gameName()));

        QFile ini(profilePath());
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(profileText({{"Path", pathEntries(tree.gameDirectory())},
                               {"GameDir", {{"Mod1", "ctfmod"}}},
                               {"MapList", {{"Map1", "usermap1"}}},
                               {"Maps", kPacks},
                               {"Save", storedSave()}}));
    }

    QString programFile(const QString &name) const { return QDir(program.path()).filePath(name); }
    QString profilePath() const { return programFile(QStringLiteral("kzm.ini")); }
    QString logPath() const { return FakeGameLog::defaultPath(tree.gameDirectory()); }
    MainWindow &window() { return app->window(); }

    KzmApplication &start()
    {
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, flavour(), program.path()});
        app->setDialogRunner([this](QDialog &d) {
            dialogsRun << d.objectName();
            if (onDialog)
                std::exchange(onDialog, nullptr)(d);
            d.reject();
        });
        EXPECT_TRUE(app->start());
        app->window().show();
        return *app;
    }

    // Runs act on the dialog the button or menu item opens through the runner.
    void openDialog(const char *trigger, const QString &expectedDialog, std::function<void(QDialog &)> act,
                    bool isMenu = false)
    {
        const qsizetype before = dialogsRun.size();
        onDialog = std::move(act);
        if (isMenu)
            child<QAction>(&window(), trigger)->trigger();
        else
            press(child<QPushButton>(&window(), trigger));
        ASSERT_EQ(dialogsRun.size(), before + 1) << trigger;
        EXPECT_EQ(dialogsRun.last(), expectedDialog);
    }
};

} // namespace

TEST(WholeProgramWalk, EveryWindowDoesItsWorkAndTheLaunchWritesEveryFileAsExpected)
{
    Walk in;
    KzmApplication &app = in.start();
    const QString gameDir = in.tree.gameDirectory();
    EXPECT_EQ(app.window().windowTitle(), QStringLiteral("Tarvex Bot Launcher - tarvex mod"));
    // Start-up read the bots file and reset the spawn file.
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("tarvex/launcher.cfg"))), kCrLf);
    EXPECT_TRUE(child<QPushButton>(&in.window(), "BotConfig")->isEnabled());

    // frmAddMap: a user map goes into the free slot after the stored one.
    press(child<QPushButton>(&in.window(), "cmdAddRemMaps"));
    AddRemoveMapsDialog *addMap = app.maps().addMapDialog();
    ASSERT_NE(addMap, nullptr);
    EXPECT_TRUE(addMap->isVisible());
    typeInto(child<QLineEdit>(addMap, "txtMapName"), QStringLiteral("usermap2"));
    press(child<QPushButton>(addMap, "cmdAddMap"));
    press(child<QPushButton>(addMap, "cmdFinMap"));
    EXPECT_FALSE(addMap->isVisible());
    auto *cmbMap = child<QComboBox>(&in.window(), "cmbMap");
    EXPECT_GE(cmbMap->findText(QStringLiteral("usermap2")), 0);

    // cmdAddGameDir: a typed mod is added with Yes, and its config file picked.
    typeInto(child<QComboBox>(&in.window(), "cmbGameDir")->lineEdit(), QStringLiteral("newmod"));
    in.user.answerYes();
    press(child<QPushButton>(&in.window(), "cmdAddGameDir"));
    EXPECT_EQ(in.user.titles().last(), QStringLiteral("Adding a new mod"));
    EXPECT_EQ(app.window().windowTitle(), QStringLiteral("Tarvex Bot Launcher - newmod mod"));
    pick(child<QComboBox>(&in.window(), "cmbConfigFiles"), QStringLiteral("duel"));

    // frmMapsList: mymap goes in before q2dm2 of the new mod's rotation list.
    press(child<QPushButton>(&in.window(), "cmdEditMapsList"));
    RotationListDialog *mapsList = app.maps().mapsListDialog();
    ASSERT_NE(mapsList, nullptr);
    selectRow(child<QListWidget>(mapsList, "lstCurrentMapsList"), QStringLiteral("q2dm2"));
    selectRow(child<QListWidget>(mapsList, "lstTotalMaps"), QStringLiteral("mymap"));
    press(child<QPushButton>(mapsList, "cmdAddMap"));
    press(child<QPushButton>(mapsList, "cmdOk"));
    TRY_ASSERT_TRUE(app.maps().mapsListDialog() == nullptr || !app.maps().mapsListDialog()->isVisible());
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("newmod/MAPS.TXT"))), "q2dm1\r\nmymap\r\nq2dm2\r\n\r\n");

    // Run Batch on, then the settings are saved as a set.
    child<QCheckBox>(&in.window(), "chkAddBatch")->click();
    in.openDialog(
        "mnuSaveAs", QStringLiteral("frmSaveGames"),
        [](QDialog &d) {
            typeInto(child<QLineEdit>(&d, "txtSaveAsName"), QStringLiteral("Walk"));
            press(child<QPushButton>(&d, "cmdSaveSettings"));
        },
        true);
    EXPECT_TRUE(child<QAction>(&in.window(), "mnuSaved_0")->isVisible());
    EXPECT_EQ(child<QAction>(&in.window(), "mnuSaved_0")->text(), QStringLiteral("Walk"));

    // A change after the save, which loading the set takes back.
    typeInto(child<QComboBox>(&in.window(), "cmbFragL")->lineEdit(), QStringLiteral("99"));
    ASSERT_EQ(app.settings().text(FieldId::cmbFragL), QStringLiteral("99"));
    in.openDialog(
        "mnuSaveAs", QStringLiteral("frmSaveGames"),
        [](QDialog &d) {
            selectRow(child<QListWidget>(&d, "lstSavedGameFiles"), QStringLiteral("Walk"));
            press(child<QPushButton>(&d, "cmdLoadSettings"));
        },
        true);
    EXPECT_EQ(app.settings().text(FieldId::cmbFragL), QStringLiteral("30"));
    EXPECT_EQ(app.settings().text(FieldId::cmbConfigFiles), QStringLiteral("duel"));

    // frmBots: Bravo's firing accuracy becomes 5.
    in.openDialog(
        "mnuGotoBots", QStringLiteral("frmBots"),
        [](QDialog &d) {
            pick(child<QComboBox>(&d, "PlayerList"), QStringLiteral("Bravo"));
            press(child<QPushButton>(&d, "BotEdit"));
            pick(child<QComboBox>(&d, "FiringAccuracy"), QStringLiteral("5"));
            press(child<QPushButton>(&d, "Savebut"));
        },
        true);

    // frmTeams: Red gets a new abbreviation and Charlie in place of Bravo.
    in.openDialog("TeamConfig", QStringLiteral("frmTeams"), [](QDialog &d) {
        pick(child<QComboBox>(&d, "TeamName"), QStringLiteral("Red"));
        press(child<QPushButton>(&d, "TeamEdit"));
        typeInto(child<QLineEdit>(&d, "TeamAbbrev"), QStringLiteral("RT"));
        setMark(child<QListWidget>(&d, "Players_Check"), QStringLiteral("Bravo"), false);
        setMark(child<QListWidget>(&d, "Players_Check"), QStringLiteral("Charlie"), true);
        press(child<QPushButton>(&d, "Savebut"));
    });

    // frmFactory: one bot per cyborg skin, the CTF skin left out.
    QString generated;
    in.openDialog("BotFactory", QStringLiteral("frmFactory"), [&generated](QDialog &d) {
        selectRow(child<QListWidget>(&d, "lstFolder"), QStringLiteral("cyborg"));
        press(child<QPushButton>(&d, "cmdGenerate"));
        generated = child<QPlainTextEdit>(&d, "txtNewBots")->toPlainText();
        press(child<QPushButton>(&d, "cmdAddBots"));
        EXPECT_TRUE(child<QPlainTextEdit>(&d, "txtNewBots")->toPlainText().isEmpty());
    });
    EXPECT_FALSE(QFile::exists(in.programFile(QStringLiteral("kzmbots.tmp"))));
    // The generated lines, in the order the factory made them, as the writer lays them out.
    const char *generatedShape =
        R"re(^"(\w+)"   "cyborg/(\w+)"   ([1-5])  ([1-5])  ([1-5])  ([02-9])  ([01])  ([01])  (\d+) $)re";
    const QRegularExpression generatedLine(QString::fromLatin1(generatedShape));
    QByteArray generatedBots;
    QStringList generatedSkins;
    for (const QString &line : generated.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = generatedLine.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1), m.captured(2));
        generatedSkins << m.captured(1);
        generatedBots +=
            zoned({quoted(m.captured(1)), quoted(QStringLiteral("cyborg/") + m.captured(2)), m.captured(3),
                   m.captured(4), m.captured(5), m.captured(6), m.captured(7), m.captured(8), m.captured(9)});
    }
    generatedSkins.sort();
    EXPECT_EQ(generatedSkins, (QStringList{QStringLiteral("oni911"), QStringLiteral("ps9000")}));

    // frmVWepEditor: Find lists the one folder with all eleven files, Save keeps it.
    in.openDialog("cmdVWepEditor", QStringLiteral("frmVWepEditor"), [](QDialog &d) {
        press(child<QPushButton>(&d, "cmdFind"));
        EXPECT_EQ(child<QPlainTextEdit>(&d, "txtVWepModels")->toPlainText(), QStringLiteral("\"male\"\n"));
        press(child<QPushButton>(&d, "cmdSave"));
    });

    // frmLaunch: Alpha and a factory bot are spawned.
    press(child<QPushButton>(&in.window(), "GamePlay"));
    DeathmatchSpawnDialog *spawn = app.spawnDialogs().dmDialog();
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(spawn->isVisible());
    child<QRadioButton>(spawn, "Botsopt")->click();
    setMark(child<QListWidget>(spawn, "BotList"), QStringLiteral("Alpha"), true);
    setMark(child<QListWidget>(spawn, "BotList"), QStringLiteral("ps9000"), true);
    press(child<QPushButton>(spawn, "Close"));
    EXPECT_FALSE(spawn->isVisible());

    // LAUNCH! through the batch, as this system runs it: /bin/sh, or cmd.
    bool quit = false;
    QObject::connect(&app, &KzmApplication::quitRequested, [&quit] { quit = true; });
    press(child<QPushButton>(&in.window(), "cmdLaunch"));
    const auto runs = FakeGameLog::waitForRuns(in.logPath());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(quit);
    EXPECT_EQ(runs[0].workingDirectory, gameDir);
    EXPECT_EQ(runs[0].arguments,
              (QStringList{"+set", "game", "newmod", "+exec", "kzm.cfg", "+set", "in_initjoy", "0"}));

    const QByteArray configLines =
        "set game newmod\r\nset deathmatch 1\r\nset timelimit 20\r\nset fraglimit 30\r\n"
        "set dmflags 1028\r\nset skill 2\r\nset bot_auto_skill 1\r\nset maxclients 8\r\n"
        "set bot_num 4\r\nset teamplay 0\r\nset bot_show_connect_info 1\r\n"
        "set bot_chat 1\r\nset mapmod_random 0\r\nset view_weapons 0\r\n"
        "set bot_calc_nodes 0\r\nset bot_allow_client_commands 0\r\nset ctf 0\r\n"
        "map q2dm1\r\nexec duel.cfg\r\n";
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("newmod/kzm.cfg"))), kEcho + configLines + kCrLf);
    ASSERT_TRUE(runs[0].config.has_value());
    EXPECT_EQ(*runs[0].config, kEcho + configLines + kCrLf);

    if (flavour().isWindows()) {
        // The batch calls the user's batch, then runs the launch command as
        // it stands; its lines end in CR LF.
        EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("tarvex/kzm.bat"))),
                  ("CALL \"" + gameDir + "\\tarvex\\kzm3dfx.bat\"\r\n\"" + gameDir +
                   "\\quake2.exe\" +set game newmod +exec kzm.cfg +set in_initjoy 0\r\n")
                      .toLocal8Bit());
    } else {
        // The script sources the user's batch, then runs the launch command
        // word by word in single quotes; its lines end in LF.
        EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("tarvex/kzm.sh"))),
                  (". '" + gameDir + "/tarvex/kzm3dfx.sh'\n'" + gameDir +
                   "/quake2' '+set' 'game' 'newmod' '+exec' 'kzm.cfg' '+set' 'in_initjoy' '0'\n")
                      .toLocal8Bit());
    }

    const Entries finalSave = with(storedSave(), kWalkChanges);
    EXPECT_EQ(fileBytes(in.profilePath()),
              profileText({{"Path", pathEntries(gameDir)},
                           {"GameDir", {{"Mod1", "ctfmod"}, {"Mod2", "newmod"}}},
                           {"MapList", {{"Map1", "usermap1"}, {"Map2", "usermap2"}}},
                           {"Maps", kPacks},
                           {"Save", finalSave}}));
    EXPECT_EQ(fileBytes(in.programFile(QStringLiteral("Walk.kzm"))),
              profileText({{"Path", pathEntries(gameDir)}, {"Save", finalSave}}));

    const QByteArray expectedBots =
        "[bots]\r\n" + zoned({"\"Alpha\"", "\"male/grunt\"", "3", "4", "2", "7", "0", "1", "100"}) +
        // The editor's Save holds the six list settings as numbers and the typed ping as text.
        zoned({"\"Bravo\"", "\"female/athena\"", " 5 ", " 2 ", " 2 ", " 2 ", " 0 ", " 0 ", "50"}) +
        zoned({"\"Charlie\"", "\"male/viper\"", "4", "4", "4", "9", "1", "0", "80"}) + generatedBots +
        "[teams]\r\n"
        "\"Red\" \"RT\" \"male/grunt\"[\"Alpha\" \"Charlie\" ]\r\n"
        "\"Blue\" \"BL\" \"\"[\"Charlie\" ]\r\n"
        "[view weapons]\r\n"
        "\"male\"\r\n"
        "\r\n";
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("newmod/bots.cfg"))), expectedBots);
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("newmod/launcher.cfg"))), "sv bots Alpha ps9000\r\n");
    // The bots file the program reads at start stays as the user wrote it.
    EXPECT_EQ(fileBytes(in.tree.path(QStringLiteral("tarvex/BOTS.CFG"))), kBotsCfg);

    // Nothing on the way was an error.
    for (const ScriptedUserSeam::Box &box : in.user.boxes())
        EXPECT_NE(box.icon, UserSeam::Icon::Critical)
            << box.title.toStdString() << ": " << box.text.toStdString();
    EXPECT_EQ(in.dialogsRun, (QStringList{"frmSaveGames", "frmSaveGames", "frmBots", "frmTeams", "frmFactory",
                                          "frmVWepEditor"}));
}
