/*
 * Builds the launcher's main window from tables of placements and keeps it at a fixed size.
 * Construction measures the tables of every tab to settle one common stretch, makes the controls
 * outside the tabs and the first page, and then the menus; selectTab() makes the other pages when
 * they are first chosen. Page buttons and many menu items pass requests on as signals, while game
 * files and the About box are opened here. MirroredToggles supplies the option menus' marks and
 * the window's height, and the command line box is made once that height has room for it.
 */
#include "app/ui/MainWindow.h"

#include "app/ui/AboutDialog.h"
#include "app/ui/AdvancedPage.h"
#include "app/ui/Artwork.h"
#include "app/ui/BotsTeamsPage.h"
#include "app/ui/DMFlagsPage.h"
#include "app/ui/GeneralPage.h"
#include "app/ui/OptionsPage.h"
#include "launch/LaunchSettings.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "platform/ui/EditableList.h"
#include "platform/ui/EditorText.h"
#include "platform/ui/ReadableColours.h"
#include "profile/GameLocation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace kzm {
namespace {

using Kind = Placement::Kind;

// The tab frames lie over the tab strip's page area, right of this left
// column (LaunchPage::Area).
const Placement kOutside[] = {
    // Left column and bottom row.
    {Kind::Button, "cmdLaunch", nullptr, "LAUNCH!", 6, 30, 74, 116},
    {Kind::Group, "fraGame", nullptr, "Game", 6, 150, 74, 66},
    {Kind::Field, "optDM", "fraGame", nullptr, 8, 18, 60, 19},
    {Kind::Field, "optCTF", "fraGame", nullptr, 8, 40, 60, 19},
    {Kind::Field, "chkAddBatch", nullptr, nullptr, 6, 273, 88, 19},
    {Kind::Field, "chkClose", nullptr, nullptr, 98, 273, 120, 19},
    {Kind::Field, "chkShowCom", nullptr, nullptr, 222, 273, 156, 19},
};

// Each name here must be one that kOutside builds, since setUpPlacements() looks it up among the
// placed controls and asserts that it is there.
const ToolTip kOutsideTips[] = {
    {"cmdLaunch", "Launch Quake II"},
    {"optDM", "DeathMatch"},
    {"optCTF", "Capture The Flag"},
    {"chkAddBatch",
     "Loads in the 3dfx settings from your kzm3dfx batch file when you launch. To edit the settings "
     "goto Edit in the menu."},
    {"chkClose", "Closes down KZM when you click on the launch button."},
    {"chkShowCom", "Shows the current command line below."},
};

// Kept out of the tips table because the command line box has no placement row and is made later,
// by buildCommandLineBox().
const char kComLineTip[] = "Look under the Advanced tab to edit the command line.";

// The position in this list is the tab's index, which makePage() casts to Tab and m_pages is
// indexed by. Reordering the captions without the enum would put pages under the wrong tabs; the
// assertion in buildEveryTab() checks the count, not the order.
const char *const kTabs[] = {"General", "Bots/Teams", "DM Flags", "Options", "Advanced"};

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

QString placementCaption(const Placement &p)
{
    // Field rows carry a null caption, which becomes an empty string here.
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
    // Editable lists are measured made as the window makes them, with the
    // stand-in, which spares the completer setEditable would build.
    StyleMeasures(QWidget *parent, QCompleter &standIn)
        : m_combo(parent), m_editableCombo(parent), m_edit(parent), m_check(parent), m_option(parent),
          m_button(parent), m_label(parent), m_group(parent)
    {
        makeEditable(&m_editableCombo, standIn);
        // Measured as the style will draw them: some styles set fonts and
        // margins when they polish a control.
        for (QWidget *w : std::initializer_list<QWidget *>{&m_combo, &m_editableCombo, &m_edit, &m_check,
                                                           &m_option, &m_button, &m_label, &m_group}) {
            // These are children of the window's central area, so hiding them explicitly keeps
            // them from appearing along with it. They are destroyed with this object, when the
            // measuring block in buildControls() ends.
            w->hide();
            w->ensurePolished();
        }
    }

    // Takes in what one placement needs; firstChildY is where the first
    // control inside a frame starts (-1: none).
    void demand(const Placement &p, int firstChildY)
    {
        // A size that is zero or negative in one direction asks for nothing in that direction; an
        // empty QSize counts as -1 by -1. Otherwise the largest ratio wins for the whole window: a
        // control 60 wide in the table that needs 75 raises m_x to 1.25, and a later one asking
        // for 1.1 leaves it there.
        const QSize need = needed(p);
        if (need.width() > 0)
            m_x = std::max(m_x, double(need.width()) / p.w);
        if (need.height() > 0)
            m_y = std::max(m_y, double(need.height()) / p.h);
        if (p.kind == Placement::Kind::Group && firstChildY > 0) {
            // The controls inside start below the frame's title.
            QStyleOptionGroupBox option;
            option.initFrom(&m_group);
            option.text = shownCaption(placementCaption(p));
            option.rect = QRect(0, 0, p.w, p.h);
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            // The style is asked where it would draw the title of a frame of the table's size.
            // With a title 24 pixels tall from the top edge and the first control at 18, the ratio
            // is 24 / 18, about 1.33, which moves that control down to 24. The 1 is added because
            // QRect's bottom() is the last row inside the rectangle.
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
        // Of the room the style answers with, just the top is used, so the rectangle needs to be
        // large enough for the bar but not the strip's real size.
        option.rect = QRect(0, 0, bar.width(), 10 * bar.height());
        const QRect room = strip->style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, strip);
        // With the frames starting at 28 in the table, a bar 35 tall at the very top asks for 35 /
        // 28, a stretch of 1.25.
        m_y = std::max(m_y, double(room.top() + bar.height()) / framesTop);
        // The strip's own size for its whole bar, frame and margins included.
        const bool scrolls = strip->usesScrollButtons();
        // While scroll buttons are allowed, the size hint may be smaller than the whole bar,
        // because the rest could be scrolled to. They are switched off for the measurement and
        // then put back as they were.
        strip->setUsesScrollButtons(false);
        m_x = std::max(m_x, double(strip->sizeHint().width()) / width);
        strip->setUsesScrollButtons(scrolls);
    }
    double x() const { return m_x; }
    double y() const { return m_y; }

private:
    // Gives the pixels a placement needs at the style's font, with 0 or an empty size where it
    // makes no demand. A group asks for width alone, as demand() works out the height of its title
    // separately.
    QSize needed(const Placement &p)
    {
        const QString caption = shownCaption(placementCaption(p));
        const QFontMetrics fm = m_label.fontMetrics();
        switch (p.kind) {
        case Placement::Kind::Group:
            if (caption.isEmpty())
                return {};
            {
                // Two letters' room beside the title; a bitmap font's average width is no measure.
                const QFontMetrics title = m_group.fontMetrics();
                return {title.horizontalAdvance(caption) + 2 * title.horizontalAdvance(QLatin1Char('x')), 0};
            }
        case Placement::Kind::Label:
            if (caption.trimmed().isEmpty())
                return {};
            if (p.h > 20) {
                // The height is taken at the table's own width. The stretch is never below 1, so
                // the label can only get wider than this and the height found stays enough. The
                // limit of 20 is the one buildPlacements() wraps by.
                m_label.setWordWrap(true);
                m_label.setText(caption);
                return {0, m_label.heightForWidth(p.w)};
            }
            return {fm.horizontalAdvance(caption), fm.height()};
        case Placement::Kind::Button: {
            m_button.setText(placementCaption(p));
            QStyleOptionButton option;
            option.initFrom(&m_button);
            const QStyle *style = m_button.style();
            // The width is the caption's own plus the style's margin and a frame on both sides. Of
            // the style's size hint only the height is used.
            const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, &option, &m_button) +
                                2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &m_button);
            const QFontMetrics shown = m_button.fontMetrics();
            return {shown.horizontalAdvance(caption) + margins, m_button.minimumSizeHint().height()};
        }
        case Placement::Kind::Plain:
        case Placement::Kind::Image:
            return {};
        case Placement::Kind::Field:
            break;
        }
        const FieldDef *def = nullptr;
        for (const FieldDef &f : launchFields())
            if (qstrcmp(f.name, p.name) == 0)
                def = &f;
        if (!def)
            return {}; // a placement naming no field makes nothing
        // Lists and text boxes ask for height only and keep the table's width, as their contents
        // can scroll. Check boxes and option buttons must show their whole label, which comes from
        // the field table and not from the placement. Choice leaves the switch and is measured as
        // an option button below it.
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
    // Both factors start at 1 and are only ever raised, so the table's lengths are a minimum and
    // the window never shrinks below them.
    double m_x = 1;
    double m_y = 1;
};

} // namespace

