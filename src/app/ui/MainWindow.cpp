#include "app/ui/MainWindow.h"

#include "app/ui/AboutDialog.h"
#include "app/ui/Artwork.h"
#include "launch/LaunchSettings.h"
#include "platform/FileSystem.h"
#include "platform/KeyFilters.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "platform/ui/EditableList.h"
#include "platform/ui/EditorText.h"
#include "platform/ui/ReadableColours.h"
#include "platform/ui/WholeCaption.h"
#include "profile/GameLocation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace kzm {
namespace {

// A list control that tells a pick from its list apart from the text settling
// as the user leaves it or presses Enter, which Qt reports as an activation
// too: typing is not a pick.
class FieldComboBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit FieldComboBox(QWidget *parent) : QComboBox(parent)
    {
        connect(this, &QComboBox::activated, this, [this](int i) {
            if (!m_settling)
                emit userPicked(i);
        });
    }

signals:
    void userPicked(int index);

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        QScopedValueRollback<bool> settling(m_settling, true);
        QComboBox::focusOutEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        QScopedValueRollback<bool> settling(m_settling, m_settling || (enter && isEditable()));
        QComboBox::keyPressEvent(event);
    }

private:
    bool m_settling = false;
};

// A click always leads to set or clear; a greyed box (only ever set by code)
// is cleared by a click.
class FieldCheckBox final : public QCheckBox
{
public:
    FieldCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

protected:
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
        setTristate(false);
    }
};

enum class Kind { Group, Plain, Label, Button, Image, Field };

struct Placement
{
    Kind kind;
    const char *name;
    const char *parent;  // nullptr: the window's central area
    const char *caption; // fields take theirs from the field table
    int x, y, w, h;      // pixels at 96 dots per inch
};

