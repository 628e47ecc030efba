/*
 * Drives the launcher's main window without ever showing it and checks that it stays in step with
 * the settings model and the view state. Control runs both ways: a test changes the model or the
 * view and reads the widgets, or it clicks, types and triggers menu items and reads the model or a
 * signal of the window. What the window would open or tell the user lands in a scripted seam,
 * where the tests read it back. A World ties these objects together, and tests build a fresh one
 * wherever earlier changes would disturb the counts or the initial values.
 */
#include "support/EntryKinds.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"

#include "app/ui/MainWindow.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "platform/PlatformFlavour.h"
#include "platform/ui/ReadableColours.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using namespace kzm;
using kzm::test::ScriptedUserSeam;
using Toggle = MirroredToggles::Toggle;

namespace {

// A program directory without a profile, so the game location takes the
// flavour's defaults unless a test sets it.
struct World
{
    // Unless asked not to, every tab is built at once, so the tests reach
    // any control by its name.
    explicit World(const PlatformFlavour &f = PlatformFlavour::windows(), bool everyTab = true)
        : flavour(f), where(dir.path(), f.separator), location(where, f),
          window(std::make_unique<MainWindow>(settings, view, location, user, f))
    {
        // Without this step a tab's controls do not exist until the tab is chosen, so looking one
        // up by name would fail. Tests of the late building pass false.
        if (everyTab)
            window->buildEveryTab();
    }

    // Looks through all descendants of the window, so a control is found however deeply its tab or
    // frame is nested. A missing name is recorded as a failure but does not stop the test: the
    // null pointer is still returned, and a caller that goes on to use it needs an ASSERT of its
    // own. Where absence is the expected result, the tests call findChild directly.
    template <typename T> T *find(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    template <typename T> T *find(const char *name) const { return find<T>(QString::fromLatin1(name)); }
    // The field table supplies the name, so a test that uses this need not repeat the control's
    // object name.
    template <typename T> T *field(FieldId id) const { return find<T>(fieldDef(id).name); }
    // The command line box is made once the window is tall enough to show it.
    void showCommandLine() { settings.setCheck(FieldId::chkShowCom, 1); }

    // The order of the members matters, because they are constructed from top to bottom. The
    // directory must exist before the settings location takes its path, and that location before
    // the game location is made from it.
    QTemporaryDir dir;
    // Only a reference is held, so the flavour passed in must outlive the World. The tests pass
    // the ones returned by PlatformFlavour's own functions.
    const PlatformFlavour &flavour;
    SettingsLocation where;
    GameLocation location;
    LaunchSettings settings;
    LaunchViewState view;
    ScriptedUserSeam user;
    // Declared last, so the window is destroyed first, while the settings, view, location and seam
    // it was given are still alive.
    std::unique_ptr<MainWindow> window;
};

// Gives the entries in the order the list shows them, so that a comparison with the model's list
// also checks the order and any repeated entries.
QStringList items(const QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Hands the event straight to the widget. Moving the real focus would need a shown and active
// window, which these tests do not have. sendEvent delivers before it returns and takes no
// ownership, so the event can live on the stack.
void focusOut(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

} // namespace

// Walks the whole field table, so a field added there is checked here without a change to this
// test. The kind decides which widget class is expected and what its initial text means.
TEST(MainWindow, EveryFieldHasItsNamedControlShowingItsInitialValue)
{
    World w;
    EXPECT_EQ(w.window->objectName(), QStringLiteral("frmKZM"));
    EXPECT_EQ(w.window->windowTitle(), QStringLiteral("Tarvex Bot Launcher"));
    for (const FieldDef &f : launchFields()) {
        // Names the field in any failure message below, since the same lines run for each of them.
        SCOPED_TRACE(f.name);
        QWidget *control = w.find<QWidget>(f.name);
        ASSERT_NE(control, nullptr);
        // Compares the pointers: looking up by name and looking up by id must lead to the very
        // same widget.
        EXPECT_EQ(control, w.window->control(f.id));
        switch (f.kind) {
        case FieldKind::FixedList:
        case FieldKind::EditableList: {
            auto *combo = qobject_cast<QComboBox *>(control);
            ASSERT_NE(combo, nullptr);
            EXPECT_EQ(combo->isEditable(), f.kind == FieldKind::EditableList);
            EXPECT_EQ(items(combo), w.settings.offered(f.id));
            EXPECT_EQ(combo->currentText(), f.initial);
            if (f.kind == FieldKind::FixedList) {
                // A fixed list starts with nothing selected. Its current text is then empty, so
                // together with the line above this also requires an empty initial value in the
                // table for such a field.
                EXPECT_EQ(combo->currentIndex(), -1);
            }
            break;
        }
        case FieldKind::Text: {
            auto *edit = qobject_cast<QLineEdit *>(control);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), f.initial);
            // A maxLength of 0 in the table means no limit of its own. The edit then keeps 32767,
            // which is QLineEdit's default.
            EXPECT_EQ(edit->maxLength(), f.maxLength > 0 ? f.maxLength : 32767);
            break;
        }
        case FieldKind::Check: {
            auto *box = qobject_cast<QCheckBox *>(control);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QString::fromUtf8(f.label));
            // Only the text "1" stands for a set box; with any other initial value the box is
            // expected to be clear.
            EXPECT_EQ(box->checkState(), f.initial == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
            break;
        }
        case FieldKind::Choice: {
            auto *option = qobject_cast<QRadioButton *>(control);
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->text(), QString::fromUtf8(f.label));
            EXPECT_EQ(option->isChecked(), f.initial == QLatin1String("1"));
            break;
        }
        }
    }
    EXPECT_EQ(w.find<QWidget>("cmbFragL")->toolTip(), QStringLiteral("Sets the fraglimit."));
    // The tool tip, read-only and font checks below need the command line box, which does not
    // exist while the window has its initial height.
    w.showCommandLine();
    EXPECT_EQ(w.find<QWidget>("txtComLine")->toolTip(),
              QStringLiteral("Look under the Advanced tab to edit the command line."));
    EXPECT_EQ(w.find<QPushButton>("cmdLaunch")->text(), QStringLiteral("LAUNCH!"));
    EXPECT_TRUE(w.find<QPlainTextEdit>("txtComLine")->isReadOnly());
    EXPECT_TRUE(w.find<QPlainTextEdit>("txtComLine")->font().bold());
    // Asks isHidden and not isVisible, because a child of a window that was never shown is not
    // visible in any case. isHidden tells whether the label itself was hidden.
    EXPECT_TRUE(w.find<QLabel>("lblCTF")->isHidden());
}

