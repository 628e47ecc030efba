#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"

#include "app/ui/MainWindow.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// Our own controls carry names; Qt's inner parts (a list's line edit, the
// tab widget's pages) do not, or start with "qt_".
bool ours(const QWidget *w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"));
}

QList<QWidget *> namedChildren(QWidget *parent)
{
    QList<QWidget *> out;
    for (QObject *o : parent->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && ours(w) && w->isVisibleTo(parent))
            out << w;
    return out;
}

// Every shown control lies inside its parent, overlaps no shown sibling and
// shows its whole caption.
void checkArrangement(QWidget *parent, const QWidget *strip)
{
    const QList<QWidget *> kids = namedChildren(parent);
    for (int i = 0; i < kids.size(); ++i) {
        QWidget *a = kids[i];
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_TRUE(parent->rect().contains(a->geometry()))
            << "outside " << parent->objectName().toStdString();
        for (int j = i + 1; j < kids.size(); ++j) {
            // The tab frames, the left column and the bottom row lie over the strip.
            if (a == strip || kids[j] == strip)
                continue;
            EXPECT_FALSE(a->geometry().intersects(kids[j]->geometry()))
                << "overlaps " << kids[j]->objectName().toStdString();
        }
        // A push button's size hint has a style minimum; its caption is what
        // must fit, as shown (an access key's mark is not).
        if (auto *push = qobject_cast<QPushButton *>(a)) {
            const QString shown = QString(push->text()).remove(QLatin1Char('&'));
            EXPECT_LE(push->fontMetrics().horizontalAdvance(shown) + 8, push->width()) << "caption cut";
        } else if (auto *button = qobject_cast<QAbstractButton *>(a)) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << "caption cut";
            EXPECT_LE(button->sizeHint().height(), button->height()) << "caption cut";
        }
        if (auto *label = qobject_cast<QLabel *>(a); label && !label->text().isEmpty()) {
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "caption cut";
            } else {
                EXPECT_LE(label->sizeHint().width(), label->width()) << "caption cut";
            }
        }
        if (a != strip)
            checkArrangement(a, strip);
    }
}

} // namespace

TEST(MainWindowLayout, ControlsFitTheFixedSizeWithoutOverlapInEitherGameType)
{
    QTemporaryDir dir;
    const PlatformFlavour &flavour = PlatformFlavour::windows();
    SettingsLocation where(dir.path(), flavour.separator);
    GameLocation location(where, flavour);
    LaunchSettings settings;
    LaunchViewState view;
    kzm::test::ScriptedUserSeam user;
    MainWindow window(settings, view, location, user, flavour);
    window.show();

    auto *strip = window.findChild<QTabWidget *>(QStringLiteral("TabStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 385, 297));
    EXPECT_EQ(window.centralWidget()->height(), 297);
    // The tallest window shows the whole command line box.
    auto *show = window.findChild<QAction *>(QStringLiteral("mnuShowCurrentCommand_0"));
    show->trigger();
    show->trigger();
    EXPECT_EQ(window.centralWidget()->height(), 400);
    auto *comLine = window.findChild<QWidget *>(QStringLiteral("txtComLine"));
    ASSERT_NE(comLine, nullptr);
    EXPECT_EQ(comLine->geometry(), QRect(0, 297, 385, 73)); // just below the strip

    using Item = LaunchViewState::Item;
    // The labels of the rules shown, and the frames of one game type at a time.
    for (Item item : {Item::AutonLabel, Item::CamOnLabel})
        view.set(item, true);
    window.setCtfMarkerVisible(true);
    window.setMapTitles(QStringLiteral("The Edge"), QStringLiteral("Deathmatch"));
    window.setRoutes(QStringLiteral("No routes"), Qt::red);
    view.setSkillLevel(QStringLiteral("Advanced"));
    for (bool deathmatch : {true, false}) {
        SCOPED_TRACE(deathmatch ? "DM" : "CTF");
        view.set(Item::TeamPlayFrame, deathmatch);
        view.set(Item::TeamplayOnLabel, deathmatch);
        view.set(Item::CTFOptionsFrame, !deathmatch);
        view.set(Item::CaptureLimitFrame, !deathmatch);
        for (int tab = 0; tab < strip->count(); ++tab) {
            SCOPED_TRACE(tab);
            strip->setCurrentIndex(tab);
            checkArrangement(window.centralWidget(), strip);
        }
    }
}