const PageLayout &MainWindow::layoutOf(Tab tab)
{
    // Static, because a reference to it is returned. It names neither buddies nor view places, so
    // those spans are empty.
    static const PageLayout outside{kOutside, kOutsideTips};
    switch (tab) {
    case Tab::General:
        return GeneralPage::layout();
    case Tab::BotsTeams:
        return BotsTeamsPage::layout();
    case Tab::DMFlags:
        return DMFlagsPage::layout();
    case Tab::Options:
        return OptionsPage::layout();
    case Tab::Advanced:
        return AdvancedPage::layout();
    case Tab::Outside:
        break;
    }
    return outside;
}

MainWindow::MainWindow(LaunchSettings &settings, LaunchViewState &view, GameLocation &location,
                       UserSeam &user, const PlatformFlavour &flavour, QWidget *parent)
    : QMainWindow(parent), m_settings(settings), m_view(view), m_location(location), m_user(user),
      m_flavour(flavour), m_toggles(settings), m_fields(settings)
{
    setObjectName(QStringLiteral("frmKZM"));
    setWindowTitle(QStringLiteral("Tarvex Bot Launcher"));
    setWindowIcon(programIcon());
    // A fixed border with a minimise box and no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The order counts from here on. buildControls() settles m_stretch and makes the tab strip and
    // the outside controls, which buildTab() and orderFocus() use. The menus must exist before
    // showMarks() has actions to tick and before applyOuterHeight() adds the menu bar's height.
    buildControls();
    connect(&m_view, &LaunchViewState::itemChanged, this, &MainWindow::applyViewItem);
    setUpOutside();
    // The strip made its first tab current while the tabs were being added, before currentChanged
    // was connected, so no signal builds this page.
    buildTab(0);
    buildMenus();

    for (MirroredToggles::Toggle t : MirroredToggles::all())
        showMarks(t);
    connect(&m_toggles, &MirroredToggles::marksChanged, this, &MainWindow::showMarks);
    connect(&m_toggles, &MirroredToggles::outerHeightChanged, this, &MainWindow::applyOuterHeight);
    // The window is not visible yet, so this sets the size from the menu bar's size hint alone;
    // showEvent() calls it again to correct that.
    applyOuterHeight();
    selectTab(0);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmKZMClient"));
    QFont small = central->font();
    // Set before any child is made, so that the controls inherit this font and StyleMeasures
    // measures with it.
    small.setPointSizeF(8.25);
    central->setFont(small);
    setCentralWidget(central);

    m_tabStrip = new QTabWidget(central);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip"));
    // The strip's own pages stay empty. The real ones are children of the central widget, laid
    // over the strip and shown or hidden by selectTab().
    for (const char *tab : kTabs)
        m_tabStrip->addTab(new QWidget, latin(tab));
    {
        // The window's lengths are the table's where the style fits every
        // control in them, and as much larger as the style asks for otherwise.
        // Every tab is measured, built or not, so building one moves nothing.
        StyleMeasures measures(central, m_fields.standInCompleter());
        for (Tab tab :
             {Tab::Outside, Tab::General, Tab::BotsTeams, Tab::DMFlags, Tab::Options, Tab::Advanced}) {
            const std::span<const Placement> placements = layoutOf(tab).placements;
            for (const Placement &p : placements) {
                // Finds the topmost control directly inside this placement: for fraGame, with
                // children at 18 and 40, it is 18. It stays -1 where no row names the placement as
                // its parent.
                int firstChildY = -1;
                for (const Placement &c : placements)
                    if (c.parent && qstrcmp(c.parent, p.name) == 0 && (firstChildY < 0 || c.y < firstChildY))
                        firstChildY = c.y;
                measures.demand(p, firstChildY);
            }
        }
        // The bar's size hint is read next, and some styles change fonts and margins when they
        // polish.
        m_tabStrip->ensurePolished();
        measures.demandTabBar(m_tabStrip, pixels(InnerWidth), LaunchPage::Area.y());
        // Must be settled before any control is placed. Pages built later are handed this same
        // stretch, so they line up with what is already on the screen.
        m_stretch = {measures.x(), measures.y()};
    }
    m_tabStrip->setGeometry(stretched(0, 0, pixels(InnerWidth), pixels(InnerHeight)));
    connect(m_tabStrip, &QTabWidget::currentChanged, this, &MainWindow::selectTab);

    // The window opens on the first tab; the others are built when first
    // chosen, which spares the start most of the window's controls.
    m_placed.reserve(qsizetype(std::size(kOutside)));
    // The central widget is the root at the table's origin, so rows without a parent hold places
    // in the whole inner area. Children made later lie above earlier ones, which is what lets
    // these controls show over the strip; making the strip after them would cover them.
    buildPlacements(kOutside, central, QPoint(), m_stretch, m_fields, m_placed);
}