TEST(MainWindow, NumericFieldsDropTypedLettersButNotTextSetByCode)
{
    struct Case
    {
        FieldId id;
        const char *typed;
        const char *expected;
    };
    // The filter lets digits, signs and the point through, wherever they stand: "+2.b" loses only
    // the b and stays "+2.", although that is no finished number. In "12q345" the q is filtered
    // out, and the final 5 is missing for another reason: the field is full after the four
    // characters 1234.
    const Case cases[] = {
        {FieldId::cmbFragL, "1a5", "15"},
        {FieldId::cmbTimeL, "-5x", "-5"},
        {FieldId::cmbBotNum, "+2.b", "+2."},
        {FieldId::cmbPPT, "4a", "4a"}, // the one list without a key filter
        {FieldId::txtCliLag, "12q345", "1234"},
        {FieldId::txtBotOptimize, "12z00", "1200"},
        {FieldId::txtExtraCom, "+set x", "+set x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(fieldDef(c.id).name);
        // A new World for each case, so that the text typed for one field cannot add to that of
        // another.
        World w;
        QWidget *target = w.window->control(c.id);
        // For a list the keys go to the combo box itself here. The line edit inside it is a
        // separate receiver and is tried further down.
        QTest::keyClicks(target, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.settings.text(c.id), QString::fromLatin1(c.expected));
    }

    World w;
    auto *frag = w.field<QComboBox>(FieldId::cmbFragL);
    // Keys sent to the line edit itself are filtered too; control keys pass.
    QTest::keyClicks(frag->lineEdit(), QStringLiteral("9k"));
    // Had the k got through, the Backspace would remove it and leave "9". An empty text proves
    // both that the letter was dropped and that Backspace was not.
    QTest::keyClick(frag->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(w.settings.text(FieldId::cmbFragL), QString());
    auto *lag = w.field<QLineEdit>(FieldId::txtCliLag);
    QTest::keyClicks(lag, QStringLiteral("12"));
    QTest::keyClick(lag, Qt::Key_Home);
    // The event carries the character 0x7f as its text, as a Delete key may. A filter that looked
    // only at the text would take it for a forbidden character and swallow the key. From "12" with
    // the cursor at the start, a working Delete leaves "2".
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
    QApplication::sendEvent(lag, &del);
    EXPECT_EQ(w.settings.text(FieldId::txtCliLag), QStringLiteral("2"));
    // The filter acts on keys, not on values. Text set through the model must show unchanged, even
    // letters in a numeric field.
    w.settings.setText(FieldId::cmbFragL, QStringLiteral("abc"));
    EXPECT_EQ(frag->currentText(), QStringLiteral("abc"));
}

TEST(MainWindow, EachTypedKeyIsOneChangeOfTheModel)
{
    World w;
    QSignalSpy changes(&w.settings, &LaunchSettings::changed);
    QTest::keyClicks(w.window->control(FieldId::txtExtraCom), QStringLiteral("+set"));
    // Four characters, four signals. A higher count would mean that the window writes a typed text
    // to the model more than once, for instance when the model's own change comes back through the
    // widget.
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(w.settings.text(FieldId::txtExtraCom), QStringLiteral("+set"));
}

TEST(MainWindow, ModelValuesShowInTheControlsWithoutComingBackAsChanges)
{
    World w;
    // Starts counting after the window is built, so nothing that happens during construction is
    // included in the total at the end.
    QSignalSpy changes(&w.settings, &LaunchSettings::changed);

    w.settings.setText(FieldId::cmbFragL, QStringLiteral("30"));
    EXPECT_EQ(w.field<QComboBox>(FieldId::cmbFragL)->currentText(), QStringLiteral("30"));
    w.settings.setText(FieldId::txtCliLag, QStringLiteral("50"));
    EXPECT_EQ(w.field<QLineEdit>(FieldId::txtCliLag)->text(), QStringLiteral("50"));
    w.settings.setText(FieldId::cmbBotSkill, QStringLiteral("2"));
    EXPECT_EQ(w.field<QComboBox>(FieldId::cmbBotSkill)->currentText(), QStringLiteral("2"));
    // An empty value has no entry in this fixed list, so it must clear the selection and not leave
    // the old "2" showing.
    w.settings.setText(FieldId::cmbBotSkill, QString());
    EXPECT_EQ(w.field<QComboBox>(FieldId::cmbBotSkill)->currentIndex(), -1);

    auto *vwep = w.field<QCheckBox>(FieldId::chkVWep);
    w.settings.setCheck(FieldId::chkVWep, 1);
    EXPECT_EQ(vwep->checkState(), Qt::Checked);
    // The model's 2 is the greyed state, shown as Qt's partly checked. The box must take it from
    // code although a click never leads there.
    w.settings.setCheck(FieldId::chkVWep, 2);
    EXPECT_EQ(vwep->checkState(), Qt::PartiallyChecked);

    auto *dm = w.field<QRadioButton>(FieldId::optDM);
    auto *ctf = w.field<QRadioButton>(FieldId::optCTF);
    w.settings.setChoice(FieldId::optCTF, true);
    EXPECT_TRUE(ctf->isChecked());
    w.settings.setChoice(FieldId::optDM, true);
    EXPECT_TRUE(dm->isChecked());
    EXPECT_FALSE(ctf->isChecked());
    // Clearing the chosen option must leave both clear. Qt keeps one button of an exclusive group
    // checked, so simply unchecking the radio button would have no effect while that rule is in
    // force.
    w.settings.setChoice(FieldId::optDM, false);
    EXPECT_FALSE(dm->isChecked());
    EXPECT_FALSE(ctf->isChecked());

    // Eight changes by code; none of them came back from the widgets.
    EXPECT_EQ(changes.count(), 8);
}

TEST(MainWindow, ListsFollowTheValuesTheModelOffers)
{
    World w;
    auto *map = w.field<QComboBox>(FieldId::cmbMap);
    w.settings.setOffered(FieldId::cmbMap,
                          {QStringLiteral("q2dm2"), QStringLiteral("base1"), QStringLiteral("Q2dm1")});
    // Compared with what the model reports and not with the list passed in, because the order of
    // the entries is the model's affair.
    EXPECT_EQ(items(map), w.settings.offered(FieldId::cmbMap));
    // Refilling a fixed list must not select its first entry, which QComboBox does by itself when
    // entries are added to an empty list. The model still holds no map at this point.
    EXPECT_EQ(map->currentIndex(), -1);
    w.settings.setText(FieldId::cmbMap, QStringLiteral("q2dm2"));
    EXPECT_EQ(map->currentText(), QStringLiteral("q2dm2"));
    w.settings.addOffered(FieldId::cmbMap, QStringLiteral("city1"));
    EXPECT_EQ(items(map), w.settings.offered(FieldId::cmbMap));
    // The new entry may shift the positions of the others, so the window has to keep the chosen
    // text and not the old index.
    EXPECT_EQ(map->currentText(), QStringLiteral("q2dm2"));

    // An editable list keeps its text while its entries change.
    auto *mod = w.field<QComboBox>(FieldId::cmbGameDir);
    w.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    w.settings.addOffered(FieldId::cmbGameDir, QStringLiteral("rocket"));
    // The list already offered "tarvex"; the added "rocket" comes before it, so the window must
    // place it where the model does and not at the end.
    EXPECT_EQ(items(mod), (QStringList{QStringLiteral("rocket"), QStringLiteral("tarvex")}));
    EXPECT_EQ(mod->currentText(), QStringLiteral("ctf"));
    // Emptying the entries must not touch the typed text: "ctf" was never one of them and stays.
    w.settings.clearOffered(FieldId::cmbGameDir);
    EXPECT_EQ(mod->count(), 0);
    EXPECT_EQ(mod->currentText(), QStringLiteral("ctf"));
}

TEST(MainWindow, LongListsShowEveryOfferedTextAndKeepTheValueAcrossRefills)
{
    // With "base1" in front this makes 1001 entries, map0 to map999 behind it. The short list
    // further down has two and shares "base1", the value that has to survive.
    QStringList many{QStringLiteral("base1")};
    for (int i = 0; i < 1000; ++i)
        many << QStringLiteral("map%1").arg(i);
    const QStringList few{QStringLiteral("base1"), QStringLiteral("q2dm1")};

    // One fixed and one editable list, since the two keep their value differently: the first by
    // its selected entry, the second by the text in its line edit.
    for (FieldId id : {FieldId::cmbMap, FieldId::cmbGameDir}) {
        SCOPED_TRACE(fieldDef(id).name);
        World w;
        auto *combo = w.field<QComboBox>(id);
        // Goes from long to short and back to long, so that a list is also checked when it must
        // lose entries and when it must grow again.
        for (const QStringList &offered : {many, few, many}) {
            w.settings.setOffered(id, offered);
            EXPECT_EQ(combo->count(), offered.size());
            EXPECT_EQ(items(combo), w.settings.offered(id));
            w.settings.setText(id, QStringLiteral("base1"));
            // The first round checks the value as it was set, the second after an entry was added.
            // Both rounds add the same text, and the result is compared with the model's list,
            // whatever the model makes of the repetition.
            for (int refill = 0; refill < 2; ++refill) {
                EXPECT_EQ(combo->currentText(), QStringLiteral("base1"));
                // Only a fixed list must have the entry selected. An editable one may show a text
                // without its index pointing anywhere.
                if (!combo->isEditable()) {
                    EXPECT_EQ(combo->currentIndex(), w.settings.offered(id).indexOf(QStringLiteral("base1")));
                }
                w.settings.addOffered(id, QStringLiteral("city1"));
                EXPECT_EQ(items(combo), w.settings.offered(id));
            }
        }
        w.settings.clearOffered(id);
        EXPECT_EQ(combo->count(), 0);
    }
}

TEST(MainWindow, ClicksAndPicksReachTheModel)
{
    World w;
    auto *vwep = w.field<QCheckBox>(FieldId::chkVWep);
    vwep->click();
    EXPECT_EQ(w.settings.check(FieldId::chkVWep), 1);
    vwep->click();
    EXPECT_EQ(w.settings.check(FieldId::chkVWep), 0);
    w.settings.setCheck(FieldId::chkVWep, 2);
    // Qt's own three-state cycle goes from partly checked to checked, so the window has to arrange
    // for the cleared state that is expected here.
    vwep->click(); // a greyed box is cleared by a click
    EXPECT_EQ(w.settings.check(FieldId::chkVWep), 0);
    EXPECT_EQ(vwep->checkState(), Qt::Unchecked);

    w.field<QRadioButton>(FieldId::optCTF)->click();
    EXPECT_TRUE(w.settings.choice(FieldId::optCTF));
    w.field<QRadioButton>(FieldId::optDM)->click();
    EXPECT_TRUE(w.settings.choice(FieldId::optDM));
    EXPECT_FALSE(w.settings.choice(FieldId::optCTF));

    auto *skill = w.field<QComboBox>(FieldId::cmbBotSkill);
    // Nothing is selected at first, so Down moves from index -1 to the first entry, whose text is
    // "0".
    QTest::keyClick(skill, Qt::Key_Down);
    EXPECT_EQ(w.settings.text(FieldId::cmbBotSkill), QStringLiteral("0"));

    QSignalSpy picks(&w.settings, &LaunchSettings::picked);
    auto *capture = w.field<QComboBox>(FieldId::cmbCaptureL);
    QTest::keyClick(capture, Qt::Key_Down);
    // Stops the test here if there was no pick, since the next line reads the first recorded
    // signal.
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks.at(0).at(0).value<FieldId>(), FieldId::cmbCaptureL);
    EXPECT_EQ(w.settings.text(FieldId::cmbCaptureL), capture->currentText());
}

// Choosing an entry and typing the same text must be told apart: both change the value, but only
// the choice is reported as picked.
TEST(MainWindow, TypingIntoAListIsNotAPickEvenWhenTheTextSettles)
{
    World w;
    QSignalSpy picks(&w.settings, &LaunchSettings::picked);
    auto *capture = w.field<QComboBox>(FieldId::cmbCaptureL);
    QTest::keyClicks(capture, QStringLiteral("20")); // an entry of the list
    // Return and the loss of the focus are the moments when an editable QComboBox settles its text
    // on a matching entry and may announce it as activated. "20" is such an entry, so this is the
    // case in which typing could pass for a pick.
    QTest::keyClick(capture, Qt::Key_Return);
    focusOut(capture);
    EXPECT_EQ(picks.count(), 0);
    EXPECT_EQ(w.settings.text(FieldId::cmbCaptureL), QStringLiteral("20"));
}

TEST(MainWindow, BotSkillLosingTheFocusIsReported)
{
    World w;
    QSignalSpy lost(w.window.get(), &MainWindow::botSkillFocusLost);
    focusOut(w.window->control(FieldId::cmbBotSkill));
    EXPECT_EQ(lost.count(), 1);
}

// Each box has two menu items: the one ending in _0 stands for "on", the one ending in _1 for
// "off". Exactly one of them must be marked after each step, whether the change came from the box,
// from a menu item or from the model.
TEST(MainWindow, MirroredTogglesStartWithTheBoxesAndClickingABoxTwiceRestoresThem)
{
    struct Case
    {
        FieldId box;
        const char *item0;
        const char *item1;
        bool initiallyOn;
    };
    const Case cases[] = {
        {FieldId::chkAddBatch, "mnuRunBatchOnLaunch_0", "mnuRunBatchOnLaunch_1", false},
        {FieldId::chkEditCom, "mnuEditSetComOnLaunch_0", "mnuEditSetComOnLaunch_1", false},
        {FieldId::chkShowCom, "mnuShowCurrentCommand_0", "mnuShowCurrentCommand_1", false},
        {FieldId::chkClose, "mnuCloseOnLaunch_0", "mnuCloseOnLaunch_1", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item0);
        // Each box gets its own World, so its state on the first check is the initial one from the
        // table above.
        World w;
        QAction *on = w.find<QAction>(c.item0);
        QAction *off = w.find<QAction>(c.item1);
        ASSERT_TRUE(on && off);
        EXPECT_TRUE(on->isCheckable());
        EXPECT_EQ(on->isChecked(), c.initiallyOn);
        EXPECT_EQ(off->isChecked(), !c.initiallyOn);

        auto *box = w.field<QCheckBox>(c.box);
        box->click();
        EXPECT_EQ(on->isChecked(), !c.initiallyOn);
        EXPECT_EQ(off->isChecked(), c.initiallyOn);
        box->click();
        EXPECT_EQ(on->isChecked(), c.initiallyOn);
        EXPECT_EQ(off->isChecked(), !c.initiallyOn);

        // The menu items set the box; choosing the marked item again keeps the marks.
        off->trigger();
        EXPECT_EQ(w.settings.check(c.box), 0);
        // A checkable action flips its own mark when triggered. Without a correction the second
        // trigger would unmark "off" and leave neither item marked.
        off->trigger();
        EXPECT_FALSE(on->isChecked());
        EXPECT_TRUE(off->isChecked());
        on->trigger();
        EXPECT_EQ(w.settings.check(c.box), 1);
        EXPECT_EQ(box->checkState(), Qt::Checked);
        on->trigger();
        EXPECT_TRUE(on->isChecked());
        EXPECT_FALSE(off->isChecked());

        // A greyed box set by code turns clear and marks "off".
        w.settings.setCheck(c.box, 2);
        EXPECT_EQ(w.settings.check(c.box), 0);
        EXPECT_TRUE(off->isChecked());
    }
}

// Four heights are in play, and which one remains shows which handler ran last. The box sets 6195
// or 5115 twips, the menu items 6660 or 5190. A menu item that changes the box ends with the box's
// height; one that finds the box already in that state leaves its own.
TEST(MainWindow, ShowCommandLineSetsTheOuterHeightInItsOrder)
{
    World w;
    QAction *show = w.find<QAction>("mnuShowCurrentCommand_0");
    QAction *hide = w.find<QAction>("mnuShowCurrentCommand_1");
    const int menu = w.window->menuBar()->sizeHint().height();
    // Turns a height in twips into the expected pixels: 660 twips come off and 15 make one pixel.
    // For 5115 that is 4455 / 15 = 297 pixels inside, and the menu bar's height is added for the
    // whole window. The heights used below give 369, 400 and 302 pixels, all without a remainder.
    // The width must stay the same throughout.
    auto expectHeight = [&](int twips) {
        EXPECT_EQ(w.window->outerHeightTwips(), twips);
        EXPECT_EQ(w.window->innerHeightPixels(), (twips - 660) / 15);
        EXPECT_EQ(w.window->height(), menu + (twips - 660) / 15);
        EXPECT_EQ(w.window->width(), 385);
    };
    expectHeight(5115);
    show->trigger(); // clear box: the box's own handler comes last
    EXPECT_EQ(w.settings.check(FieldId::chkShowCom), 1);
    expectHeight(6195);
    show->trigger(); // already set: only the menu item's height
    expectHeight(6660);
    // The box was set, so the item clears it and the box's handler has the last word: 5115 and not
    // the item's 5190.
    hide->trigger();
    EXPECT_EQ(w.settings.check(FieldId::chkShowCom), 0);
    expectHeight(5115);
    hide->trigger();
    expectHeight(5190);
    w.field<QCheckBox>(FieldId::chkShowCom)->click();
    expectHeight(6195);
    w.settings.setCheck(FieldId::chkShowCom, 0); // a settings read counts as a click
    expectHeight(5115);
}

TEST(MainWindow, ViewStateShowsAndHidesItsControls)
{
    using Item = LaunchViewState::Item;
    struct Case
    {
        Item item;
        const char *name;
        bool enabledOnly;
    };
    const Case cases[] = {
        {Item::CTFOptionsFrame, "fraCTFOptions", false},
        {Item::CaptureLimitFrame, "fraCaptureLimit", false},
        {Item::TeamPlayFrame, "fraTeamPlay", false},
        {Item::TeamplayOnLabel, "lblTeamplayOn", false},
        {Item::AutonLabel, "lblAuton", false},
        {Item::CamOnLabel, "lblCamOn", false},
        {Item::CamOptions, "optCamNormal", true},
        {Item::CamOptions, "optCamFollow", true},
        {Item::ComLine, "txtComLine", false},
    };
    World w;
    // The last row needs the command line box, which is made only when the window has grown.
    w.showCommandLine();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *widget = w.find<QWidget>(c.name);
        ASSERT_NE(widget, nullptr);
        // The camera options stay in sight and are merely greyed, so for them the enabled state is
        // what follows the view. The other widgets are hidden and shown.
        auto shown = [&] { return c.enabledOnly ? widget->isEnabled() : !widget->isHidden(); };
        // Checks that control and view state agree before the test changes anything. The camera
        // item appears in two rows and was switched off by the first, which is why the expected
        // value is read from the view and not written down.
        EXPECT_EQ(shown(), w.view.isOn(c.item));
        w.view.set(c.item, true);
        EXPECT_TRUE(shown());
        w.view.set(c.item, false);
        EXPECT_FALSE(shown());
    }
    w.view.setSkillLevel(QStringLiteral("Medium"));
    EXPECT_EQ(w.find<QLabel>("lblSkillLevel")->text(), QStringLiteral("Medium"));
}

