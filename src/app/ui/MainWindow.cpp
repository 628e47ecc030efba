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
#include "platform/ui/WholeCaption.h"
#include "profile/GameLocation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>
#include <tuple>

namespace kzm {
namespace {

using Kind = Placement::Kind;

// Outside the tabs: the left column and the bottom row. Each page lists its own.
const Placement kOutside[] = {
    {Kind::Button, "cmdLaunch", nullptr, "LAUNCH!", 6, 30, 74, 116, "Launch Quake II"},
    {Kind::Group, "fraGame", nullptr, "Game", 6, 150, 74, 66},
    {Kind::Field, "optDM", "fraGame", nullptr, 8, 18, 60, 19, "DeathMatch"},
    {Kind::Field, "optCTF", "fraGame", nullptr, 8, 40, 60, 19, "Capture The Flag"},
    {Kind::Field, "chkAddBatch", nullptr, nullptr, 6, 273, 88, 19,
     "Loads in the 3dfx settings from your kzm3dfx batch file when you launch. To edit the settings "
     "goto Edit in the menu."},
    {Kind::Field, "chkClose", nullptr, nullptr, 98, 273, 120, 19,
     "Closes down KZM when you click on the launch button."},
    {Kind::Field, "chkShowCom", nullptr, nullptr, 222, 273, 156, 19, "Shows the current command line below."},
};

const char *const kTabs[] = {"General", "Bots/Teams", "DM Flags", "Options", "Advanced"};
const char *const kTabFrames[] = {"fraGeneralTab", "fraBotsTeamsTab", "fraDMFlagsTab", "fraOptionsTab",
                                  "fraAdvancedTab"};

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

} // namespace

std::span<const Placement> placementsOf(Tab tab)
{
    switch (tab) {
    case Tab::General:
        return GeneralPage::placements();
    case Tab::BotsTeams:
        return BotsTeamsPage::placements();
    case Tab::DMFlags:
        return DMFlagsPage::placements();
    case Tab::Options:
        return OptionsPage::placements();
    case Tab::Advanced:
        return AdvancedPage::placements();
    case Tab::Outside:
        break;
    }
    return kOutside;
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

    buildControls();
    connect(&m_view, &LaunchViewState::itemChanged, this, &MainWindow::applyViewItem);
    setUpOutside();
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
    for (int tab = 0; tab < int(TabCount); ++tab) {
        const auto &placements = placementsOf(Tab(tab));
        if (std::none_of(placements.begin(), placements.end(),
                         [name](const Placement &p) { return qstrcmp(p.name, name) == 0; }) &&
            qstrcmp(kTabFrames[tab], name) != 0)
            continue;
        return m_pages[size_t(tab)] ? m_pages[size_t(tab)]->template placed<T>(name) : nullptr;
    }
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
    m_tabStrip->setGeometry(0, 0, pixels(InnerWidth), pixels(InnerHeight));
    for (const char *tab : kTabs)
        m_tabStrip->addTab(new QWidget, latin(tab));
    connect(m_tabStrip, &QTabWidget::currentChanged, this, &MainWindow::selectTab);

    // The window opens on the first tab; the others are built when first
    // chosen, which spares the start most of the window's controls.
    buildPlacements(kOutside, central, m_fields, m_placed);
}

void MainWindow::buildCommandLineBox()
{
    m_comLine = new QPlainTextEdit(centralWidget());
    m_comLine->setObjectName(QStringLiteral("txtComLine"));
    m_comLine->setToolTip(QStringLiteral("Look under the Advanced tab to edit the command line."));
    m_comLine->setReadOnly(true);
    m_comLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_comLine->setGeometry(0, pixels(InnerHeight), pixels(InnerWidth), pixels(1095));
    QPalette pal = m_comLine->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    m_comLine->setPalette(pal);
    QFont bold = centralWidget()->font();
    bold.setBold(true);
    m_comLine->setFont(bold);
    m_comLine->setPlainText(m_comLineText);
    m_comLine->setVisible(m_view.isOn(LaunchViewState::Item::ComLine));
    // Last in the keyboard order, after the controls of every tab built.
    for (int tab = int(TabCount) - 1; tab >= 0; --tab) {
        if (m_pages[size_t(tab)] && m_lastFocusOfTab[size_t(tab)]) {
            QWidget::setTabOrder(m_lastFocusOfTab[size_t(tab)], m_comLine);
            break;
        }
    }
}

void MainWindow::setUpOutside()
{
    connect(named<QPushButton>("cmdLaunch"), &QPushButton::clicked, this, &MainWindow::launchRequested);
    applyEveryViewItem();
}

void MainWindow::applyEveryViewItem()
{
    using Item = LaunchViewState::Item;
    for (int i = 0; i < int(Item::Count); ++i)
        applyViewItem(Item(i), m_view.isOn(Item(i)));
}

LaunchPage *MainWindow::makePage(Tab tab)
{
    QWidget *area = centralWidget();
    switch (tab) {
    case Tab::General: {
        auto *page = new GeneralPage(m_fields, area);
        connect(page, &GeneralPage::addRemoveMapsRequested, this, &MainWindow::addRemoveMapsRequested);
        connect(page, &GeneralPage::mapsListRequested, this, &MainWindow::mapsListRequested);
        connect(page, &GeneralPage::mapNamesClicked, this, &MainWindow::mapNamesClicked);
        connect(page, &GeneralPage::routesHovered, this, &MainWindow::routesHovered);
        m_general = page;
        return page;
    }
    case Tab::BotsTeams: {
        auto *page = new BotsTeamsPage(m_fields, m_view, area);
        page->setBotEditorsEnabled(m_botEditorsEnabled);
        connect(page, &BotsTeamsPage::teamsRequested, this, &MainWindow::teamsRequested);
        connect(page, &BotsTeamsPage::botsRequested, this, &MainWindow::botsRequested);
        connect(page, &BotsTeamsPage::factoryRequested, this, &MainWindow::factoryRequested);
        connect(page, &BotsTeamsPage::spawnRequested, this, &MainWindow::spawnRequested);
        connect(page, &BotsTeamsPage::botSkillFocusLost, this, &MainWindow::botSkillFocusLost);
        m_botsTeams = page;
        return page;
    }
    case Tab::DMFlags:
        return new DMFlagsPage(m_fields, area);
    case Tab::Options: {
        auto *page = new OptionsPage(m_fields, area);
        connect(page, &OptionsPage::vwepRequested, this, &MainWindow::vwepRequested);
        return page;
    }
    case Tab::Advanced: {
        auto *page = new AdvancedPage(m_fields, area);
        connect(page, &AdvancedPage::addGameDirRequested, this, &MainWindow::addGameDirRequested);
        return page;
    }
    case Tab::Outside:
        break;
    }
    return nullptr;
}

void MainWindow::buildTab(int tab)
{
    LaunchPage *page = makePage(Tab(tab));
    m_pages[size_t(tab)] = page;
    page->setVisible(m_tabStrip->currentIndex() == tab);
    applyEveryViewItem();

    // Keyboard order as if every tab had been built at once: the new controls
    // come after those of the nearest built tab before this one. Each control
    // taking the focus moves with whatever belongs to it (a list's line edit).
    QWidget *after = nullptr;
    for (int before = tab - 1; before >= 0 && !after; --before)
        if (m_pages[size_t(before)])
            after = m_lastFocusOfTab[size_t(before)];
    for (QWidget *w : page->controls()) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (after)
            QWidget::setTabOrder(after, w);
        after = w;
    }
    m_lastFocusOfTab[size_t(tab)] = after;
}