void MainWindow::buildCommandLineBox()
{
    m_comLine = newEditingBox(centralWidget());
    m_comLine->setObjectName(QStringLiteral("txtComLine"));
    m_comLine->setToolTip(QString::fromUtf8(kComLineTip));
    m_comLine->setReadOnly(true);
    m_comLine->setAccessibleName(QStringLiteral("Command line"));
    m_comLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Starts where the strip's area ends, so the box is hidden or revealed by the window's height
    // as well as by its own visibility.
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
    // The text may have been set before the box existed; setCommandLine() keeps it in
    // m_comLineText for this moment.
    m_comLine->setPlainText(m_comLineText);
    // Changes of the item before now found no box to act on, so its present state is read here.
    // The explicit call is also needed because a child added to a window already shown stays
    // hidden until told otherwise.
    m_comLine->setVisible(m_view.isOn(LaunchViewState::Item::ComLine));
    orderFocus();
}

void MainWindow::setUpOutside()
{
    // These controls belong to no LaunchPage, whose constructor does this for the tabs, so they
    // get their bindings and tips here. They must already be in m_placed.
    setUpPlacements(layoutOf(Tab::Outside), m_placed, m_fields);
    connect(qobject_cast<QPushButton *>(m_placed.value("cmdLaunch")), &QPushButton::clicked, this,
            &MainWindow::launchRequested);
}