TEST(MainWindow, TabStripShowsTheFrameOfTheSelectedTab)
{
    World w;
    auto *strip = w.find<QTabWidget>("TabStrip");
    const char *frames[] = {"fraGeneralTab", "fraBotsTeamsTab", "fraDMFlagsTab", "fraOptionsTab",
                            "fraAdvancedTab"};
    ASSERT_EQ(strip->count(), 5);
    EXPECT_EQ(strip->tabText(1), QStringLiteral("Bots/Teams"));
    // Jumps forwards over tabs and then back again. After each step all five frames are checked,
    // so a frame left showing from an earlier choice is noticed, not only a missing new one.
    for (int selected : {0, 2, 4, 1}) {
        strip->setCurrentIndex(selected);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.find<QWidget>(frames[i])->isHidden(), i != selected) << selected << frames[i];
    }
}

// The eight text files follow the chosen game directory, here "ctf". The batch file stays under
// "tarvex" whatever is chosen, which is why the test chooses another directory than that.
TEST(MainWindow, EditItemsOpenTheModFilesAndTheBatchAlwaysUnderTarvex)
{
    struct Case
    {
        const char *item;
        const char *file;
    };
    // A "|" stands for the flavour's path separator and "<batch>" for its name of the user's batch
    // file; both are filled in below before the comparison.
    const Case cases[] = {
        {"mnuTarvex", "ctf|readme.txt"},     {"mnuMaps", "ctf|maps.txt"},
        {"mnuChat", "ctf|chat.txt"},         {"mnuConfig", "ctf|config.cfg"},
        {"mnuBots", "ctf|bots.cfg"},         {"mnuDefault", "ctf|default.cfg"},
        {"mnuLauncher", "ctf|launcher.cfg"}, {"mnuAutoexec", "ctf|autoexec.cfg"},
        {"mnu3dfxBatch", "tarvex|<batch>"},
    };
    for (const PlatformFlavour *flavour : {&PlatformFlavour::windows(), &PlatformFlavour::posix()}) {
        World w(*flavour);
        // The desktop's handler is given only a file that is there.
        QString game = flavour->defaultGameDirectory;
        // Only the POSIX flavour needs real files, since it reports a missing file in a box
        // instead of opening it. The Windows flavour passes the path to notepad.exe whether or not
        // the file is there, so its default directory can be used as it stands.
        if (!flavour->isWindows()) {
            game = w.dir.filePath(QStringLiteral("quake2"));
            for (const Case &c : cases) {
                const QString relative = QString::fromLatin1(c.file)
                                             .replace(QLatin1String("<batch>"), flavour->userBatchName)
                                             .replace(QLatin1Char('|'), QLatin1Char('/'));
                ASSERT_TRUE(QDir().mkpath(QFileInfo(game + QLatin1Char('/') + relative).absolutePath()));
                // Opening for writing is enough to create an empty file, and the QFile closes it
                // at the end of each pass.
                QFile file(game + QLatin1Char('/') + relative);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            w.location.setFields(game + QStringLiteral("/quake2"), QStringLiteral("quake2"), game);
        }
        w.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.item);
            // The World is shared by all cases of a flavour, so the openings recorded for the
            // previous item must go before the next is triggered.
            w.user.clear();
            w.find<QAction>(c.item)->trigger();
            QString tail =
                QString::fromLatin1(c.file).replace(QLatin1String("<batch>"), flavour->userBatchName);
            tail.replace(QLatin1Char('|'), flavour->separator);
            // Windows opens the file in notepad.exe, as its own handler would run a batch file.
            const QString editor = flavour->isWindows() ? QStringLiteral("notepad.exe ") : QString();
            EXPECT_EQ(w.user.opened(), QStringList{editor + game + flavour->separator + tail});
            // A box would mean that the file was not found or not opened, even if the right path
            // had been recorded as well.
            EXPECT_TRUE(w.user.boxes().isEmpty());
        }
    }
}