// Parents come before their children. The tab frames lie over the tab
// strip's page area, right of the left column; the deathmatch-only and
// CTF-only parts of the Bots/Teams tab share one band, as only one game type
// shows at a time.
const Placement kPlacements[] = {
    {Kind::Plain, "fraGeneralTab", nullptr, "", 86, 28, 292, 240},
    {Kind::Plain, "fraBotsTeamsTab", nullptr, "", 86, 28, 292, 240},
    {Kind::Plain, "fraDMFlagsTab", nullptr, "", 86, 28, 292, 240},
    {Kind::Plain, "fraOptionsTab", nullptr, "", 86, 28, 292, 240},
    {Kind::Plain, "fraAdvancedTab", nullptr, "", 86, 28, 292, 240},

    // Left column and bottom row.
    {Kind::Button, "cmdLaunch", nullptr, "LAUNCH!", 6, 30, 74, 116},
    {Kind::Group, "fraGame", nullptr, "Game", 6, 150, 74, 66},
    {Kind::Field, "optDM", "fraGame", nullptr, 8, 18, 60, 19},
    {Kind::Field, "optCTF", "fraGame", nullptr, 8, 40, 60, 19},
    {Kind::Field, "chkAddBatch", nullptr, nullptr, 6, 273, 88, 19},
    {Kind::Field, "chkClose", nullptr, nullptr, 98, 273, 120, 19},
    {Kind::Field, "chkShowCom", nullptr, nullptr, 222, 273, 156, 19},

    // General tab.
    // "No Route File Found" needs the frame a little wider than its map box,
    // and the buttons beside it a little narrower.
    {Kind::Group, "fraMap", "fraGeneralTab", "Map", 4, 0, 188, 88},
    {Kind::Field, "cmbMap", "fraMap", nullptr, 8, 17, 164, 22},
    {Kind::Label, "lblMapNames", "fraMap", "", 8, 40, 174, 14},
    {Kind::Label, "lblMapNames2", "fraMap", "", 8, 54, 174, 14},
    {Kind::Label, "lblCTF", "fraMap", "  CTF Map!", 8, 69, 64, 14},
    {Kind::Label, "lblRoutes", "fraMap", "", 72, 69, 110, 14},
    {Kind::Button, "cmdAddRemMaps", "fraGeneralTab", "&Maps...", 196, 6, 92, 24},
    {Kind::Button, "cmdEditMapsList", "fraGeneralTab", "Edit Maps &List", 196, 34, 92, 24},
    {Kind::Field, "chkRandMaps", "fraGeneralTab", nullptr, 6, 90, 200, 19},
    {Kind::Group, "fraFragLimit", "fraGeneralTab", "Frag Limit", 4, 112, 92, 46},
    {Kind::Field, "cmbFragL", "fraFragLimit", nullptr, 8, 18, 76, 22},
    {Kind::Group, "fraTimeLimit", "fraGeneralTab", "Time Limit", 100, 112, 92, 46},
    {Kind::Field, "cmbTimeL", "fraTimeLimit", nullptr, 8, 18, 76, 22},
    {Kind::Group, "fraCaptureLimit", "fraGeneralTab", "Capture Limit", 196, 112, 92, 46},
    {Kind::Field, "cmbCaptureL", "fraCaptureLimit", nullptr, 8, 18, 76, 22},
    {Kind::Label, "lblAddAConfig", "fraGeneralTab", "Add a config file", 6, 162, 138, 14},
    {Kind::Field, "cmbConfigFiles", "fraGeneralTab", nullptr, 6, 176, 138, 22},
    {Kind::Label, "lblMaxClients", "fraGeneralTab", "Max Clients", 150, 162, 138, 14},
    {Kind::Field, "cmbMaxCli", "fraGeneralTab", nullptr, 150, 176, 64, 22},
    {Kind::Label, "lblFreeClients", "fraGeneralTab", "Free Clients", 6, 200, 138, 14},
    {Kind::Field, "cmbSetBotFreCli", "fraGeneralTab", nullptr, 6, 214, 64, 22},
    {Kind::Label, "lblClientSideLag", "fraGeneralTab", "Client Side Lag 1-1000", 150, 200, 138, 14},
    {Kind::Field, "txtCliLag", "fraGeneralTab", nullptr, 150, 214, 64, 22},

    // Bots/Teams tab.
    {Kind::Group, "fraBotSkill", "fraBotsTeamsTab", "Bot Skill", 4, 0, 140, 64},
    {Kind::Field, "cmbBotSkill", "fraBotSkill", nullptr, 8, 18, 44, 22},
    {Kind::Label, "lblSkillLevel", "fraBotSkill", "", 56, 21, 80, 14},
    {Kind::Field, "chkAutoSkill", "fraBotSkill", nullptr, 8, 42, 80, 19},
    {Kind::Label, "lblAuton", "fraBotSkill", " On", 88, 44, 40, 14},
    {Kind::Group, "fraSpawnRandomBots", "fraBotsTeamsTab", "Spawn Random Bots", 148, 0, 140, 64},
    {Kind::Field, "cmbBotNum", "fraSpawnRandomBots", nullptr, 8, 18, 56, 22},
    {Kind::Plain, "fraTeamPlay", "fraBotsTeamsTab", "", 4, 68, 284, 42},
    {Kind::Field, "chkTeamPlay", "fraTeamPlay", nullptr, 4, 1, 120, 19},
    {Kind::Label, "lblPPT", "fraTeamPlay", "Players per Team", 4, 24, 96, 14},
    {Kind::Field, "cmbPPT", "fraTeamPlay", nullptr, 104, 20, 48, 22},
    {Kind::Label, "lblTeamplayOn", "fraBotsTeamsTab",
     "Teamplay is enabled. For it to work correctly you need to spawn teams or join and addteams upon "
     "startup.",
     8, 114, 280, 44},
    {Kind::Plain, "fraCTFOptions", "fraBotsTeamsTab", "", 4, 68, 284, 102},
    {Kind::Label, "lblCTFAutoTeams", "fraCTFOptions", "CTF Auto Teams", 4, 4, 90, 14},
    {Kind::Field, "cmbCtfNum", "fraCTFOptions", nullptr, 96, 0, 48, 22},
    {Kind::Label, "lblSpecialTeams", "fraCTFOptions", "Special Teams", 4, 29, 90, 14},
    {Kind::Field, "cmbSpecialTeams", "fraCTFOptions", nullptr, 96, 25, 48, 22},
    {Kind::Field, "chkHumanOnly", "fraCTFOptions", nullptr, 4, 53, 140, 19},
    {Kind::Field, "chkPlayerid", "fraCTFOptions", nullptr, 4, 77, 170, 19},
    {Kind::Field, "chkAdvGrap", "fraCTFOptions", nullptr, 150, 0, 132, 19},
    {Kind::Field, "dmflags_70", "fraCTFOptions", nullptr, 150, 19, 132, 19},
    {Kind::Field, "dmflags_71", "fraCTFOptions", nullptr, 150, 38, 132, 19},
    {Kind::Field, "dmflags_72", "fraCTFOptions", nullptr, 150, 57, 132, 19},
    {Kind::Image, "imgCTFIcon", "fraCTFOptions", "", 252, 78, 22, 22},
    {Kind::Group, "fraBotTeamEditor", "fraBotsTeamsTab", "Bot/Team Editor", 4, 170, 284, 68},
    {Kind::Button, "TeamConfig", "fraBotTeamEditor", "Teams...", 8, 16, 132, 22},
    {Kind::Button, "BotConfig", "fraBotTeamEditor", "Bots...", 144, 16, 132, 22},
    {Kind::Button, "BotFactory", "fraBotTeamEditor", "Bot Fa&ctory...", 8, 41, 132, 22},
    {Kind::Button, "GamePlay", "fraBotTeamEditor", "Spawn Specific...", 144, 41, 132, 22},

    // DM Flags tab: two columns.
    {Kind::Field, "dmflags_1", "fraDMFlagsTab", nullptr, 8, 6, 136, 19},
    {Kind::Field, "dmflags_2", "fraDMFlagsTab", nullptr, 8, 34, 136, 19},
    {Kind::Field, "dmflags_4", "fraDMFlagsTab", nullptr, 8, 62, 136, 19},
    {Kind::Field, "dmflags_8", "fraDMFlagsTab", nullptr, 8, 90, 136, 19},
    {Kind::Field, "dmflags_16", "fraDMFlagsTab", nullptr, 8, 118, 136, 19},
    {Kind::Field, "dmflags_32", "fraDMFlagsTab", nullptr, 8, 146, 136, 19},
    {Kind::Field, "dmflags_64", "fraDMFlagsTab", nullptr, 8, 174, 136, 19},
    {Kind::Field, "dmflags_128", "fraDMFlagsTab", nullptr, 8, 202, 136, 19},
    {Kind::Field, "dmflags_256", "fraDMFlagsTab", nullptr, 150, 6, 136, 19},
    {Kind::Field, "dmflags_512", "fraDMFlagsTab", nullptr, 150, 34, 136, 19},
    {Kind::Field, "dmflags_1024", "fraDMFlagsTab", nullptr, 150, 62, 136, 19},
    {Kind::Field, "dmflags_2048", "fraDMFlagsTab", nullptr, 150, 90, 136, 19},
    {Kind::Field, "dmflags_4096", "fraDMFlagsTab", nullptr, 150, 118, 136, 19},
    {Kind::Field, "dmflags_8192", "fraDMFlagsTab", nullptr, 150, 146, 136, 19},
    {Kind::Field, "dmflags_16384", "fraDMFlagsTab", nullptr, 150, 174, 136, 19},
    {Kind::Field, "dmflags_6", "fraDMFlagsTab", nullptr, 150, 202, 136, 19},

    // Options tab: one column.
    {Kind::Field, "chkVWep", "fraOptionsTab", nullptr, 8, 4, 280, 19},
    {Kind::Field, "chkAllowClient", "fraOptionsTab", nullptr, 8, 29, 280, 19},
    {Kind::Field, "chkAlCheat", "fraOptionsTab", nullptr, 8, 54, 280, 19},
    {Kind::Field, "chkCalcNodes", "fraOptionsTab", nullptr, 8, 79, 280, 19},
    {Kind::Field, "chkBotChat", "fraOptionsTab", nullptr, 8, 104, 280, 19},
    {Kind::Field, "chkShowConnect", "fraOptionsTab", nullptr, 8, 129, 280, 19},
    {Kind::Field, "chkConsoleLog", "fraOptionsTab", nullptr, 8, 154, 280, 19},
    {Kind::Field, "chkDedServ", "fraOptionsTab", nullptr, 8, 179, 280, 19},
    {Kind::Button, "cmdVWepEditor", "fraOptionsTab", "VWep Editor...", 8, 206, 110, 24},

    // Advanced tab.
    {Kind::Group, "fraRouting", "fraAdvancedTab", "Routing", 4, 0, 166, 120},
    {Kind::Field, "chkCalcNodes2", "fraRouting", nullptr, 6, 16, 158, 19},
    {Kind::Field, "chkShowPaths", "fraRouting", nullptr, 6, 36, 158, 19},
    {Kind::Field, "chkBotDebugNodes", "fraRouting", nullptr, 6, 56, 158, 19},
    {Kind::Label, "lblBotOptimize", "fraRouting", "Bot Optimize (default 1200)", 6, 78, 158, 14},
    {Kind::Field, "txtBotOptimize", "fraRouting", nullptr, 6, 94, 60, 22},
    {Kind::Group, "fraCameraMode", "fraAdvancedTab", "Camera Mode", 174, 0, 114, 120},
    {Kind::Field, "chkCamMode", "fraCameraMode", nullptr, 6, 16, 72, 19},
    {Kind::Label, "lblCamOn", "fraCameraMode", "On", 80, 19, 28, 14},
    {Kind::Field, "optCamNormal", "fraCameraMode", nullptr, 6, 40, 104, 19},
    {Kind::Field, "optCamFollow", "fraCameraMode", nullptr, 6, 62, 104, 19},
    {Kind::Group, "fraGameDir", "fraAdvancedTab", "Mod/Game Directory", 4, 120, 284, 46},
    {Kind::Field, "cmbGameDir", "fraGameDir", nullptr, 8, 18, 200, 22},
    {Kind::Button, "cmdAddGameDir", "fraGameDir", "Add", 214, 17, 62, 23},
    {Kind::Field, "chkEditCom", "fraAdvancedTab", nullptr, 6, 168, 280, 19},
    {Kind::Label, "lblExtraSettings", "fraAdvancedTab",
     "Enter extra command line settings here. ( +set in_initjoy 0 )", 6, 188, 282, 28},
    {Kind::Field, "txtExtraCom", "fraAdvancedTab", nullptr, 6, 216, 282, 22},
};