// The page becomes a child of the central widget, which owns it. Its signals are connected
// straight to the window's own signals, so the owner can connect once to the window whether or not
// the page has been built. General and Bots/Teams are also kept by type, because other methods
// here call them.
LaunchPage *MainWindow::makePage(int tab)
{
    QWidget *central = centralWidget();
    switch (Tab(tab)) {
    case Tab::General: {
        m_general = new GeneralPage(m_fields, m_view, m_stretch, central);
        connect(m_general, &GeneralPage::addRemoveMapsRequested, this, &MainWindow::addRemoveMapsRequested);
        connect(m_general, &GeneralPage::mapsListRequested, this, &MainWindow::mapsListRequested);
        connect(m_general, &GeneralPage::mapNamesClicked, this, &MainWindow::mapNamesClicked);
        connect(m_general, &GeneralPage::routesHovered, this, &MainWindow::routesHovered);
        return m_general;
    }
    case Tab::BotsTeams: {
        // The editors may have been enabled before this tab was first chosen, so the page is told
        // the present state as it is made.
        m_botsTeams = new BotsTeamsPage(m_fields, m_view, m_stretch, m_botEditorsEnabled, central);
        connect(m_botsTeams, &BotsTeamsPage::teamsRequested, this, &MainWindow::teamsRequested);
        connect(m_botsTeams, &BotsTeamsPage::botsRequested, this, &MainWindow::botsRequested);
        connect(m_botsTeams, &BotsTeamsPage::factoryRequested, this, &MainWindow::factoryRequested);
        connect(m_botsTeams, &BotsTeamsPage::spawnRequested, this, &MainWindow::spawnRequested);
        connect(m_botsTeams, &BotsTeamsPage::botSkillFocusLost, this, &MainWindow::botSkillFocusLost);
        return m_botsTeams;
    }
    case Tab::DMFlags:
        return new DMFlagsPage(m_fields, m_view, m_stretch, central);
    case Tab::Options: {
        auto *page = new OptionsPage(m_fields, m_view, m_stretch, central);
        connect(page, &OptionsPage::vwepRequested, this, &MainWindow::vwepRequested);
        return page;
    }
    // Advanced leaves the switch and is made below. Outside shares the case to complete the
    // switch, but it is no tab and is not passed here.
    case Tab::Advanced:
    case Tab::Outside:
        break;
    }
    auto *page = new AdvancedPage(m_fields, m_view, m_stretch, central);
    connect(page, &AdvancedPage::addGameDirRequested, this, &MainWindow::addGameDirRequested);
    return page;
}