// Nothing happening is never the answer: a missing file, or no program to
// open it, is told in a box.
struct EditFailureRow
{
    // Also becomes the last part of the test's name, so it has to be unique among the rows and may
    // not contain spaces or punctuation.
    const char *label;
    // A pointer, so that rows can be copied by GoogleTest; the flavour must live as long as the
    // tests do.
    const PlatformFlavour *flavour;
    // The mod directory is created either way; only the file itself is missing when this is false.
    bool fileThere;
    bool opens; // whether the system could start something for it
    bool findsProgram; // whether what started then found a program for the file
    const char *title; // nullptr: no box
    const char *text;  // "<path>" for the file's full path
};

// GoogleTest finds this through the argument's type, so it must stand in the same namespace as
// EditFailureRow. Without it a failing case would be printed as the bytes of the struct.
void PrintTo(const EditFailureRow &row, std::ostream *out)
{
    *out << row.label;
}

// Holds no World of its own, because the flavour comes from the row and is needed when the World
// is constructed.
class EditFailures : public ::testing::TestWithParam<EditFailureRow>
{
};

TEST_P(EditFailures, AreToldInABox)
{
    const EditFailureRow &row = GetParam();
    World w(*row.flavour);
    const QString game = w.dir.filePath(QStringLiteral("quake2"));
    ASSERT_TRUE(QDir().mkpath(game + QStringLiteral("/tarvex")));
    QString path = game + QStringLiteral("/tarvex/chat.txt");
    // The file is created before the path is rewritten below. On a POSIX host a path with
    // backslashes would name a different file.
    if (row.fileThere) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (row.flavour->isWindows())
        path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // The location is given its directory in the flavour's own notation, whatever system the test
    // runs on, so the path the window builds has the same separators as the expected one.
    const QString directory = row.flavour->isWindows() ? QString(game).replace(QLatin1Char('/'), QLatin1Char('\\')) : game;
    w.location.setFields(directory + row.flavour->separator + QStringLiteral("quake2"), QStringLiteral("quake2"), directory);
    w.settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    w.user.failOpenings(!row.opens);
    w.user.findNoProgram(!row.findsProgram);
    w.find<QAction>("mnuChat")->trigger();
    // A row without a title expects silence, so there is no box whose title, text or icon could be
    // compared.
    if (!row.title) {
        EXPECT_TRUE(w.user.boxes().isEmpty());
        return;
    }
    ASSERT_EQ(w.user.boxes().size(), 1);
    EXPECT_EQ(w.user.boxes()[0].title, QLatin1String(row.title));
    // toNativeSeparators changes a path only on a Windows host, where slashes become backslashes.
    // On other hosts the path is expected as the flavour wrote it.
    EXPECT_EQ(w.user.boxes()[0].text, QString::fromLatin1(row.text).replace(QLatin1String("<path>"), QDir::toNativeSeparators(path)));
    EXPECT_EQ(w.user.boxes()[0].icon, UserSeam::Icon::Warning);
}

