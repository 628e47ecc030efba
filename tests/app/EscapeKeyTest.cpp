// Escape in every dialog the program opens takes the path of its Cancel (or
// Close, or does nothing), never the path kept for closing the window through
// its frame. Each row opens its dialog as the program does, presses Escape
// where the focus is, and checks what the dialog's own button would have left.
// The about box, whose one button is also its cancel button, has its own test.

#include "ProgramInstall.h"

#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "spawn/SpawnSelection.h"
#include "spawn/ui/SpawnDialog.h"
#include "spawn/ui/SpawnDialogOwner.h"
#include "support/RowPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kzm;

namespace {

using Install = test::ProgramInstall;
using test::child;

// Escape as the user presses it: to the control with the focus, from which
// an unused key goes up to the dialog.
void pressEscape(QWidget *dialog)
{
    ASSERT_NE(dialog, nullptr);
    QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How many entries of the Map box carry that name.
int entriesOf(Install &in, const QString &map)
{
    auto *maps = child<QComboBox>(&in.window(), "cmbMap");
    int n = 0;
    for (int i = 0; i < maps->count(); ++i)
        n += maps->itemText(i) == map;
    return n;
}

struct EscapeRow
{
    const char *label;
    std::function<void(Install &)> walk;
};

using kzm::test::PrintTo;

class EscapeKey : public ::testing::TestWithParam<EscapeRow>
{
};

TEST_P(EscapeKey, TakesThePathOfCancelNeverThatOfTheFrame)
{
    Install in;
    GetParam().walk(in);
}

// Escape hides a dialog that has nothing to cancel.
EscapeRow closesOnEscape(const char *label, const char *action, bool menu, const char *form)
{
    return {label, [=](Install &in) {
                in.runModal(action, menu, form, [](QDialog &d) {
                    pressEscape(&d);
                    EXPECT_FALSE(d.isVisible());
                });
            }};
}

// While an entry is being edited Close is off, and Escape follows it.
EscapeRow staysWhileEditing(const char *label, const char *action, const char *form, const char *editButton)
{
    return {label, [=](Install &in) {
                in.runModal(action, false, form, [=](QDialog &d) {
                    QTest::mouseClick(child<QPushButton>(&d, editButton), Qt::LeftButton);
                    ASSERT_FALSE(child<QPushButton>(&d, "Closebut")->isEnabled());
                    pressEscape(&d);
                    EXPECT_TRUE(d.isVisible());
                    QTest::mouseClick(child<QPushButton>(&d, "Cancel"), Qt::LeftButton);
                });
            }};
}

// Only Close builds the spawn text; the frame discards the marks. Escape
// does neither, in the deathmatch and the capture-the-flag dialog alike.
EscapeRow spawnStaysOpen(const char *label, bool ctf)
{
    return {label, [=](Install &in) {
                if (ctf) {
                    in.app->settings().setChoice(FieldId::optCTF, true);
                    in.user.clear();
                }
                const auto spawnText = [&in, ctf] {
                    return ctf ? in.app->spawn().CTFSpawnCommand() : in.app->spawn().DMSpawnCommand();
                };
                const QString before = spawnText();
                QTest::mouseClick(child<QPushButton>(&in.window(), "GamePlay"), Qt::LeftButton);
                QPointer<SpawnDialog> dialog;
                if (ctf)
                    dialog = in.app->spawnDialogs().ctfDialog();
                else
                    dialog = in.app->spawnDialogs().dmDialog();
                ASSERT_FALSE(dialog.isNull());
                auto *bots = child<QListWidget>(dialog, "BotList");
                ASSERT_GT(bots->count(), 0);
                bots->item(0)->setCheckState(Qt::Checked);
                pressEscape(dialog);
                ASSERT_FALSE(dialog.isNull());
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(bots->item(0)->checkState(), Qt::Checked);
                EXPECT_EQ(spawnText(), before);
            }};
}

const EscapeRow kRows[] = {
    {"AddRemoveMapsHidesAsDoneDoes",
     [](Install &in) {
         // No Cancel here: Escape hides the dialog as "Done Editing Map List"
         // does, where the frame would discard it and read the user maps again.
         QTest::mouseClick(child<QPushButton>(&in.window(), "cmdAddRemMaps"), Qt::LeftButton);
         QPointer<AddRemoveMapsDialog> dialog = in.app->maps().addMapDialog();
         ASSERT_FALSE(dialog.isNull());
         ASSERT_TRUE(child<QCheckBox>(dialog, "chkArenaCTFMaps")->isChecked());
         pressEscape(dialog);
         ASSERT_FALSE(dialog.isNull()) << "discarded";
         EXPECT_FALSE(dialog->isVisible());
         EXPECT_EQ(dialog->result(), QDialog::Accepted);
         QTest::mouseClick(child<QPushButton>(&in.window(), "cmdAddRemMaps"), Qt::LeftButton);
         EXPECT_EQ(in.app->maps().addMapDialog(), dialog.data());
         EXPECT_EQ(entriesOf(in, QStringLiteral("usermap")), 1);
         EXPECT_EQ(child<QListWidget>(dialog, "lstUserMaps")->count(), 1);
         EXPECT_TRUE(child<QCheckBox>(dialog, "chkArenaCTFMaps")->isChecked());
         EXPECT_EQ(entriesOf(in, QStringLiteral("brenik01")), 1);
         // The frame still discards it.
         dialog->close();
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         EXPECT_TRUE(dialog.isNull());
     }},
    spawnStaysOpen("SpawnSpecificStaysOpenAndKeepsItsMarks", false),
    spawnStaysOpen("CtfSpawnSpecificStaysOpenAndKeepsItsMarks", true),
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
    closesOnEscape("BotEditorClosesWhileBrowsing", "BotConfig", false, "frmBots"),
    staysWhileEditing("BotEditorStaysWhileEditingAsCloseIsOff", "BotConfig", "frmBots", "BotEdit"),
    closesOnEscape("TeamEditorClosesWhileBrowsing", "TeamConfig", false, "frmTeams"),
    staysWhileEditing("TeamEditorStaysWhileEditingAsCloseIsOff", "TeamConfig", "frmTeams", "TeamEdit"),
    closesOnEscape("BotFactoryCloses", "BotFactory", false, "frmFactory"),
    closesOnEscape("ViewWeaponsEditorCloses", "cmdVWepEditor", false, "frmVWepEditor"),
};

INSTANTIATE_TEST_SUITE_P(EveryDialog, EscapeKey, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<EscapeRow> &info) {
                             return std::string(info.param.label);
                         });

} // namespace
