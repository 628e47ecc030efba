// A screen reader can say what every control is: each window of the program,
// opened as the user opens it, is walked through Qt's accessibility interface,
// and every control the keyboard can reach must have an accessible name.

#include "ProgramInstall.h"

#include "app/ui/AboutDialog.h"
#include "launch/ui/CommandEditorDialog.h"
#include "maps/ui/MapListDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "spawn/ui/SpawnDialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kzm;
using test::child;

namespace {

// The name a screen reader says for a control. A button says its caption;
// any other control says the name given to it, or the caption of the label
// that labels it (a label's buddy, the frame it sits in). On Linux Qt reports
// a list box's text as its name, so the text is not asked of other controls.
QString spokenName(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    if (!face)
        return QString();
    if (qobject_cast<QAbstractButton *>(w) || !w->accessibleName().isEmpty())
        return face->text(QAccessible::Name).trimmed();
    for (const auto &[label, relation] : face->relations(QAccessible::Label)) {
        const QString caption = label->text(QAccessible::Name).trimmed();
        if (!caption.isEmpty())
            return caption;
    }
    return QString();
}

// "window/control" for every control of window that takes the focus by Tab
// and has no accessible name. A control whose focus goes to another is that
// other's part and is named through it.
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    for (QWidget *w : controls) {
        // A list's pop-up is a window of its own, reached through its list.
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != window)
            continue;
        // Qt's own inner parts of a control (a combo box's line edit, the
        // menu bar's overflow button) are reported through the control.
        if (qobject_cast<QComboBox *>(w->parentWidget()) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (spokenName(w).isEmpty())
            unnamed << window->objectName() + QLatin1Char('/') +
                           (w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className())
                                                      : w->objectName());
    }
    return unnamed;
}

// Picture-only buttons show no caption: their name and tool tip tell what they do.
QStringList picturesWithoutTip(QWidget *window)
{
    QStringList bare;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (!b->objectName().startsWith(QLatin1String("qt_")) && b->text().isEmpty() && !b->icon().isNull() &&
            (b->toolTip().isEmpty() || b->accessibleName().isEmpty()))
            bare << window->objectName() + QLatin1Char('/') + b->objectName();
    return bare;
}

void expectEveryControlNamed(QWidget *window)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(unnamedControls(window), QStringList());
    EXPECT_EQ(picturesWithoutTip(window), QStringList());
}

TEST(AccessibleNames, EveryControlOfEveryWindowHasAName)
{
#if !QT_CONFIG(accessibility)
    GTEST_SKIP() << "this Qt is built without accessibility";
#endif
    test::ProgramInstall in;
    MainWindow &window = in.window();
    window.buildEveryTab();
    // The command line box, made when the window first grows to show it.
    child<QAction>(&window, "mnuShowCurrentCommand_0")->trigger();
    expectEveryControlNamed(&window);

    QTest::mouseClick(child<QPushButton>(&window, "cmdAddRemMaps"), Qt::LeftButton);
    expectEveryControlNamed(in.app->maps().addMapDialog());
    in.app->maps().addMapDialog()->reject();

    QTest::mouseClick(child<QPushButton>(&window, "cmdEditMapsList"), Qt::LeftButton);
    expectEveryControlNamed(in.app->maps().mapsListDialog());
    in.app->maps().mapsListDialog()->reject();

    QTest::mouseClick(child<QPushButton>(&window, "GamePlay"), Qt::LeftButton);
    expectEveryControlNamed(in.app->spawnDialogs().dmDialog());
    in.app->spawnDialogs().dmDialog()->hide();
    in.app->settings().setChoice(FieldId::optCTF, true);
    QTest::mouseClick(child<QPushButton>(&window, "GamePlay"), Qt::LeftButton);
    expectEveryControlNamed(in.app->spawnDialogs().ctfDialog());
    in.app->spawnDialogs().ctfDialog()->hide();
    in.app->settings().setChoice(FieldId::optDM, true);

    in.app->settings().setCheck(FieldId::chkEditCom, 1);
    QTest::mouseClick(child<QPushButton>(&window, "cmdLaunch"), Qt::LeftButton);
    expectEveryControlNamed(in.app->editor());
    in.app->editor()->reject();

    const std::pair<const char *, const char *> buttons[] = {{"BotConfig", "frmBots"},
                                                             {"TeamConfig", "frmTeams"},
                                                             {"BotFactory", "frmFactory"},
                                                             {"cmdVWepEditor", "frmVWepEditor"}};
    for (const auto &[button, dialog] : buttons)
        in.runModal(button, false, dialog, [](QDialog &d) { expectEveryControlNamed(&d); });
    // The bot editor in its editing state, where its fields take the focus.
    in.runModal("BotConfig", false, "frmBots", [](QDialog &d) {
        QTest::mouseClick(child<QPushButton>(&d, "BotEdit"), Qt::LeftButton);
        expectEveryControlNamed(&d);
    });
    in.runModal("mnuQ2Dir", true, "frmDirBox", [](QDialog &d) { expectEveryControlNamed(&d); });
    in.runModal("mnuSaveAs", true, "frmSaveGames", [](QDialog &d) { expectEveryControlNamed(&d); });

    // The about box runs its own loop: it is walked from inside it.
    bool walked = false;
    QTimer::singleShot(0, &window, [&walked] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!about)
            return;
        EXPECT_EQ(about->objectName(), QStringLiteral("frmAboutKZM"));
        expectEveryControlNamed(about);
        walked = true;
        about->reject();
    });
    child<QAction>(&window, "mnuAbout")->trigger();
    EXPECT_TRUE(walked);
}

} // namespace