// The generator at the end takes each test's name from its row's label, which gives for example
// MainWindow/EditFailures.AreToldInABox/PosixOpened.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, EditFailures,
    ::testing::Values(
        EditFailureRow{.label = "PosixOpened", .flavour = &PlatformFlavour::posix(), .fileThere = true, .opens = true,
                       .findsProgram = true, .title = nullptr, .text = ""},
        EditFailureRow{.label = "PosixMissingFile", .flavour = &PlatformFlavour::posix(), .fileThere = false, .opens = true,
                       .findsProgram = true, .title = "File not found", .text = "KZM cannot open <path>: the file does not exist."},
        EditFailureRow{.label = "PosixNoLauncher", .flavour = &PlatformFlavour::posix(), .fileThere = true, .opens = false,
                       .findsProgram = true, .title = "Cannot open file",
                       .text = "KZM cannot open <path>: no program is set up on this computer to open it. Install a "
                               "text editor, or make one the default for text files."},
        EditFailureRow{.label = "PosixHandlerFindsNoProgram", .flavour = &PlatformFlavour::posix(), .fileThere = true,
                       .opens = true, .findsProgram = false, .title = "Cannot open file",
                       .text = "KZM cannot open <path>: no program is set up on this computer to open it. Install a "
                               "text editor, or make one the default for text files."},
        // Notepad offers to make a missing file itself.
        EditFailureRow{.label = "WindowsMissingFileGoesToNotepad", .flavour = &PlatformFlavour::windows(),
                       .fileThere = false, .opens = true, .findsProgram = true, .title = nullptr, .text = ""},
        EditFailureRow{.label = "WindowsNotepadNotStarted", .flavour = &PlatformFlavour::windows(), .fileThere = true,
                       .opens = false, .findsProgram = true, .title = "Cannot open file",
                       .text = "KZM cannot open <path>: notepad.exe could not be started."}),
    [](const ::testing::TestParamInfo<EditFailureRow> &info) { return std::string(info.param.label); });