struct ToolTip
{
    const char *name;
    const char *text;
};

const ToolTip kToolTips[] = {
    {"cmdLaunch", "Launch Quake II"},
    {"optDM", "DeathMatch"},
    {"optCTF", "Capture The Flag"},
    {"chkAddBatch",
     "Loads in the 3dfx settings from your kzm3dfx batch file when you launch. To edit the settings "
     "goto Edit in the menu."},
    {"chkClose", "Closes down KZM when you click on the launch button."},
    {"chkShowCom", "Shows the current command line below."},
    {"txtComLine", "Look under the Advanced tab to edit the command line."},
    // General tab.
    {"lblMapNames", "Name of the map in the map drop down box."},
    {"lblCTF", "The map currently listed in the map box is a known CTF map."},
    {"cmdAddRemMaps", "Add or Remove Maps"},
    {"cmdEditMapsList", "Edit the Maps List"},
    {"chkRandMaps", "Random Map progression of maps in the maps list."},
    {"cmbFragL", "Sets the fraglimit."},
    {"cmbTimeL", "Sets the timelimit."},
    {"cmbCaptureL", "Sets the flag capturelimit for CTF games."},
    {"cmbConfigFiles", "Extra configuration file to be loaded with game."},
    {"cmbMaxCli", "Sets the maximum number of players that you can have."},
    {"cmbSetBotFreCli", "Specifies the number of client positions to keep open."},
    {"txtCliLag", "Adds latency to your controls."},
    // Bots/Teams tab.
    {"cmbBotSkill", "Bots Skill"},
    {"chkAutoSkill", "Automatic skill adjustment."},
    {"cmbBotNum", "Defines the number of random bots to spawn."},
    {"chkTeamPlay", "Turns on Teamplay."},
    {"cmbPPT", "Specifies the maximum number of players that are allowed to join each team."},
    {"cmbCtfNum", "Sets the ideal number of players per team for CTF games."},
    {"cmbSpecialTeams", "When set to 1 each human will have 1 bot to play against."},
    {"chkHumanOnly", "Only humans will be allowed in a team and bots in the other team."},
    {"chkPlayerid", "Displays the players name and skin in hud when in your crosshair."},
    {"chkAdvGrap", "Turns on the Advanced Grapple use for the bots. A.K.A. Tarzan"},
    {"TeamConfig", "Team Configuration"},
    {"BotConfig", "Edit, Add or Delete Bots"},
    {"BotFactory", "Bot Factory makes bots for models/skins."},
    {"GamePlay", "Spawns Specific Bots/Teams"},
    // Options tab.
    {"chkVWep", "View weapons patch enables you to see other players weapons."},
    {"chkAllowClient", "Client side commands."},
    {"chkAlCheat", "Allow cheat codes."},
    {"chkCalcNodes", "Bot learning"},
    {"cmdVWepEditor", "Viewable Weapons Editor"},
    {"chkBotChat", "Bot Chatting"},
    {"chkShowConnect", "Shows banner to clients upon connecting."},
    {"chkConsoleLog", "Generates output of qconsole.log to tarvex directory."},
    {"chkDedServ", "Dedicated Server"},
    // Advanced tab.
    {"chkCalcNodes2", "Bot learning"},
    {"chkShowPaths", "Green Line Debugger"},
    {"chkBotDebugNodes", "List items unreachable by bots in console and makes them glow red."},
    {"txtBotOptimize", "Speeds up the optimization process."},
    {"chkCamMode", "Lets you sit back and watch the action. Cannot be turned off once you're in the game."},
    {"optCamNormal", "Automatically moves around the level to where the action is."},
    {"optCamFollow",
     "Gives you control over who the camera focuses on. Use the ATTACK button to cycle through players."},
    {"fraGameDir",
     "This is the directory that KZM will use to launch from. You must have the correct mod installed "
     "to use this."},
    {"cmbGameDir",
     "This is the directory that KZM will use to launch from. You can enter alternate directory names "
     "for mods here."},
    {"cmdAddGameDir", "Type the mod directory in and then click here to save it to the list."},
    {"chkEditCom", "This will display the command line if you want to edit it before launching."},
    {"txtExtraCom", "Add extra commands in here. They will be saved when you launch."},
};

// The caption labels of the controls that sit in no frame of their own: the
// label is the control's buddy, so a screen reader says it as the name.
struct Buddy
{
    const char *label;
    const char *control;
};

const Buddy kBuddies[] = {
    {"lblAddAConfig", "cmbConfigFiles"},
    {"lblMaxClients", "cmbMaxCli"},
    {"lblFreeClients", "cmbSetBotFreCli"},
    {"lblClientSideLag", "txtCliLag"},
    {"lblPPT", "cmbPPT"},
    {"lblCTFAutoTeams", "cmbCtfNum"},
    {"lblSpecialTeams", "cmbSpecialTeams"},
    {"lblBotOptimize", "txtBotOptimize"},
    {"lblExtraSettings", "txtExtraCom"},
};

QString toolTipOf(const char *name)
{
    for (const ToolTip &tip : kToolTips)
        if (qstrcmp(tip.name, name) == 0)
            return QString::fromUtf8(tip.text);
    return QString();
}

const char *const kTabs[] = {"General", "Bots/Teams", "DM Flags", "Options", "Advanced"};
const char *const kTabFrames[] = {"fraGeneralTab", "fraBotsTeamsTab", "fraDMFlagsTab", "fraOptionsTab",
                                  "fraAdvancedTab"};

// From this many offered texts on a list is shown through a model that
// shares them.
constexpr qsizetype kSharedListLength = 200;

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// The tab whose frame holds each placement, by its name: 0 to 4, or -1 for
// the frames themselves and everything outside them. Asked for every field,
// tip and buddy as a tab is set up, so found by a hash, not by a scan.
const QHash<QByteArrayView, int> &tabsByName()
{
    static const QHash<QByteArrayView, int> tabs = [] {
        QHash<QByteArrayView, int> t;
        for (const Placement &q : kPlacements) {
            int tab = -1;
            if (q.parent) {
                const auto frame = std::find_if(std::begin(kTabFrames), std::end(kTabFrames),
                                                [&](const char *f) { return qstrcmp(f, q.parent) == 0; });
                tab = frame != std::end(kTabFrames) ? int(frame - std::begin(kTabFrames))
                                                    : t.value(QByteArrayView(q.parent), -1);
            }
            t.insert(QByteArrayView(q.name), tab);
        }
        return t;
    }();
    return tabs;
}

int tabOf(const Placement &p)
{
    return tabsByName().value(QByteArrayView(p.name), -1);
}

int tabOf(const char *name)
{
    return tabsByName().value(QByteArrayView(name), -1);
}

QString placementCaption(const Placement &p)
{
    return QString::fromUtf8(p.caption);
}

