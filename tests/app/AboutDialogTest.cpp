/*
 * Checks the about dialog through its child widgets, found by object name, and through what it
 * hands to a ScriptedUserSeam, which records opened addresses and message boxes in place of a
 * desktop. Four tests build the dialog directly and look at its texts, links and ways of closing.
 * The last goes through the main window's menu action, so its checks have to run from a timer
 * while the dialog is open.
 */
#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"

#include "app/BuildInfo.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/MainWindow.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::ScriptedUserSeam;

namespace {

// Delivers a move with no button held straight to the widget, so the result doesn't depend on
// where the real pointer is. sendEvent returns only after the widget has handled it, so a caller
// can check the effect on its next line.
void mouseMove(QWidget *widget)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A missing label is recorded as a failure under its name, but null is still returned: the fatal
// ASSERT macros can't be used in a function that returns a value. Callers that dereference the
// result at once rely on the label being there.
QLabel *label(QWidget *dialog, const char *name)
{
    auto *l = dialog->findChild<QLabel *>(QString::fromLatin1(name));
    EXPECT_NE(l, nullptr) << name;
    return l;
}

} // namespace

TEST(AboutDialog, ShowsTheNameVersionAndCreditsWithoutNamingAPerson)
{
    ScriptedUserSeam user;
    AboutDialog about(user);
    EXPECT_EQ(about.objectName(), QStringLiteral("frmAboutKZM"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About K.Z.M. "));
    QLabel *version = label(&about, "lblVersion");
    EXPECT_EQ(version->text(), QStringLiteral("K.Z.M.  v") + QString::fromUtf8(build::version));
    EXPECT_EQ(version->font().pointSize(), 18);
    EXPECT_TRUE(version->font().bold());
    EXPECT_TRUE(about.font().bold());
    EXPECT_TRUE(label(&about, "lblPurpose")->text().contains(QStringLiteral("Tarvex bot")));
    for (const char *credit : {"lblBotEditorCredit", "lblDMFlagsCredit", "lblLogoCredit"})
        EXPECT_TRUE(label(&about, credit)->text().contains(QStringLiteral("the KZM developers"))) << credit;
    // Where the settings are, as this platform keeps them.
    const QString place = label(&about, "lblSettingsPlace")->text();
#ifdef Q_OS_WIN
    EXPECT_TRUE(place.contains(QStringLiteral("%APPDATA%\\KZM"))) << place.toStdString();
#else
    EXPECT_TRUE(place.contains(QStringLiteral("~/.config/kzm"))) << place.toStdString();
#endif
    auto *ok = about.findChild<QPushButton *>(QStringLiteral("cmdOk"));
    // Fatal, unlike the checks above, because the lines below dereference the button.
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Ok"));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(AboutDialog, LinksOpenThroughTheSystemAndUnderlineUnderTheMouse)
{
    ScriptedUserSeam user;
    AboutDialog about(user);
    QLabel *email = label(&about, "lblEmailMe");
    QLabel *home = label(&about, "lblHomePageURL");
    for (QLabel *link : {email, home}) {
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_FALSE(link->font().underline());
    }
    // The moves build on each other: email, then home, then the dialog itself, which must clear
    // what the first two set.
    mouseMove(email);
    EXPECT_TRUE(email->font().underline());
    mouseMove(home);
    EXPECT_TRUE(home->font().underline());
    mouseMove(&about); // the background takes both underlines off
    EXPECT_FALSE(email->font().underline());
    EXPECT_FALSE(home->font().underline());

    QTest::mouseClick(email, Qt::LeftButton);
    QTest::mouseClick(home, Qt::LeftButton);
    // Comparing the whole list checks the order of the clicks and also that hovering opened
    // nothing: two clicks, exactly two addresses.
    EXPECT_EQ(user.opened(), (QStringList{QStringLiteral("mailto:") + QString::fromUtf8(build::authorEmail),
                                          QString::fromUtf8(build::homePageUrl)}));
    EXPECT_TRUE(user.boxes().isEmpty());
}

TEST(AboutDialog, ALinkNothingCanOpenIsToldInABox)
{
    ScriptedUserSeam user;
    // Set before the click, so that the opening it asks for fails and the dialog has to report it.
    user.failOpenings(true);
    AboutDialog about(user);
    QTest::mouseClick(label(&about, "lblHomePageURL"), Qt::LeftButton);
    // Stops the test here if no box was shown, since the lines below index the first one.
    ASSERT_EQ(user.boxes().size(), 1);
    EXPECT_EQ(user.boxes()[0].title, QStringLiteral("Cannot open address"));
    EXPECT_EQ(user.boxes()[0].text, QStringLiteral("KZM cannot open ") + QString::fromUtf8(build::homePageUrl) +
                                        QStringLiteral(": no program is set up on this computer to open it."));
}

TEST(AboutDialog, OkAndEscapeCloseIt)
{
    ScriptedUserSeam user;
    AboutDialog about(user);
    about.show();
    about.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    EXPECT_FALSE(about.isVisible());
    // Shown again so that Escape is tried on a visible dialog; otherwise the last check would pass
    // without the key doing anything.
    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
}

TEST(AboutDialog, AboutMenuOpensItModallyOverTheMainWindow)
{
    // The objects the window is built from are declared before it, so they are destroyed after it.
    QTemporaryDir dir;
    const PlatformFlavour &flavour = PlatformFlavour::windows();
    SettingsLocation where(dir.path(), flavour.separator);
    GameLocation location(where, flavour);
    LaunchSettings settings;
    LaunchViewState view;
    ScriptedUserSeam user;
    MainWindow window(settings, view, location, user, flavour);

    QString seen;
    bool modal = false;
    // Runs inside the dialog's own event loop, then closes it.
    QTimer::singleShot(0, &window, [&] {
        // The dialog is looked up as a child of the window, which also checks that the menu gave
        // it that parent.
        auto *box = window.findChild<QDialog *>(QStringLiteral("frmAboutKZM"));
        // Without the dialog, seen stays empty and modal stays false, so the checks at the end
        // fail.
        if (!box)
            return;
        seen = box->objectName();
        modal = box->isVisible() && box == QApplication::activeModalWidget();
        // Ends the dialog's loop; until then the trigger below doesn't return.
        box->close();
    });
    // The timer has to be set before this call, which blocks while the dialog is open. The results
    // are therefore kept in locals and checked afterwards.
    window.findChild<QAction *>(QStringLiteral("mnuAbout"))->trigger();
    EXPECT_EQ(seen, QStringLiteral("frmAboutKZM"));
    EXPECT_TRUE(modal);
}