// The settings say "ctf" and the menu item asks for readme.txt, while the disk holds
// CTF/ReadMe.TXT. What is opened must be the spelling on the disk, since a file system that minds
// the case would not find the other.
TEST(MainWindow, EditItemsFindTheFileInAnyCaseOnPosix)
{
    // Where the system ignores case, the lower-case path would already open the file and the
    // search for another spelling would prove nothing.
    if (test::fileSystemIgnoresCase())
        GTEST_SKIP() << "the file system itself ignores case";
    World w(PlatformFlavour::posix());
    const QString game = w.dir.filePath(QStringLiteral("quake2"));
    QDir().mkpath(game + QStringLiteral("/CTF"));
    QFile readme(game + QStringLiteral("/CTF/ReadMe.TXT"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    w.location.setFields(game + QStringLiteral("/quake2"), QStringLiteral("quake2"), game);
    w.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    w.find<QAction>("mnuTarvex")->trigger();
    EXPECT_EQ(w.user.opened(), QStringList{readme.fileName()});
}

// Makes all its changes while the tab for them is still missing, then chooses the tab and expects
// the new controls to show the latest state.
TEST(MainWindow, ATabIsBuiltWhenFirstChosenAndShowsWhatTheModelHoldsThen)
{
    World w(PlatformFlavour::windows(), false);
    auto *strip = w.find<QTabWidget>("TabStrip");
    EXPECT_NE(w.window->findChild<QWidget *>(QStringLiteral("cmbMap")), nullptr) << "the first tab is built";
    EXPECT_EQ(w.window->findChild<QWidget *>(QStringLiteral("cmbBotNum")), nullptr);
    // A field whose tab is not built has no control, so code that asks for one by id has to expect
    // a null pointer.
    EXPECT_EQ(w.window->control(FieldId::txtExtraCom), nullptr);

    // Whatever happens before a tab is built reaches its controls when it is.
    w.settings.setOffered(FieldId::cmbBotNum, {QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("8")});
    w.settings.setText(FieldId::cmbBotNum, QStringLiteral("4"));
    w.settings.setCheck(FieldId::chkTeamPlay, 1);
    w.settings.setText(FieldId::txtExtraCom, QStringLiteral("+set in_initjoy 0"));
    w.view.set(LaunchViewState::Item::TeamPlayFrame, true);
    w.view.set(LaunchViewState::Item::CTFOptionsFrame, false);
    w.view.set(LaunchViewState::Item::CamOptions, false);
    w.view.setSkillLevel(QStringLiteral("Hard"));
    // Called before any of the buttons it enables is built, so the window has to remember it. The
    // button on the second tab is checked further down.
    w.window->enableBotEditors();

    strip->setCurrentIndex(1);
    auto *bots = w.find<QComboBox>("cmbBotNum");
    ASSERT_NE(bots, nullptr);
    // The entries must be filled in before the text is shown, or "4" would have nothing to be
    // selected from in a fixed list.
    EXPECT_EQ(items(bots), QStringList({QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("8")}));
    EXPECT_EQ(bots->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(w.find<QCheckBox>("chkTeamPlay")->isChecked());
    EXPECT_FALSE(w.find<QWidget>("fraTeamPlay")->isHidden());
    EXPECT_TRUE(w.find<QWidget>("fraCTFOptions")->isHidden());
    EXPECT_EQ(w.find<QLabel>("lblSkillLevel")->text(), QStringLiteral("Hard"));
    EXPECT_TRUE(w.find<QWidget>("TeamConfig")->isEnabled());
    EXPECT_FALSE(w.find<QWidget>("fraBotsTeamsTab")->isHidden());
    EXPECT_TRUE(w.find<QWidget>("fraGeneralTab")->isHidden());

    // A built tab takes part like any other: a click reaches the model, a
    // change of the model reaches the control.
    QTest::mouseClick(w.find<QCheckBox>("chkTeamPlay"), Qt::LeftButton);
    EXPECT_EQ(w.settings.check(FieldId::chkTeamPlay), 0);
    w.settings.setText(FieldId::cmbBotNum, QStringLiteral("8"));
    EXPECT_EQ(bots->currentText(), QStringLiteral("8"));

    strip->setCurrentIndex(4);
    EXPECT_EQ(w.find<QLineEdit>("txtExtraCom")->text(), QStringLiteral("+set in_initjoy 0"));
    // The camera options sit on the last tab, so this state had to wait through the building of
    // another tab before it reached its controls.
    EXPECT_FALSE(w.find<QWidget>("optCamNormal")->isEnabled());
    EXPECT_EQ(w.find<QWidget>("txtExtraCom")->toolTip(),
              QStringLiteral("Add extra commands in here. They will be saved when you launch."));
}

// Qt appends a new widget to the end of the focus chain, so tabs built in another order would be
// visited in that order unless the window sorts the chain afterwards.
TEST(MainWindow, KeyboardOrderIsTheSameWhicheverOrderTheTabsAreBuiltIn)
{
    // The controls that take the focus, in the order Tab visits them.
    const auto order = [](QWidget *window) {
        QStringList names;
        // The chain is a ring, so the walk ends when it comes back to the window. Names beginning
        // with "qt_" belong to Qt's own inner widgets and are left out, as are controls without a
        // name or not reached by Tab.
        for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !w->objectName().isEmpty() &&
                !w->objectName().startsWith(QLatin1String("qt_")))
                names << w->objectName();
        return names;
    };
    World atOnce;
    // Both windows need the command line box, or one list would hold a name that the other lacks.
    atOnce.showCommandLine();
    // Here the command line box is made before most tabs.
    World lazily(PlatformFlavour::windows(), false);
    lazily.showCommandLine();
    auto *strip = lazily.find<QTabWidget>("TabStrip");
    // The first tab exists from the start. These four are chosen out of order, so that all five
    // are built by the end.
    for (int tab : {3, 1, 4, 2})
        strip->setCurrentIndex(tab);
    const QStringList expected = order(atOnce.window.get());
    // Comparing the two windows alone would pass if both had the same wrong order, so a few pairs
    // are also checked on the window built at once.
    EXPECT_TRUE(expected.indexOf(QStringLiteral("cmdLaunch")) < expected.indexOf(QStringLiteral("cmbMap")));
    EXPECT_TRUE(expected.indexOf(QStringLiteral("cmbMap")) < expected.indexOf(QStringLiteral("cmbBotSkill")));
    EXPECT_TRUE(expected.indexOf(QStringLiteral("txtExtraCom")) < expected.indexOf(QStringLiteral("txtComLine")));
    EXPECT_EQ(order(lazily.window.get()), expected);
}

// The four buttons and the four menu items open the same editors, so both groups have to change
// together: a button may not lead where its menu item is still barred, or the other way round.
TEST(MainWindow, BotEditorsStayDisabledUntilEnabled)
{
    World w;
    const char *names[] = {"TeamConfig", "BotConfig", "BotFactory", "GamePlay"};
    const char *items[] = {"mnuGotoTeams", "mnuGotoBots", "mnuGotoBotFactory", "mnuGotoSpawnSpecific"};
    for (const char *n : names)
        EXPECT_FALSE(w.find<QWidget>(n)->isEnabled()) << n;
    for (const char *n : items)
        EXPECT_FALSE(w.find<QAction>(n)->isEnabled()) << n;
    w.window->enableBotEditors();
    for (const char *n : names)
        EXPECT_TRUE(w.find<QWidget>(n)->isEnabled()) << n;
    for (const char *n : items)
        EXPECT_TRUE(w.find<QAction>(n)->isEnabled()) << n;
}

// Several signals appear twice in the table because a button and a menu item ask for the same
// dialog. The window only emits the request, so no dialog has to be opened or closed here.
TEST(MainWindow, ButtonsAndMenuItemsAskForTheirDialogs)
{
    using Signal = void (MainWindow::*)();
    struct Case
    {
        const char *name;
        Signal signal;
    };
    const Case cases[] = {
        {"cmdLaunch", &MainWindow::launchRequested},
        {"cmdAddRemMaps", &MainWindow::addRemoveMapsRequested},
        {"cmdEditMapsList", &MainWindow::mapsListRequested},
        {"TeamConfig", &MainWindow::teamsRequested},
        {"BotConfig", &MainWindow::botsRequested},
        {"BotFactory", &MainWindow::factoryRequested},
        {"GamePlay", &MainWindow::spawnRequested},
        {"cmdVWepEditor", &MainWindow::vwepRequested},
        {"cmdAddGameDir", &MainWindow::addGameDirRequested},
        {"mnuQ2Dir", &MainWindow::gameLocationRequested},
        {"mnuSave", &MainWindow::saveSettingsRequested},
        {"mnuSaveEditor", &MainWindow::saveEditorRequested},
        {"mnuGotoTeams", &MainWindow::teamsRequested},
        {"mnuGotoBots", &MainWindow::botsRequested},
        {"mnuGotoBotFactory", &MainWindow::factoryRequested},
        {"mnuGotoSpawnSpecific", &MainWindow::spawnRequested},
        {"mnuVWepEditor", &MainWindow::vwepRequested},
        {"mnuMapsList", &MainWindow::mapsListRequested},
        {"mnuAddRemMaps", &MainWindow::addRemoveMapsRequested},
        {"mnuSaveAs", &MainWindow::savesDialogRequested},
    };
    World w;
    // A disabled button ignores click() and a disabled action ignores trigger(), so without this
    // the rows for the bot editors would count 0.
    w.window->enableBotEditors();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each row, since a signal shared by two rows would otherwise be counted
        // from both.
        QSignalSpy spy(w.window.get(), c.signal);
        // Asks the window directly, because a menu item's name matches no button and find() would
        // report that as a failure.
        if (auto *button = w.window->findChild<QPushButton *>(QString::fromLatin1(c.name)))
            button->click();
        else
            w.find<QAction>(c.name)->trigger();
        EXPECT_EQ(spy.count(), 1);
    }
    QSignalSpy menuShown(w.window.get(), &MainWindow::savesMenuAboutToShow);
    // Emits the menu's signal by hand, which reaches the window's handler without opening a popup
    // that would wait for input.
    emit w.find<QMenu>("mnuSaves")->aboutToShow();
    EXPECT_EQ(menuShown.count(), 1);
}

TEST(MainWindow, MenusCarryTheirCaptionsAndAccessKeys)
{
    World w;
    QStringList titles;
    // The captions are compared in order, so this also fixes the sequence of the menus. The letter
    // behind each "&" is the access key.
    for (QAction *a : w.window->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Goto"),
                           QStringLiteral("&Saves"), QStringLiteral("&Options"), QStringLiteral("&About")}));
    EXPECT_EQ(w.find<QAction>("mnuSave")->text(), QStringLiteral("S&ave Settings"));
    EXPECT_EQ(w.find<QAction>("mnu3dfxBatch")->text(), QStringLiteral("&3dfx Batch"));
    EXPECT_EQ(w.find<QAction>("mnuGotoBotFactory")->text(), QStringLiteral("Bot &Factory..."));
    EXPECT_EQ(w.find<QAction>("mnuCloseOnLaunch_1")->text(), QStringLiteral("&Stay Open After Launch"));
    EXPECT_TRUE(w.find<QAction>("mnuSeperator")->isSeparator());
}