// Must be called just once for a tab, as a second call would replace the pointer and leave the
// first page on the window; the callers after construction test for an empty slot. The slot is
// filled before orderFocus(), which reads the pages from m_pages.
void MainWindow::buildTab(int tab)
{
    LaunchPage *page = makePage(tab);
    m_pages[size_t(tab)] = page;
    // Hidden until its tab is chosen, like every page but the shown one.
    page->setVisible(tab == m_tabStrip->currentIndex());
    orderFocus();
}

// Run again in full whenever a page or the command line box is added, because Qt puts a new widget
// at the end of the focus chain, after controls it should come before.
void MainWindow::orderFocus()
{
    // As the window reads: the tab strip, the left column, the controls of
    // the tab shown (only those of the shown tab can take the focus), the
    // bottom row, then the command line below. Each control taking the focus
    // moves with whatever belongs to it (a list's line edit).
    QList<QWidget *> order{m_tabStrip};
    for (const char *name : {"cmdLaunch", "optDM", "optCTF"})
        order << m_placed.value(QByteArrayView(name));
    for (const LaunchPage *page : m_pages)
        if (page)
            order << page->focusable();
    for (const char *name : {"chkAddBatch", "chkClose", "chkShowCom"})
        order << m_placed.value(QByteArrayView(name));
    if (m_comLine)
        order << m_comLine;
    // Each call moves the second widget to just behind the first, so the pairs have to be linked
    // from front to back: first A with B, then B with C, to get A, B, C.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void MainWindow::buildEveryTab()
{
    // The loop indexes m_pages by tab, so captions and pages must be equal in number. Pages
    // already built are kept, which makes repeated calls harmless.
    static_assert(std::size(kTabs) == TabCount);
    for (int tab = 0; tab < int(TabCount); ++tab)
        if (!m_pages[size_t(tab)])
            buildTab(tab);
}

// Nothing needs remembering while the box does not exist, since buildCommandLineBox() reads the
// item's state itself.
void MainWindow::applyViewItem(LaunchViewState::Item item, bool on)
{
    // The pages show and hide their own parts.
    if (item == LaunchViewState::Item::ComLine && m_comLine)
        m_comLine->setVisible(on);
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
    // The first shortcut in the list is the primary one, which the menu shows, so Ctrl+Q goes to
    // the front. The test keeps it from being listed twice, as that would make the key ambiguous
    // or redundant on platforms that already bind it.
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(quitKeys);
    // Quitting goes through close(), so it takes the same path as the window's close button.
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
        // Stays disabled until enableBotEditors() goes through m_botEditorItems.
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, signal);
        m_botEditorItems << a;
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
    // Passed on before the menu opens, which gives the owner the chance to bring the entries up to
    // date in time.
    connect(m_savesMenu, &QMenu::aboutToShow, this, &MainWindow::savesMenuAboutToShow);
    connect(action(m_savesMenu, "mnuSaveAs", QStringLiteral("&Add / Remove Saves...")), &QAction::triggered,
            this, &MainWindow::savesDialogRequested);
    m_savedSeparator = m_savesMenu->addSeparator();
    m_savedSeparator->setObjectName(QStringLiteral("mnuSGSeperator"));
    m_savedSeparator->setVisible(false);
    // Entry 0 is made at once and lives as long as the menu: unloadSaves() blanks it where it
    // deletes the others. It must follow the separator, because savedEntry() appends to the end of
    // the menu when there is no higher entry. It is made hidden, so this placeholder text is not
    // seen.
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
        // The file's directory is not settled here. openGameFile() reads the mod directory from
        // the settings at each click, so a menu built once follows later changes of that setting.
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
    // Native separators are for the messages alone; the calls that test and open the file use
    // path.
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
    // True ends the matter here, though noProgram may still be called later. After false, the
    // message depends on whether the platform names an editor: with none, the advice to install
    // one is shown; with one, the message names the program that did not start.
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
        // Item 0 is the "on" text and item 1 the "off" text. The same number goes into the object
        // name, as in mnuRunBatchOnLaunch_0, and to MirroredToggles, so the order of the two must
        // not change.
        for (int item = 0; item < 2; ++item) {
            QAction *a = sub->addAction(latin(item == 0 ? pair.on : pair.off));
            a->setObjectName(latin(pair.itemName) + QLatin1Char('_') + QString::number(item));
            a->setCheckable(true);
            const Toggle toggle = pair.toggle;
            connect(a, &QAction::triggered, this, [this, toggle, item] {
                m_toggles.menuItemClicked(toggle, item);
                // Qt flips a checkable action's mark itself on a click, so choosing the item
                // already ticked would clear it. Reading the marks back from m_toggles restores
                // one that agrees with the setting, even if the click changed nothing and no
                // signal came.
                showMarks(toggle);
            });
            m_toggleItems[int(toggle)][item] = a;
        }
    }
}