// The caption as shown: an ampersand marks an access key.
QString shownCaption(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// How far the table's lengths must stretch for every control to have the
// room the style in force asks for it, at the font of the window: 1 where the
// table's room suffices. Measured on one hidden control of each kind.
class StyleMeasures
{
public:
    explicit StyleMeasures(QWidget *parent)
        : m_combo(parent), m_editableCombo(parent), m_edit(parent), m_check(parent), m_option(parent),
          m_button(parent), m_label(parent), m_group(parent)
    {
        m_editableCombo.setEditable(true);
        // Measured as the style will draw them: some styles set fonts and
        // margins when they polish a control.
        for (QWidget *w : std::initializer_list<QWidget *>{&m_combo, &m_editableCombo, &m_edit, &m_check,
                                                           &m_option, &m_button, &m_label, &m_group}) {
            w->hide();
            w->ensurePolished();
        }
    }

    // Takes in what one placement needs; firstChildY is where the first
    // control inside a frame starts (-1: none).
    void demand(const Placement &p, int firstChildY)
    {
        const QSize need = needed(p);
        if (need.width() > 0)
            m_x = std::max(m_x, double(need.width()) / p.w);
        if (need.height() > 0)
            m_y = std::max(m_y, double(need.height()) / p.h);
        if (p.kind == Kind::Group && firstChildY > 0) {
            // The controls inside start below the frame's title.
            QStyleOptionGroupBox option;
            option.initFrom(&m_group);
            option.text = shownCaption(placementCaption(p));
            option.rect = QRect(0, 0, p.w, p.h);
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = m_group.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                                QStyle::SC_GroupBoxLabel, &m_group);
            m_y = std::max(m_y, double(title.bottom() + 1) / firstChildY);
        }
    }
    // The tab strip's bar shows every tab whole, within the room the style
    // leaves it beside the strip's edges, and the tab frames start below it.
    void demandTabBar(QTabWidget *strip, int width, int framesTop)
    {
        const QSize bar = strip->tabBar()->sizeHint();
        QStyleOptionTabWidgetFrame option;
        option.initFrom(strip);
        option.shape = strip->tabBar()->shape();
        option.tabBarSize = bar;
        option.lineWidth = strip->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, strip);
        option.rect = QRect(0, 0, bar.width(), 10 * bar.height());
        const QRect room = strip->style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, strip);
        m_y = std::max(m_y, double(room.top() + bar.height()) / framesTop);
        // The strip's own size for its whole bar, frame and margins included.
        const bool scrolls = strip->usesScrollButtons();
        strip->setUsesScrollButtons(false);
        m_x = std::max(m_x, double(strip->sizeHint().width()) / width);
        strip->setUsesScrollButtons(scrolls);
    }
    double x() const { return m_x; }
    double y() const { return m_y; }

private:
    QSize needed(const Placement &p)
    {
        const QString caption = shownCaption(placementCaption(p));
        const QFontMetrics fm = m_label.fontMetrics();
        switch (p.kind) {
        case Kind::Group:
            if (caption.isEmpty())
                return {};
            {
                // Two letters' room beside the title; a bitmap font's average width is no measure.
                const QFontMetrics title = m_group.fontMetrics();
                return {title.horizontalAdvance(caption) + 2 * title.horizontalAdvance(QLatin1Char('x')), 0};
            }
        case Kind::Label:
            if (caption.trimmed().isEmpty())
                return {};
            if (p.h > 20) {
                m_label.setWordWrap(true);
                m_label.setText(caption);
                return {0, m_label.heightForWidth(p.w)};
            }
            return {fm.horizontalAdvance(caption), fm.height()};
        case Kind::Button: {
            m_button.setText(placementCaption(p));
            QStyleOptionButton option;
            option.initFrom(&m_button);
            const QStyle *style = m_button.style();
            const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &m_button) +
                                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &m_button);
            const QFontMetrics shown = m_button.fontMetrics();
            return {shown.horizontalAdvance(caption) + margins, m_button.minimumSizeHint().height()};
        }
        case Kind::Plain:
        case Kind::Image:
            return {};
        case Kind::Field:
            break;
        }
        const FieldDef *def = nullptr;
        for (const FieldDef &f : launchFields())
            if (qstrcmp(f.name, p.name) == 0)
                def = &f;
        if (!def)
            return {}; // a placement naming no field makes nothing
        switch (def->kind) {
        case FieldKind::FixedList:
            return {0, m_combo.minimumSizeHint().height()};
        case FieldKind::EditableList:
            return {0, m_editableCombo.minimumSizeHint().height()};
        case FieldKind::Text:
            return {0, m_edit.minimumSizeHint().height()};
        case FieldKind::Check:
            m_check.setText(QString::fromUtf8(def->label));
            return m_check.sizeHint();
        case FieldKind::Choice:
            break;
        }
        m_option.setText(QString::fromUtf8(def->label));
        return m_option.sizeHint();
    }

    QComboBox m_combo;
    QComboBox m_editableCombo;
    QLineEdit m_edit;
    QCheckBox m_check;
    QRadioButton m_option;
    QPushButton m_button;
    QLabel m_label;
    QGroupBox m_group;
    double m_x = 1;
    double m_y = 1;
};

} // namespace

MainWindow::MainWindow(LaunchSettings &settings, LaunchViewState &view, GameLocation &location,
                       UserSeam &user, const PlatformFlavour &flavour, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_view(view), m_location(location), m_user(user),
      m_flavour(flavour), m_toggles(settings)
{
    setObjectName(QStringLiteral("frmKZM"));
    setWindowTitle(QStringLiteral("Tarvex Bot Launcher"));
    setWindowIcon(programIcon());
    // A fixed border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    buildControls();
    connect(&m_settings, &LaunchSettings::valueChanged, this, &MainWindow::showValue);
    connect(&m_settings, &LaunchSettings::offeredChanged, this, &MainWindow::fillList);
    connect(&m_view, &LaunchViewState::itemChanged, this, &MainWindow::applyViewItem);
    setUpControls(-1);
    buildTab(0);
    buildMenus();

    for (MirroredToggles::Toggle t : MirroredToggles::all())
        showMarks(t);
    connect(&m_toggles, &MirroredToggles::marksChanged, this, &MainWindow::showMarks);
    connect(&m_toggles, &MirroredToggles::outerHeightChanged, this, &MainWindow::applyOuterHeight);
    applyOuterHeight();
    selectTab(0);
}

MainWindow::~MainWindow() = default;

template <typename T> T *MainWindow::named(const char *name) const
{
    // The placed controls are looked up directly rather than by a walk over
    // the whole object tree; anything else (menu items, the command line) is
    // searched. A control of a tab not built yet is null.
    if (QWidget *placed = m_placed.value(QByteArrayView(name)))
        return qobject_cast<T *>(placed);
    if (std::any_of(std::begin(kPlacements), std::end(kPlacements),
                    [name](const Placement &p) { return qstrcmp(p.name, name) == 0; }))
        return nullptr;
    return findChild<T *>(latin(name));
}

void MainWindow::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmKZMClient"));
    QFont small = central->font();
    small.setPointSizeF(8.25);
    central->setFont(small);
    setCentralWidget(central);

    m_tabStrip = new QTabWidget(central);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip"));
    for (const char *tab : kTabs)
        m_tabStrip->addTab(new QWidget, latin(tab));
    {
        // The window's lengths are the table's where the style fits every
        // control in them, and as much larger as the style asks for otherwise.
        StyleMeasures measures(central);
        for (const Placement &p : kPlacements) {
            int firstChildY = -1;
            for (const Placement &c : kPlacements)
                if (c.parent && qstrcmp(c.parent, p.name) == 0 && (firstChildY < 0 || c.y < firstChildY))
                    firstChildY = c.y;
            measures.demand(p, firstChildY);
        }
        m_tabStrip->ensurePolished();
        measures.demandTabBar(m_tabStrip, pixels(InnerWidth), kPlacements[0].y);
        m_stretchX = measures.x();
        m_stretchY = measures.y();
    }
    m_tabStrip->setGeometry(stretched(0, 0, pixels(InnerWidth), pixels(InnerHeight)));
    connect(m_tabStrip, &QTabWidget::currentChanged, this, &MainWindow::selectTab);

    m_placed.reserve(std::size(kPlacements));
    // The window opens on the first tab; the others are built when first
    // chosen, which spares the start most of the window's controls.
    buildPlacements(-1);
    for (const char *name : kTabFrames)
        m_tabFrames << m_placed.value(QByteArrayView(name));
}