void MainWindow::buildEveryTab()
{
    for (int tab = 0; tab < int(TabCount); ++tab)
        if (!m_pages[size_t(tab)])
            buildTab(tab);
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
    connect(action(file, "mnuSave", QStringLiteral("S&ave Settings")), &QAction::triggered, this,
            &MainWindow::saveSettingsRequested);
    connect(action(file, "mnuSaveEditor", QStringLiteral("Save &Editor Changes")), &QAction::triggered, this,
            &MainWindow::saveEditorRequested);
    file->addSeparator()->setObjectName(QStringLiteral("mnuSeperator"));
    connect(action(file, "mnuFileQuit", QStringLiteral("&Quit")), &QAction::triggered, this, &QWidget::close);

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
    const QString path = m_location.pathUnderGame({dir, fileName});
    // Nothing is checked: the editor is asked to open the file and left to it.
    m_user.editTextFile(resolveForRead(path, m_flavour), m_flavour.textEditor);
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
    return pixels(m_toggles.outerHeight() - NonClientHeight);
}

void MainWindow::applyOuterHeight()
{
    if (!m_comLine && innerHeightPixels() > pixels(InnerHeight))
        buildCommandLineBox();
    setFixedSize(pixels(InnerWidth), menuBar()->sizeHint().height() + innerHeightPixels());
}

void MainWindow::selectTab(int index)
{
    if (index >= 0 && index < int(TabCount) && !m_pages[size_t(index)])
        buildTab(index);
    for (int i = 0; i < int(TabCount); ++i)
        if (m_pages[size_t(i)])
            m_pages[size_t(i)]->setVisible(i == index);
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
    if (m_botsTeams)
        m_botsTeams->setBotEditorsEnabled(true);
    for (const char *name : {"mnuGotoTeams", "mnuGotoBots", "mnuGotoBotFactory", "mnuGotoSpawnSpecific"})
        named<QAction>(name)->setEnabled(true);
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