void MainWindow::showMarks(MirroredToggles::Toggle toggle)
{
    // An action not made yet is skipped. setChecked() does not emit triggered, so setting the
    // marks does not come back as another click.
    for (int item = 0; item < 2; ++item)
        if (QAction *a = m_toggleItems[int(toggle)][item])
            a->setChecked(m_toggles.itemChecked(toggle, item));
}

int MainWindow::innerHeightPixels() const
{
    // The toggles give the outer height of the window. The part outside the inner area comes off
    // before the conversion to pixels, and the stretch is applied last, so the result compares
    // directly with the strip's stretched height.
    return stretched(0, 0, 0, pixels(m_toggles.outerHeight() - NonClientHeight)).height();
}

void MainWindow::applyOuterHeight()
{
    // While the inner area is no taller than the strip there is nowhere for the box to show, so it
    // is not made. Once made it is kept, and a smaller height merely cuts it off.
    if (!m_comLine && innerHeightPixels() > m_tabStrip->height())
        buildCommandLineBox();
    setFixedSize(m_tabStrip->width(), menuBar()->sizeHint().height() + innerHeightPixels());
    // Some styles lay the shown menu bar out taller than it asks for; the
    // inner area keeps its height.
    if (!isVisible())
        return;
    // The new size has to be laid out now, or the central widget would still report its old height
    // below.
    layout()->activate();
    // If the inner area should be 320 and the bar asked for 21, the window was set to 341. A bar
    // laid out 24 tall leaves 317, so 3 are missing and the window grows to 344. A negative
    // difference shrinks it in the same way.
    if (const int missing = innerHeightPixels() - centralWidget()->height(); missing != 0)
        setFixedSize(width(), height() + missing);
}

// Reached both from the strip's signal and from direct calls. A page is built on its first choice,
// then exactly the page at index is left visible; an index outside the range builds nothing and
// hides them all.
void MainWindow::selectTab(int index)
{
    if (index >= 0 && index < int(TabCount) && !m_pages[size_t(index)])
        buildTab(index);
    for (size_t i = 0; i < TabCount; ++i)
        if (m_pages[i])
            m_pages[i]->setVisible(int(i) == index);
    // For a direct call the strip still has to follow. Changing its index emits currentChanged and
    // enters this method again, where the two indexes agree and the recursion ends.
    if (m_tabStrip->currentIndex() != index)
        m_tabStrip->setCurrentIndex(index);
}

void MainWindow::setCommandLine(const QString &text)
{
    // Kept apart from the box, which may not exist yet. commandLine() answers from this copy too,
    // so it is right in either case.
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
    // Remembered for makePage(), in case the Bots/Teams page is built after this call; a page that
    // already exists is told directly.
    m_botEditorsEnabled = true;
    if (m_botsTeams)
        m_botsTeams->enableBotEditors();
    for (QAction *item : m_botEditorItems)
        item->setEnabled(true);
}