// The entry mnuSaved_0 exists permanently as a hidden template and serves as the entry for the
// first name. Further names get actions of their own, which unloadSaves removes again, so each
// loadSaves is paired with an unloadSaves of the same list.
TEST(MainWindow, SavesMenuShowsOneEntryPerNamedSet)
{
    World w;
    QMenu *saves = w.find<QMenu>("mnuSaves");
    QAction *separator = w.find<QAction>("mnuSGSeperator");
    QAction *templ = w.find<QAction>("mnuSaved_0");
    ASSERT_TRUE(separator && templ);
    EXPECT_EQ(templ->text(), QStringLiteral("Saved Game"));
    EXPECT_FALSE(templ->isVisible());
    EXPECT_FALSE(separator->isVisible());

    // Lists what the user would see, without hidden entries and separators; the order is that of
    // the menu.
    auto shown = [&] {
        QStringList out;
        for (QAction *a : saves->actions())
            if (a->isVisible() && !a->isSeparator())
                out << a->text();
        return out;
    };
    // A set file named ".kzm" gives an empty first name and no entry.
    const QStringList names{QString(), QStringLiteral("CTF"), QStringLiteral("DeathMatch")};
    w.window->loadSaves(names);
    EXPECT_TRUE(separator->isVisible());
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("&Add / Remove Saves..."), QStringLiteral("CTF"),
                                    QStringLiteral("DeathMatch")}));
    // The index is the position in the list, counting the empty first name: "CTF" is 1 and
    // "DeathMatch" is 2. Skipping the empty name in the count would make each entry report the
    // wrong set.
    EXPECT_EQ(w.window->savedEntryCaption(2), QStringLiteral("DeathMatch"));

    QSignalSpy chosen(w.window.get(), &MainWindow::savedSetChosen);
    w.find<QAction>("mnuSaved_2")->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);

    w.window->unloadSaves(names);
    EXPECT_FALSE(separator->isVisible());
    // The action must be gone as soon as unloadSaves returns. One merely marked for later deletion
    // would still be found here and could clash with the entry of the same name made by the next
    // loadSaves.
    EXPECT_EQ(w.window->findChild<QAction *>(QStringLiteral("mnuSaved_1")), nullptr);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("&Add / Remove Saves...")});

    // Rebuilt after the dialog: entries stay in list order.
    const QStringList again{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    w.window->loadSaves(again);
    // This time the first name is not empty, so the template itself becomes visible as "A", ahead
    // of the two new entries.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("&Add / Remove Saves..."), QStringLiteral("A"),
                                    QStringLiteral("B"), QStringLiteral("C")}));
    w.window->unloadSaves(again);
    EXPECT_EQ(shown(), QStringList{QStringLiteral("&Add / Remove Saves...")});
    // The template survives the unloading with an empty caption; the next loadSaves depends on its
    // being there.
    ASSERT_NE(w.window->findChild<QAction *>(QStringLiteral("mnuSaved_0")), nullptr);
    EXPECT_EQ(w.window->savedEntryCaption(0), QString());
}