void MainWindow::buildCommandLineBox()
{
    m_comLine = newEditingBox(centralWidget());
    m_comLine->setObjectName(QStringLiteral("txtComLine"));
    m_comLine->setToolTip(toolTipOf("txtComLine"));
    m_comLine->setReadOnly(true);
    m_comLine->setAccessibleName(QStringLiteral("Command line"));
    m_comLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comLine->setGeometry(stretched(0, pixels(InnerHeight), pixels(InnerWidth), pixels(1095)));
    // Black on white under a light palette; a dark desktop's own colours
    // under a dark one, where white would be a bright patch.
    if (!isDarkPalette(m_comLine->palette())) {
        QPalette pal = m_comLine->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        m_comLine->setPalette(pal);
    }
    QFont bold = centralWidget()->font();
    bold.setBold(true);
    m_comLine->setFont(bold);
    m_comLine->setPlainText(m_comLineText);
    m_comLine->setVisible(m_view.isOn(LaunchViewState::Item::ComLine));
    orderFocus();
}

QList<QWidget *> MainWindow::buildPlacements(int tab)
{
    QList<QWidget *> built;
    QCompleter standInCompleter;
    for (const Placement &p : kPlacements) {
        if (tabOf(p) != tab)
            continue;
        QWidget *parent = p.parent ? m_placed.value(QByteArrayView(p.parent)) : centralWidget();
        Q_ASSERT(parent);
        QWidget *w = nullptr;
        switch (p.kind) {
        case Kind::Group:
            w = new QGroupBox(placementCaption(p), parent);
            break;
        case Kind::Plain: {
            auto *frame = new QFrame(parent);
            frame->setFrameShape(QFrame::NoFrame);
            w = frame;
            break;
        }
        case Kind::Label: {
            auto *label = new QLabel(placementCaption(p), parent);
            label->setWordWrap(p.h > 20);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            w = label;
            break;
        }
        case Kind::Button:
            w = new QPushButton(placementCaption(p), parent);
            break;
        case Kind::Image: {
            auto *image = new QLabel(parent);
            image->setPixmap(ctfFlagPixmap(p.w));
            w = image;
            break;
        }
        case Kind::Field: {
            const FieldDef *def = nullptr;
            for (const FieldDef &f : launchFields())
                if (qstrcmp(f.name, p.name) == 0)
                    def = &f;
            // A placement naming no field makes nothing.
            if (!def)
                continue;
            w = createFieldControl(*def, parent, standInCompleter);
            m_controls[index(def->id)] = w;
            break;
        }
        }
        w->setObjectName(latin(p.name));
        // Stretched where it lies in the window, so a control stays inside its
        // frame whatever the rounding.
        QPoint origin;
        for (const char *up = p.parent; up;) {
            const Placement *holder =
                std::find_if(std::begin(kPlacements), std::end(kPlacements),
                             [up](const Placement &q) { return qstrcmp(q.name, up) == 0; });
            origin += QPoint(holder->x, holder->y);
            up = holder->parent;
        }
        w->setGeometry(stretched(origin.x() + p.x, origin.y() + p.y, p.w, p.h)
                           .translated(-stretched(origin.x(), origin.y(), 0, 0).topLeft()));
        m_placed.insert(QByteArrayView(p.name), w);
        built << w;
    }
    return built;
}

void MainWindow::setUpControls(int tab)
{
    const auto here = [tab](const char *name) { return tabOf(name) == tab; };

    if (here("lblMapNames")) {
        m_lblMapNames = named<QLabel>("lblMapNames");
        m_lblMapNames2 = named<QLabel>("lblMapNames2");
        m_lblCTF = named<QLabel>("lblCTF");
        m_lblRoutes = named<QLabel>("lblRoutes");
        setReadableColour(m_lblCTF, QPalette::WindowText, QPalette::Window, Qt::red);
        m_lblCTF->hide();
        m_lblRoutes->setMouseTracking(true);
        for (QLabel *label : {m_lblMapNames, m_lblMapNames2, m_lblRoutes})
            label->installEventFilter(this);
    }

    for (const char *name : {"TeamConfig", "BotConfig", "BotFactory", "GamePlay"}) {
        if (!here(name))
            continue;
        QWidget *button = named<QWidget>(name);
        button->setEnabled(m_botEditorsEnabled);
        m_botEditors << button;
    }

    const std::pair<const char *, void (MainWindow::*)()> buttons[] = {
        {"cmdLaunch", &MainWindow::launchRequested},
        {"cmdAddRemMaps", &MainWindow::addRemoveMapsRequested},
        {"cmdEditMapsList", &MainWindow::mapsListRequested},
        {"TeamConfig", &MainWindow::teamsRequested},
        {"BotConfig", &MainWindow::botsRequested},
        {"BotFactory", &MainWindow::factoryRequested},
        {"GamePlay", &MainWindow::spawnRequested},
        {"cmdVWepEditor", &MainWindow::vwepRequested},
        {"cmdAddGameDir", &MainWindow::addGameDirRequested},
    };
    for (const auto &[name, signal] : buttons)
        if (here(name))
            connect(named<QPushButton>(name), &QPushButton::clicked, this, signal);

    if (QWidget *skill = control(FieldId::cmbBotSkill); skill && here("cmbBotSkill"))
        skill->installEventFilter(this);
    if (here("lblSkillLevel")) {
        auto *skill = named<QLabel>("lblSkillLevel");
        skill->setText(m_view.skillLevel());
        connect(&m_view, &LaunchViewState::skillLevelChanged, skill, &QLabel::setText);
    }

    // A field without a placement has no control: the window opens without
    // it, and MainWindow.EveryFieldHasItsNamedControlShowingItsInitialValue
    // names it.
    for (const FieldDef &field : launchFields())
        if (here(field.name) && control(field.id))
            bindField(field);
    for (const Buddy &buddy : kBuddies)
        if (here(buddy.label))
            named<QLabel>(buddy.label)->setBuddy(named<QWidget>(buddy.control));
    for (const ToolTip &tip : kToolTips) {
        // The command line box takes its tip when it is made.
        if (!here(tip.name) || qstrcmp(tip.name, "txtComLine") == 0)
            continue;
        QWidget *w = named<QWidget>(tip.name);
        Q_ASSERT(w);
        if (w)
            w->setToolTip(QString::fromUtf8(tip.text));
    }
    using Item = LaunchViewState::Item;
    for (int i = 0; i < int(Item::Count); ++i)
        applyViewItem(Item(i), m_view.isOn(Item(i)));
}