// This and the other calls passed on to the General page use m_general without a test. They rely
// on the constructor having built that tab, so it cannot be left to be built on first choice like
// the rest.
QLabel *MainWindow::mapNamesLabel() const
{
    return m_general->mapNamesLabel();
}

QLabel *MainWindow::mapNames2Label() const
{
    return m_general->mapNames2Label();
}

QLabel *MainWindow::ctfLabel() const
{
    return m_general->ctfLabel();
}

QLabel *MainWindow::routesLabel() const
{
    return m_general->routesLabel();
}

void MainWindow::setMapTitles(const QString &first, const QString &second)
{
    m_general->setMapTitles(first, second);
}

void MainWindow::setCtfMarkerVisible(bool visible)
{
    m_general->setCtfMarkerVisible(visible);
}

void MainWindow::setRoutes(const QString &caption, const QColor &colour)
{
    m_general->setRoutes(caption, colour);
}

void MainWindow::setRoutesToolTip(const QString &text)
{
    m_general->setRoutesToolTip(text);
}

QAction *MainWindow::savedEntry(int index)
{
    // The list may have gaps. Asking for index 3 when only entry 0 exists grows it to four places,
    // of which 1 and 2 stay null.
    while (m_savedEntries.size() <= index)
        m_savedEntries.append(nullptr);
    if (QAction *existing = m_savedEntries[index])
        return existing;

    auto *entry = new QAction(m_savesMenu);
    entry->setObjectName(QStringLiteral("mnuSaved_") + QString::number(index));
    entry->setVisible(false);
    // The index caught here stays right for the entry's whole life, because removing entries
    // leaves empty places and shifts nothing.
    connect(entry, &QAction::triggered, this, [this, index] { emit savedSetChosen(index); });
    // Entries stay in index order: before the first entry of a higher index.
    QAction *before = nullptr;
    // With entries 0 and 3 present, a new entry 1 goes in before 3. When no higher entry exists,
    // before stays null and insertAction() appends at the end.
    for (int i = index + 1; i < m_savedEntries.size() && !before; ++i)
        before = m_savedEntries[i];
    m_savesMenu->insertAction(before, entry);
    m_savedEntries[index] = entry;
    return entry;
}

void MainWindow::loadSaves(const QStringList &names)
{
    // The position in names is the entry's index, and empty names keep their place: "a", "", "b"
    // fills entries 0 and 2, and choosing "b" emits 2. Entries from an earlier, longer list are
    // not removed here, so unloadSaves() has to be called with that list first.
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        QAction *entry = savedEntry(i);
        entry->setText(names[i]);
        entry->setVisible(true);
        m_savedSeparator->setVisible(true);
    }
}

// Takes the names that were last loaded, not the new ones, as they tell which entries to remove.
// An empty name had no entry made for it and is skipped.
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
            // Deleting the action also takes it out of the menu. Its place is set to null and
            // kept, so the indexes of the others hold and savedEntry() can fill it again.
            delete m_savedEntries[i];
            m_savedEntries[i] = nullptr;
        }
        m_savedSeparator->setVisible(false);
    }
}

QString MainWindow::savedEntryCaption(int index) const
{
    // A place out of range or without an entry gives an empty caption. A hidden entry still
    // answers with its text, so index 0 gives the placeholder until names are loaded.
    if (index < 0 || index >= m_savedEntries.size() || !m_savedEntries[index])
        return QString();
    return m_savedEntries[index]->text();
}

void MainWindow::showAbout()
{
    AboutDialog about(m_user, this);
    about.exec();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Sizing and centring happen on the first show alone, so a window hidden and shown again stays
    // where the user put it.
    if (m_centred)
        return;
    m_centred = true;
    // The menu bar knows its height once shown; the inner area keeps its size.
    applyOuterHeight();
    // Moves the frame by the distance between the two centres. With the screen's free area centred
    // at 960 across and a frame at 100 whose centre is at 300, the new left edge is 960 - 300 +
    // 100 = 760. Using frameGeometry() counts the title bar and borders in.
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

} // namespace kzm
