// Escape in every dialog the program opens takes the path of its Cancel (or
// Close, or does nothing), never the path kept for closing the window through
// its frame. Each row opens its dialog as the program does, presses Escape
// where the focus is, and checks what the dialog's own button would have left.
// The about box, whose one button is also its cancel button, has its own test.

#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "maps/ui/MapListDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "platform/PlatformFlavour.h"
#include "profile/ProfileFile.h"
#include "spawn/SpawnSelection.h"
#include "spawn/ui/SpawnDialogs.h"
#include "support/GameTreeBuilder.h"
#include "support/RecordingProcessLauncher.h"
#include "support/ScriptedUserSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kzm;

namespace {

const QByteArray kBotsCfg = "[BOTS]\r\n"
                            "\"Alpha\"  \"male/grunt\"  3 4 2 7 0 1 100\r\n"
                            "\"Bravo\"  \"male/grunt\"  2 2 2 2 0 0 50\r\n"
                            "[TEAMS]\r\n"
                            "\"Red\" \"RD\" \"male/grunt\" [\"Alpha\" ]\r\n"
                            "[VIEW WEAPONS]\r\n"
                            "\"male\"\r\n";

template <typename T> T *child(QObject *parent, const char *name)
{
    if (auto *window = qobject_cast<MainWindow *>(parent))
        window->buildEveryTab();
    T *found = parent ? parent->findChild<T *>(QLatin1String(name)) : nullptr;
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Escape as the user presses it: to the control with the focus, from which
// an unused key goes up to the dialog.
void pressEscape(QWidget *dialog)
{
    ASSERT_NE(dialog, nullptr);
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct Install
{
    test::GameTreeBuilder tree;
    QTemporaryDir program;
    test::ScriptedUserSeam user;
    test::RecordingProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;
    // Acts on a dialog the program runs modally; it is rejected afterwards
    // when still open, as leaving the modal loop would.
    std::function<void(QDialog &)> onDialog;
    QStringList dialogsRun;

    Install()
    {
        tree.addMaps({QStringLiteral("q2dm1")});
        tree.addMod(QStringLiteral("tarvex")).addGameExecutable().addBotsCfg(kBotsCfg);
        tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"))
            .addViewWeaponModels(QStringLiteral("male"));
        tree.addFile(QStringLiteral("tarvex/MAPS.TXT"), "q2dm1\r\n");
        const QString ini = QDir(program.path()).filePath(QStringLiteral("kzm.ini"));
        WriteProfileValue(ini, QStringLiteral("Path"), QStringLiteral("pth"), tree.gameDirectory());
        WriteProfileValue(ini, QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("quake2"));
        WriteProfileValue(ini, QStringLiteral("MapList"), QStringLiteral("Map1"), QStringLiteral("usermap"));
        WriteProfileValue(ini, QStringLiteral("Maps"), QStringLiteral("arena"), QStringLiteral("1"));
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, PlatformFlavour::posix(), program.path()});
        app->setDialogRunner([this](QDialog &d) {
            dialogsRun << d.objectName();
            d.show();
            if (onDialog)
                std::exchange(onDialog, nullptr)(d);
            if (d.isVisible())
                d.reject();
        });
        EXPECT_TRUE(app->start());
        app->window().show();
    }

    MainWindow &window() { return app->window(); }
    QByteArray profileBytes() const
    {
        QFile f(QDir(program.path()).filePath(QStringLiteral("kzm.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int entriesOf(const QString &map)
    {
        auto *maps = child<QComboBox>(&window(), "cmbMap");
        int n = 0;
        for (int i = 0; i < maps->count(); ++i)
            n += maps->itemText(i) == map;
        return n;
    }
    // Runs act on the dialog a button or menu item of the main window runs modally.
    void runModal(const char *trigger, bool isMenu, const char *expected, std::function<void(QDialog &)> act)
    {
        onDialog = std::move(act);
        if (isMenu)
            child<QAction>(&window(), trigger)->trigger();
        else
            QTest::mouseClick(child<QPushButton>(&window(), trigger), Qt::LeftButton);
        ASSERT_EQ(dialogsRun.size(), 1) << trigger;
        EXPECT_EQ(dialogsRun.front(), QLatin1String(expected));
        EXPECT_EQ(onDialog, nullptr) << "the dialog was not run";
    }
};

struct EscapeRow
{
    const char *label;
    std::function<void(Install &)> walk;
};

class EscapeKey : public ::testing::TestWithParam<EscapeRow>
{
};

TEST_P(EscapeKey, TakesThePathOfCancelNeverThatOfTheFrame)
{
    Install in;
    GetParam().walk(in);
}

const EscapeRow kRows[] = {
    {"AddRemoveMapsHidesAsDoneDoes",
     [](Install &in) {
         // No Cancel here: Escape hides the dialog as "Done Editing Map List"
         // does, where the frame would discard it and read the user maps again.
         QTest::mouseClick(child<QPushButton>(&in.window(), "cmdAddRemMaps"), Qt::LeftButton);
         QPointer<MapListDialog> dialog = in.app->maps().addMapDialog();
         ASSERT_FALSE(dialog.isNull());
         ASSERT_TRUE(child<QCheckBox>(dialog, "chkArenaCTFMaps")->isChecked());
         pressEscape(dialog);
         ASSERT_FALSE(dialog.isNull()) << "discarded";
         EXPECT_FALSE(dialog->isVisible());
         EXPECT_EQ(dialog->result(), QDialog::Accepted);
         QTest::mouseClick(child<QPushButton>(&in.window(), "cmdAddRemMaps"), Qt::LeftButton);
         EXPECT_EQ(in.app->maps().addMapDialog(), dialog.data());
         EXPECT_EQ(in.entriesOf(QStringLiteral("usermap")), 1);
         EXPECT_EQ(child<QListWidget>(dialog, "lstUserMaps")->count(), 1);
         EXPECT_TRUE(child<QCheckBox>(dialog, "chkArenaCTFMaps")->isChecked());
         EXPECT_EQ(in.entriesOf(QStringLiteral("brenik01")), 1);
         // The frame still discards it.
         dialog->close();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         EXPECT_TRUE(dialog.isNull());
     }},
    {"SpawnSpecificStaysOpenAndKeepsItsMarks",
     [](Install &in) {
         // Only Close builds the spawn text; the frame discards the marks.
         // Escape does neither.
         const QString before = in.app->spawn().DMSpawnCommand();
         QTest::mouseClick(child<QPushButton>(&in.window(), "GamePlay"), Qt::LeftButton);
         QPointer<LaunchDialog> dialog = in.app->spawnDialogs().dmDialog();
         ASSERT_FALSE(dialog.isNull());
         auto *bots = child<QListWidget>(dialog, "BotList");
         ASSERT_GT(bots->count(), 0);
         bots->item(0)->setCheckState(Qt::Checked);
         pressEscape(dialog);
         ASSERT_FALSE(dialog.isNull());
         EXPECT_TRUE(dialog->isVisible());
         EXPECT_EQ(bots->item(0)->checkState(), Qt::Checked);
         EXPECT_EQ(in.app->spawn().DMSpawnCommand(), before);
     }},
    {"CtfSpawnSpecificStaysOpenAndKeepsItsMarks",
     [](Install &in) {
         in.app->settings().setChoice(FieldId::optCTF, true);
         in.user.clear();
         const QString before = in.app->spawn().CTFSpawnCommand();
         QTest::mouseClick(child<QPushButton>(&in.window(), "GamePlay"), Qt::LeftButton);
         QPointer<CTFLaunchDialog> dialog = in.app->spawnDialogs().ctfDialog();
         ASSERT_FALSE(dialog.isNull());
         auto *bots = child<QListWidget>(dialog, "BotList");
         ASSERT_GT(bots->count(), 0);
         bots->item(0)->setCheckState(Qt::Checked);
         pressEscape(dialog);
         ASSERT_FALSE(dialog.isNull());
         EXPECT_TRUE(dialog->isVisible());
         EXPECT_EQ(bots->item(0)->checkState(), Qt::Checked);
         EXPECT_EQ(in.app->spawn().CTFSpawnCommand(), before);
     }},
    {"CommandLineEditorAbortsWithoutLaunching",
     [](Install &in) {
         in.app->settings().setCheck(FieldId::chkEditCom, 1);
         QTest::mouseClick(child<QPushButton>(&in.window(), "cmdLaunch"), Qt::LeftButton);
         QPointer<QDialog> editor = in.app->editor();
         ASSERT_FALSE(editor.isNull());
         pressEscape(editor);
         EXPECT_TRUE(editor.isNull() || !editor->isVisible());
         EXPECT_TRUE(in.processes.calls().isEmpty());
         EXPECT_FALSE(QFile::exists(in.tree.path(QStringLiteral("tarvex/kzm.cfg"))));
     }},
    {"EditMapsListCancelsWithoutWriting",
     [](Install &in) {
         QTest::mouseClick(child<QPushButton>(&in.window(), "cmdEditMapsList"), Qt::LeftButton);
         QPointer<RotationListDialog> dialog = in.app->maps().mapsListDialog();
         ASSERT_FALSE(dialog.isNull());
         auto *current = child<QListWidget>(dialog, "lstCurrentMapsList");
         current->setCurrentRow(0);
         QTest::mouseClick(child<QPushButton>(dialog, "cmdRemMap"), Qt::LeftButton);
         pressEscape(dialog);
         EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
         QFile maps(in.tree.path(QStringLiteral("tarvex/MAPS.TXT")));
         ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
         EXPECT_EQ(maps.readAll(), QByteArray("q2dm1\r\n"));
     }},
    {"GameLocationClosesWithoutStoring",
     [](Install &in) {
         const QByteArray before = in.profileBytes();
         in.runModal("mnuQ2Dir", true, "frmDirBox", [](QDialog &d) {
             pressEscape(&d);
             EXPECT_FALSE(d.isVisible());
             EXPECT_EQ(d.result(), QDialog::Rejected);
         });
         EXPECT_EQ(in.profileBytes(), before);
         EXPECT_TRUE(in.user.boxes().isEmpty()) << "no \"Restart KZM\": nothing was saved";
     }},
    {"SavedSetsClosesAndRebuildsTheMenu",
     [](Install &in) {
         in.runModal("mnuSaveAs", true, "frmSaveGames", [](QDialog &d) {
             pressEscape(&d);
             EXPECT_FALSE(d.isVisible());
         });
         EXPECT_TRUE(QDir(in.program.path()).entryList({QStringLiteral("*.kzm")}).isEmpty());
     }},
    {"BotEditorClosesWhileBrowsing",
     [](Install &in) {
         in.runModal("BotConfig", false, "frmBots", [](QDialog &d) {
             pressEscape(&d);
             EXPECT_FALSE(d.isVisible());
         });
     }},
    {"BotEditorStaysWhileEditingAsCloseIsOff",
     [](Install &in) {
         in.runModal("BotConfig", false, "frmBots", [](QDialog &d) {
             QTest::mouseClick(child<QPushButton>(&d, "BotEdit"), Qt::LeftButton);
             ASSERT_FALSE(child<QPushButton>(&d, "Closebut")->isEnabled());
             pressEscape(&d);
             EXPECT_TRUE(d.isVisible());
             QTest::mouseClick(child<QPushButton>(&d, "Cancel"), Qt::LeftButton);
         });
     }},
    {"TeamEditorClosesWhileBrowsing",
     [](Install &in) {
         in.runModal("TeamConfig", false, "frmTeams", [](QDialog &d) {
             pressEscape(&d);
             EXPECT_FALSE(d.isVisible());
         });
     }},
    {"TeamEditorStaysWhileEditingAsCloseIsOff",
     [](Install &in) {
         in.runModal("TeamConfig", false, "frmTeams", [](QDialog &d) {
             QTest::mouseClick(child<QPushButton>(&d, "TeamEdit"), Qt::LeftButton);
             ASSERT_FALSE(child<QPushButton>(&d, "Closebut")->isEnabled());
             pressEscape(&d);
             EXPECT_TRUE(d.isVisible());
             QTest::mouseClick(child<QPushButton>(&d, "Cancel"), Qt::LeftButton);
         });
     }},
    {"BotFactoryCloses",
     [](Install &in) {
         in.runModal("BotFactory", false, "frmFactory", [](QDialog &d) {
             pressEscape(&d);
             EXPECT_FALSE(d.isVisible());
         });
     }},
    {"ViewWeaponsEditorCloses",
     [](Install &in) {
         in.runModal("cmdVWepEditor", false, "frmVWepEditor", [](QDialog &d) {
             pressEscape(&d);
             EXPECT_FALSE(d.isVisible());
         });
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryDialog, EscapeKey, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<EscapeRow> &info) {
                             return std::string(info.param.label);
                         });

} // namespace