void MainWindow::buildTab(int tab)
{
    const QList<QWidget *> built = buildPlacements(tab);
    setUpControls(tab);
    m_tabBuilt[size_t(tab)] = true;

    for (QWidget *w : built)
        if (w->focusPolicy() != Qt::NoFocus)
            m_focusOfTab[size_t(tab)] << w;
    orderFocus();
}

void MainWindow::orderFocus()
{
    // As the window reads: the tab strip, the left column, the controls of
    // the tab shown (only those of the shown tab can take the focus), the
    // bottom row, then the command line below. Each control taking the focus
    // moves with whatever belongs to it (a list's line edit).
    QList<QWidget *> order{m_tabStrip};
    for (const char *name : {"cmdLaunch", "optDM", "optCTF"})
        order << m_placed.value(QByteArrayView(name));
    for (const QList<QWidget *> &controls : m_focusOfTab)
        order << controls;
    for (const char *name : {"chkAddBatch", "chkClose", "chkShowCom"})
        order << m_placed.value(QByteArrayView(name));
    if (m_comLine)
        order << m_comLine;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::buildEveryTab()
{
    static_assert(std::size(kTabs) == TabCount && std::size(kTabFrames) == TabCount);
    for (int tab = 0; tab < int(TabCount); ++tab)
        if (!m_tabBuilt[size_t(tab)])
            buildTab(tab);
}

QWidget *MainWindow::createFieldControl(const FieldDef &field, QWidget *parent, QCompleter &standInCompleter)
{
    switch (field.kind) {
    case FieldKind::FixedList:
    case FieldKind::EditableList: {
        auto *combo = new FieldComboBox(parent);
        if (field.kind == FieldKind::EditableList) {
            makeEditable(combo, standInCompleter);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (field.numericKeys) {
                m_numericTargets << combo << combo->lineEdit();
                combo->lineEdit()->installEventFilter(this);
                combo->installEventFilter(this);
            }
        }
        return combo;
    }
    case FieldKind::Text: {
        auto *edit = new QLineEdit(parent);
        if (field.maxLength > 0)
            edit->setMaxLength(field.maxLength);
        if (field.numericKeys) {
            m_numericTargets << edit;
            edit->installEventFilter(this);
        }
        return edit;
    }
    case FieldKind::Check:
        return new FieldCheckBox(QString::fromUtf8(field.label), parent);
    case FieldKind::Choice:
        break;
    }
    return new QRadioButton(QString::fromUtf8(field.label), parent);
}

void MainWindow::bindField(const FieldDef &field)
{
    const FieldId id = field.id;
    QWidget *w = control(id);
    switch (field.kind) {
    case FieldKind::FixedList:
    case FieldKind::EditableList: {
        auto *combo = static_cast<FieldComboBox *>(w);
        connect(combo, &FieldComboBox::userPicked, this,
                [this, id, combo](int i) { m_settings.pickText(id, combo->itemText(i)); });
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                    [this, id](const QString &text) { m_settings.setText(id, text); });
        fillList(id);
        break;
    }
    case FieldKind::Text:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, this,
                [this, id](const QString &text) { m_settings.setText(id, text); });
        break;
    case FieldKind::Check: {
        auto *box = static_cast<QCheckBox *>(w);
        connect(box, &QCheckBox::clicked, this,
                [this, id, box] { m_settings.setCheck(id, box->checkState() == Qt::Checked ? 1 : 0); });
        break;
    }
    case FieldKind::Choice:
        connect(static_cast<QRadioButton *>(w), &QRadioButton::clicked, this,
                [this, id] { m_settings.setChoice(id, true); });
        break;
    }
    showValue(id);
}

