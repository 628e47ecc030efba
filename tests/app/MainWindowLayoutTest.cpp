#include "ProgramInstall.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"

#include "app/ui/MainWindow.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "launch/ui/CommandEditorDialog.h"
#include "maps/ui/MapListDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "spawn/ui/SpawnDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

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

namespace {

// Every control has at least the height its style asks for (an editable list
// that has less loses its frame), and every frame's title ends above its controls.
void checkStyleRoom(QWidget *parent)
{
    for (QWidget *w : parent->findChildren<QWidget *>()) {
        if (!ours(w))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) ||
            qobject_cast<QAbstractButton *>(w)) {
            EXPECT_LE(w->minimumSizeHint().height(), w->height()) << "too low for the style";
        }
        if (auto *group = qobject_cast<QGroupBox *>(w); group && !group->title().isEmpty()) {
            const int titleHeight = group->fontMetrics().height();
            for (QWidget *inside : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (ours(inside)) {
                    EXPECT_LE(titleHeight, inside->y())
                        << inside->objectName().toStdString() << " under the title";
                }
        }
    }
}

class StyledLayout : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (!QStyleFactory::keys().contains(QLatin1String(GetParam()), Qt::CaseInsensitive))
            GTEST_SKIP() << GetParam() << " is not installed";
        m_before = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QLatin1String(GetParam())));
    }
    void TearDown() override
    {
        if (!m_before.isEmpty())
            QApplication::setStyle(QStyleFactory::create(m_before));
    }

private:
    QString m_before;
};

// Under any style the fixed-size window takes the room its controls ask for:
// every tab shows on the bar without scroll arrows, the tab frames start below
// the bar, and every control fits, whole and apart, at the style's heights.
TEST_P(StyledLayout, EveryTabShowsWholeUnderTheStyle)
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
    window.buildEveryTab();

    auto *strip = window.findChild<QTabWidget *>(QStringLiteral("TabStrip"));
    ASSERT_NE(strip, nullptr);
    EXPECT_GE(strip->tabBar()->width(), strip->tabBar()->sizeHint().width()) << "tabs behind scroll arrows";
    EXPECT_EQ(window.centralWidget()->size(), strip->size());
    const int barBottom = strip->tabBar()->mapTo(strip, QPoint(0, strip->tabBar()->height())).y();
    for (const char *frame :
         {"fraGeneralTab", "fraBotsTeamsTab", "fraDMFlagsTab", "fraOptionsTab", "fraAdvancedTab"}) {
        EXPECT_GE(window.findChild<QWidget *>(QLatin1String(frame))->y(), barBottom) << frame;
    }

    using Item = LaunchViewState::Item;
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
    checkStyleRoom(window.centralWidget());
    std::cout << "[ STYLE    ] " << GetParam() << ": " << window.width() << "x" << window.height()
              << ", stretched " << window.stretchX() << " x " << window.stretchY() << std::endl;
}

// The dialogs size themselves from their layouts, so from the style: every
// control of each has its style's height there too.
TEST_P(StyledLayout, EveryDialogGivesItsControlsTheStylesRoom)
{
    kzm::test::ProgramInstall in;
    MainWindow &window = in.window();
    const auto shown = [](QWidget *dialog) {
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE(dialog->objectName().toStdString());
        checkStyleRoom(dialog);
        dialog->hide();
    };
    kzm::test::child<QPushButton>(&window, "cmdAddRemMaps")->click();
    shown(in.app->maps().addMapDialog());
    kzm::test::child<QPushButton>(&window, "cmdEditMapsList")->click();
    shown(in.app->maps().mapsListDialog());
    kzm::test::child<QPushButton>(&window, "GamePlay")->click();
    shown(in.app->spawnDialogs().dmDialog());
    in.app->settings().setChoice(FieldId::optCTF, true);
    kzm::test::child<QPushButton>(&window, "GamePlay")->click();
    shown(in.app->spawnDialogs().ctfDialog());
    in.app->settings().setCheck(FieldId::chkEditCom, 1);
    kzm::test::child<QPushButton>(&window, "cmdLaunch")->click();
    shown(in.app->editor());
    const std::tuple<const char *, bool, const char *> modal[] = {
        {"BotConfig", false, "frmBots"},     {"TeamConfig", false, "frmTeams"},
        {"BotFactory", false, "frmFactory"}, {"cmdVWepEditor", false, "frmVWepEditor"},
        {"mnuQ2Dir", true, "frmDirBox"},     {"mnuSaveAs", true, "frmSaveGames"},
    };
    for (const auto &[trigger, isMenu, dialog] : modal)
        in.runModal(trigger, isMenu, dialog, [](QDialog &d) { checkStyleRoom(&d); });
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, StyledLayout, ::testing::Values("Fusion", "Windows", "Adwaita-Dark"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