TEST(MainWindow, MapLabelsShowWhatTheyAreGivenAndReportTheMouse)
{
    World w;
    w.window->setMapTitles(QStringLiteral("The Edge"), QStringLiteral("Second line"));
    EXPECT_EQ(w.find<QLabel>("lblMapNames")->text(), QStringLiteral("The Edge"));
    EXPECT_EQ(w.find<QLabel>("lblMapNames2")->text(), QStringLiteral("Second line"));
    w.window->setCtfMarkerVisible(true);
    EXPECT_FALSE(w.find<QLabel>("lblCTF")->isHidden());
    EXPECT_EQ(w.find<QLabel>("lblCTF")->text(), QStringLiteral("  CTF Map!"));
    w.window->setRoutes(QStringLiteral("Routes found"), Qt::darkGreen);
    // As readable on the background as a coloured caption must be.
    EXPECT_EQ(w.window->routesLabel()->palette().color(QPalette::WindowText),
              readableOn(Qt::darkGreen, w.window->routesLabel()->palette().color(QPalette::Window)));
    w.window->setRoutesToolTip(QStringLiteral("tip"));
    EXPECT_EQ(w.window->routesLabel()->toolTip(), QStringLiteral("tip"));

    QSignalSpy hovered(w.window.get(), &MainWindow::routesHovered);
    // A move without a pressed button, which is what hovering is. It is sent directly to the
    // label, so the result does not depend on where the real pointer stands.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w.window->routesLabel(), &move);
    EXPECT_EQ(hovered.count(), 1);
    QSignalSpy clicked(w.window.get(), &MainWindow::mapNamesClicked);
    QTest::mouseClick(w.window->mapNames2Label(), Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MainWindow, CommandLineBoxShowsTheComposedText)
{
    World w;
    // Below the inner area the box is not made: nothing of it could be seen.
    w.window->setCommandLine(QStringLiteral("quake2.exe +set game deathmatch"));
    EXPECT_EQ(w.window->commandLineBox(), nullptr);
    w.window->setCommandLine(QStringLiteral("quake2.exe +set game tarvex"));
    // The window keeps the text itself, so it can be asked for even while there is no box to show
    // it.
    EXPECT_EQ(w.window->commandLine(), QStringLiteral("quake2.exe +set game tarvex"));
    // Made when the window grows, with the latest text and the box's state.
    w.view.set(LaunchViewState::Item::ComLine, false);
    w.showCommandLine();
    auto *box = w.find<QPlainTextEdit>("txtComLine");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("quake2.exe +set game tarvex"));
    // The view had switched the box off before it was made. Growing the window creates it, but
    // does not show it against the view state.
    EXPECT_TRUE(box->isHidden());
    w.view.set(LaunchViewState::Item::ComLine, true);
    w.window->setCommandLine(QStringLiteral("quake2.exe +set game ctf"));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("quake2.exe +set game ctf"));
    // Made once: a shorter window and a taller one again keep the same box.
    w.settings.setCheck(FieldId::chkShowCom, 0);
    w.showCommandLine();
    // Counts the boxes by name, because finding one would not reveal a second made when the window
    // grew again.
    EXPECT_EQ(w.window->findChildren<QPlainTextEdit *>(QStringLiteral("txtComLine")).size(), 1);
}