// Model to widget. Only the user's own signals (edits, picks, clicks) feed the
// model, so showing a value never comes back as a change.
void MainWindow::showValue(FieldId id)
{
    QWidget *w = control(id);
    if (!w)
        return; // its tab is not built yet; it shows the value when it is
    switch (fieldDef(id).kind) {
    case FieldKind::FixedList: {
        auto *combo = static_cast<QComboBox *>(w);
        const QString &value = m_settings.text(id);
        const int i = value.isEmpty() ? -1 : m_settings.offered(id).indexOf(value);
        if (combo->currentIndex() != i) {
            QSignalBlocker block(combo);
            combo->setCurrentIndex(i);
        }
        break;
    }
    case FieldKind::EditableList: {
        auto *combo = static_cast<QComboBox *>(w);
        const QString &value = m_settings.text(id);
        if (combo->currentText() != value) {
            QSignalBlocker block(combo);
            combo->setEditText(value);
        }
        break;
    }
    case FieldKind::Text: {
        auto *edit = static_cast<QLineEdit *>(w);
        const QString &value = m_settings.text(id);
        if (edit->text() != value)
            edit->setText(value);
        break;
    }
    case FieldKind::Check: {
        auto *box = static_cast<QCheckBox *>(w);
        const int state = m_settings.check(id);
        box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        if (state != 2)
            box->setTristate(false);
        break;
    }
    case FieldKind::Choice: {
        auto *option = static_cast<QRadioButton *>(w);
        const bool selected = m_settings.choice(id);
        if (option->isChecked() == selected)
            break;
        if (selected) {
            option->setChecked(true);
        } else {
            // A group may have no option selected, which exclusive buttons refuse.
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        break;
    }
    }
}

void MainWindow::fillList(FieldId id)
{
    auto *combo = qobject_cast<QComboBox *>(control(id));
    if (!combo)
        return;
    {
        QSignalBlocker block(combo);
        const QStringList &offered = m_settings.offered(id);
        // A long list (the maps run to thousands of names) is shown as it
        // stands in the settings, shared with them, rather than copied item by
        // item into the combo's own model. Short lists keep that model, as
        // swapping a combo's model costs more than filling it.
        auto *shared = qobject_cast<QStringListModel *>(combo->model());
        if (!shared && offered.size() >= kSharedListLength) {
            shared = new QStringListModel(combo);
            combo->setModel(shared);
        }
        if (shared) {
            shared->setStringList(offered);
        } else {
            combo->clear();
            combo->addItems(offered);
        }
        combo->setCurrentIndex(-1);
    }
    if (combo->isEditable()) {
        QSignalBlocker block(combo);
        combo->setEditText(m_settings.text(id));
    } else {
        showValue(id);
    }
}

void MainWindow::applyViewItem(LaunchViewState::Item item, bool on)
{
    using Item = LaunchViewState::Item;
    // Items of a tab not built yet are set when it is.
    const auto show = [this, on](const char *name) {
        if (QWidget *w = named<QWidget>(name))
            w->setVisible(on);
    };
    switch (item) {
    case Item::CTFOptionsFrame:
        show("fraCTFOptions");
        break;
    case Item::CaptureLimitFrame:
        show("fraCaptureLimit");
        break;
    case Item::TeamPlayFrame:
        show("fraTeamPlay");
        break;
    case Item::TeamplayOnLabel:
        show("lblTeamplayOn");
        break;
    case Item::AutonLabel:
        show("lblAuton");
        break;
    case Item::CamOnLabel:
        show("lblCamOn");
        break;
    case Item::CamOptions:
        for (FieldId id : {FieldId::optCamNormal, FieldId::optCamFollow})
            if (QWidget *w = control(id))
                w->setEnabled(on);
        break;
    case Item::ComLine:
        if (m_comLine)
            m_comLine->setVisible(on);
        break;
    case Item::Count:
        break;
    }
}

void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    auto action = [this](QMenu *menu, const char *name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(latin(name));
        return a;
    };
    auto submenu = [](QMenu *parent, const char *name, const QString &title) {
        QMenu *menu = parent->addMenu(title);
        menu->setObjectName(latin(name));
        return menu;
    };
    auto topMenu = [bar](const char *name, const QString &title) {
        QMenu *menu = bar->addMenu(title);
        menu->setObjectName(latin(name));
        return menu;
    };

    QMenu *file = topMenu("mnuFile", QStringLiteral("&File"));
    connect(action(file, "mnuQ2Dir", QStringLiteral("&Quake II Directory...")), &QAction::triggered, this,
            &MainWindow::gameLocationRequested);
    QAction *save = action(file, "mnuSave", QStringLiteral("S&ave Settings"));
    save->setShortcuts(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &MainWindow::saveSettingsRequested);
    connect(action(file, "mnuSaveEditor", QStringLiteral("Save &Editor Changes")), &QAction::triggered, this,
            &MainWindow::saveEditorRequested);
    file->addSeparator()->setObjectName(QStringLiteral("mnuSeperator"));
    QAction *quit = action(file, "mnuFileQuit", QStringLiteral("&Quit"));
    // The platform's keys for quitting, and Ctrl+Q where it has none (Windows).
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(quitKeys);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    buildEditMenu(topMenu("mnuEdit", QStringLiteral("&Edit")));

    QMenu *go = topMenu("mnuGoto", QStringLiteral("&Goto"));
    QMenu *botEditor = submenu(go, "mnuBotEditor", QStringLiteral("&Bot Editor"));
    const std::tuple<const char *, const char *, void (MainWindow::*)()> gotoItems[] = {
        {"mnuGotoTeams", "&Teams...", &MainWindow::teamsRequested},
        {"mnuGotoBots", "&Bots...", &MainWindow::botsRequested},
        {"mnuGotoBotFactory", "Bot &Factory...", &MainWindow::factoryRequested},
        {"mnuGotoSpawnSpecific", "&Spawn Specific...", &MainWindow::spawnRequested},
    };
    for (const auto &[name, text, signal] : gotoItems) {
        QAction *a = action(botEditor, name, latin(text));
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, signal);
    }
    connect(action(go, "mnuVWepEditor", QStringLiteral("&VWep Editor...")), &QAction::triggered, this,
            &MainWindow::vwepRequested);
    connect(action(go, "mnuMapsList", QStringLiteral("&Maps List...")), &QAction::triggered, this,
            &MainWindow::mapsListRequested);
    connect(action(go, "mnuAddRemMaps", QStringLiteral("&Add / Remove Maps...")), &QAction::triggered, this,
            &MainWindow::addRemoveMapsRequested);
    go->addSeparator();
    connect(action(go, "mnuJoinGame", QStringLiteral("&Join a Game...")), &QAction::triggered, this,
            &MainWindow::joinGameRequested);

    m_savesMenu = topMenu("mnuSaves", QStringLiteral("&Saves"));
    m_savesMenu->menuAction()->setObjectName(QStringLiteral("mnuSaves"));
    connect(m_savesMenu, &QMenu::aboutToShow, this, &MainWindow::savesMenuAboutToShow);
    connect(action(m_savesMenu, "mnuSaveAs", QStringLiteral("&Add / Remove Saves...")), &QAction::triggered,
            this, &MainWindow::savesDialogRequested);
    m_savedSeparator = m_savesMenu->addSeparator();
    m_savedSeparator->setObjectName(QStringLiteral("mnuSGSeperator"));
    m_savedSeparator->setVisible(false);
    QAction *templ = savedEntry(0);
    templ->setText(QStringLiteral("Saved Game"));

    buildOptionsMenu(topMenu("mnuOptions", QStringLiteral("&Options")));

    // A menu title without items, chosen like an item.
    QAction *about = bar->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::buildEditMenu(QMenu *menu)
{
    struct EditItem
    {
        const char *name;
        const char *text;
        const char *file; // under the mod directory; nullptr: the user batch in "tarvex"
    };
    static const EditItem items[] = {
        {"mnuTarvex", "&Tarvex Bot Readme", "readme.txt"},
        {"mnuMaps", "&Maps List", "maps.txt"},
        {"mnuChat", "&Chat Text", "chat.txt"},
        {"mnuConfig", "C&onfig", "config.cfg"},
        {"mnuBots", "&Bots Config", "bots.cfg"},
        {"mnuDefault", "&Default Config", "default.cfg"},
        {"mnuLauncher", "&Launcher Config", "launcher.cfg"},
        {"mnuAutoexec", "&Autoexec Config", "autoexec.cfg"},
        {"mnu3dfxBatch", "&3dfx Batch", nullptr},
    };
    for (const EditItem &item : items) {
        QAction *a = menu->addAction(latin(item.text));
        a->setObjectName(latin(item.name));
        const char *file = item.file;
        connect(a, &QAction::triggered, this, [this, file] {
            if (file)
                openGameFile(latin(file), false);
            else
                openGameFile(m_flavour.userBatchName, true);
        });
    }
}

void MainWindow::openGameFile(const QString &fileName, bool inTarvex)
{
    const QString dir = inTarvex ? QStringLiteral("tarvex") : m_settings.text(FieldId::cmbGameDir);
    const QString path = resolveForRead(m_location.pathUnderGame({dir, fileName}), m_flavour);
    const QString shown = QDir::toNativeSeparators(path);
    // An editor named (notepad) offers to make a missing file itself; the
    // desktop's handler would open nothing and say nothing.
    if (m_flavour.textEditor.isEmpty() && !FileExists(path)) {
        m_user.message(QStringLiteral("File not found"),
                       QStringLiteral("KZM cannot open %1: the file does not exist.").arg(shown),
                       UserSeam::Icon::Warning);
        return;
    }
    // The handler may answer after the window is gone, at the program's end.
    const auto noProgram = [window = QPointer<MainWindow>(this), shown] {
        if (!window)
            return;
        window->m_user.message(QStringLiteral("Cannot open file"),
                       QStringLiteral("KZM cannot open %1: no program is set up on this computer to open it. "
                                      "Install a text editor, or make one the default for text files.")
                           .arg(shown),
                       UserSeam::Icon::Warning);
    };
    if (m_user.editTextFile(path, m_flavour.textEditor, noProgram))
        return;
    if (m_flavour.textEditor.isEmpty())
        noProgram();
    else
        m_user.message(QStringLiteral("Cannot open file"),
                       QStringLiteral("KZM cannot open %1: %2 could not be started.").arg(shown, m_flavour.textEditor),
                       UserSeam::Icon::Warning);
}

void MainWindow::buildOptionsMenu(QMenu *menu)
{
    using Toggle = MirroredToggles::Toggle;
    struct Pair
    {
        Toggle toggle;
        const char *menuName;
        const char *title;
        const char *itemName;
        const char *on;
        const char *off;
    };
    static const Pair pairs[] = {
        {Toggle::RunBatch, "mnuRunBatch", "&Run Batch", "mnuRunBatchOnLaunch", "&Run Batch File On Launch",
         "&Launch Without Batch File"},
        {Toggle::EditCommand, "mnuEditSetCommands", "&Edit Set Commands On Launch", "mnuEditSetComOnLaunch",
         "&Edit Set Commands On Launch", "&Launch Without Editing"},
        {Toggle::ShowCommand, "mnuCommandLine", "&Command Line", "mnuShowCurrentCommand",
         "&Show Current Command Line", "&Hide Current Command Line"},
        {Toggle::CloseOnLaunch, "mnuCloseLaunch", "C&lose on Launch", "mnuCloseOnLaunch", "&Close on Launch",
         "&Stay Open After Launch"},
    };
    for (const Pair &pair : pairs) {
        QMenu *sub = menu->addMenu(latin(pair.title));
        sub->setObjectName(latin(pair.menuName));
        for (int item = 0; item < 2; ++item) {
            QAction *a = sub->addAction(latin(item == 0 ? pair.on : pair.off));
            a->setObjectName(latin(pair.itemName) + QLatin1Char('_') + QString::number(item));
            a->setCheckable(true);
            const Toggle toggle = pair.toggle;
            connect(a, &QAction::triggered, this, [this, toggle, item] {
                m_toggles.menuItemClicked(toggle, item);
                showMarks(toggle);
            });
            m_toggleItems[int(toggle)][item] = a;
        }
    }
}

void MainWindow::showMarks(MirroredToggles::Toggle toggle)
{
    for (int item = 0; item < 2; ++item)
        if (QAction *a = m_toggleItems[int(toggle)][item])
            a->setChecked(m_toggles.itemChecked(toggle, item));
}

int MainWindow::innerHeightPixels() const
{
    return stretched(0, 0, 0, pixels(m_toggles.outerHeight() - NonClientHeight)).height();
}

QRect MainWindow::stretched(int x, int y, int w, int h) const
{
    // Both edges are stretched, so what lay inside or beside another still does.
    const int left = int(std::lround(x * m_stretchX));
    const int top = int(std::lround(y * m_stretchY));
    return QRect(left, top, int(std::lround((x + w) * m_stretchX)) - left,
                 int(std::lround((y + h) * m_stretchY)) - top);
}

void MainWindow::applyOuterHeight()
{
    if (!m_comLine && innerHeightPixels() > m_tabStrip->height())
        buildCommandLineBox();
    setFixedSize(m_tabStrip->width(), menuBar()->sizeHint().height() + innerHeightPixels());
    // Some styles lay the shown menu bar out taller than it asks for; the
    // inner area keeps its height.
    if (!isVisible())
        return;
    layout()->activate();
    if (const int missing = innerHeightPixels() - centralWidget()->height(); missing != 0)
        setFixedSize(width(), height() + missing);
}

void MainWindow::selectTab(int index)
{
    if (index >= 0 && index < int(TabCount) && !m_tabBuilt[size_t(index)])
        buildTab(index);
    for (int i = 0; i < m_tabFrames.size(); ++i)
        m_tabFrames[i]->setVisible(i == index);
    if (m_tabStrip->currentIndex() != index)
        m_tabStrip->setCurrentIndex(index);
}

void MainWindow::setCommandLine(const QString &text)
{
    m_comLineText = text;
    if (m_comLine)
        m_comLine->setPlainText(text);
}

QString MainWindow::commandLine() const
{
    return m_comLineText;
}

void MainWindow::enableBotEditors()
{
    m_botEditorsEnabled = true;
    for (QWidget *button : m_botEditors)
        button->setEnabled(true);
    for (const char *name : {"mnuGotoTeams", "mnuGotoBots", "mnuGotoBotFactory", "mnuGotoSpawnSpecific"})
        named<QAction>(name)->setEnabled(true);
}

void MainWindow::setMapTitles(const QString &first, const QString &second)
{
    setTitleCaptions(m_lblMapNames, m_lblMapNames2, first, second,
                     QStringLiteral("Name of the map in the map drop down box."));
}

void MainWindow::setCtfMarkerVisible(bool visible)
{
    m_lblCTF->setVisible(visible);
}

void MainWindow::setRoutes(const QString &caption, const QColor &colour)
{
    m_lblRoutes->setText(caption);
    setReadableColour(m_lblRoutes, QPalette::WindowText, QPalette::Window, colour);
}

void MainWindow::setRoutesToolTip(const QString &text)
{
    m_lblRoutes->setToolTip(text);
}

QAction *MainWindow::savedEntry(int index)
{
    while (m_savedEntries.size() <= index)
        m_savedEntries.append(nullptr);
    if (QAction *existing = m_savedEntries[index])
        return existing;

    auto *entry = new QAction(m_savesMenu);
    entry->setObjectName(QStringLiteral("mnuSaved_") + QString::number(index));
    entry->setVisible(false);
    connect(entry, &QAction::triggered, this, [this, index] { emit savedSetChosen(index); });
    // Entries stay in index order: before the first entry of a higher index.
    QAction *before = nullptr;
    for (int i = index + 1; i < m_savedEntries.size() && !before; ++i)
        before = m_savedEntries[i];
    m_savesMenu->insertAction(before, entry);
    m_savedEntries[index] = entry;
    return entry;
}

void MainWindow::loadSaves(const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        QAction *entry = savedEntry(i);
        entry->setText(names[i]);
        entry->setVisible(true);
        m_savedSeparator->setVisible(true);
    }
}

void MainWindow::unloadSaves(const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        if (i == 0) {
            QAction *templ = savedEntry(0);
            templ->setText(QString());
            templ->setVisible(false);
        } else if (i < m_savedEntries.size() && m_savedEntries[i]) {
            delete m_savedEntries[i];
            m_savedEntries[i] = nullptr;
        }
        m_savedSeparator->setVisible(false);
    }
}

QString MainWindow::savedEntryCaption(int index) const
{
    if (index < 0 || index >= m_savedEntries.size() || !m_savedEntries[index])
        return QString();
    return m_savedEntries[index]->text();
}

void MainWindow::showAbout()
{
    AboutDialog about(m_user, this);
    about.exec();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_numericTargets.contains(watched)) {
        // Only keys that type a character are filtered; Delete types none
        // even where the system reports it as the character 127.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Delete)
            for (QChar c : key->text())
                if (!NumericKeyFilter(c))
                    return true; // dropped: the key is not typed
    } else if (event->type() == QEvent::FocusOut && watched == control(FieldId::cmbBotSkill)) {
        emit botSkillFocusLost();
    } else if (event->type() == QEvent::MouseMove && watched == m_lblRoutes) {
        emit routesHovered();
    } else if (event->type() == QEvent::MouseButtonRelease &&
               (watched == m_lblMapNames || watched == m_lblMapNames2)) {
        emit mapNamesClicked();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    // The menu bar knows its height once shown; the inner area keeps its size.
    applyOuterHeight();
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

} // namespace kzm

#include "MainWindow.moc"
