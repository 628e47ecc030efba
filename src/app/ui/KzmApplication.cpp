#include "app/ui/KzmApplication.h"

#include "app/ui/InputHold.h"
#include "app/ui/MainWindow.h"
#include "app/ui/NetWindows.h"
#include "bots/BotsStore.h"
#include "bots/ui/BotEditorDialog.h"
#include "bots/ui/BotFactoryDialog.h"
#include "bots/ui/TeamEditorDialog.h"
#include "bots/ui/VWepEditorDialog.h"
#include "launch/LaunchController.h"
#include "launch/LaunchRunner.h"
#include "launch/ModDirectories.h"
#include "launch/SavedSets.h"
#include "launch/SettingsStore.h"
#include "launch/ui/CommandEditorDialog.h"
#include "launch/ui/SavedSetsDialog.h"
#include "maps/MapInfoView.h"
#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/MapInfoLabels.h"
#include "maps/ui/MapInstaller.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/MapPicturesAndInstall.h"
#include "maps/ui/RotationListDialog.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDirectory.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/UnreadableNames.h"
#include "platform/UserSeam.h"
#include "platform/WriteFailure.h"
#include "profile/ProfileFile.h"
#include "profile/ToldNames.h"
#include "profile/ui/GameLocationDialog.h"
#include "spawn/SpawnSelection.h"
#include "spawn/ui/SpawnDialogOwner.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

namespace kzm {

KzmApplication::KzmApplication(Services services, QObject *parent)
    : QObject(parent), m_services(services), m_where(services.programDirectory, services.flavour.separator),
      m_location(m_where, services.flavour)
{
    UserSeam &user = m_services.user;
    const PlatformFlavour &flavour = m_services.flavour;

    // File names that cannot be passed on are left out of every listing; the
    // user hears of each once, after the step that listed it. Made here,
    // before any background listing, so it belongs to this thread.
    connect(&UnreadableNames::instance(), &UnreadableNames::noted, this, &KzmApplication::tellUnreadableNames,
            Qt::QueuedConnection);

    // The launch rules come first: every change recomposes the command texts
    // before the map and mod reactions run.
    m_controller = std::make_unique<LaunchController>(m_settings, m_view, m_location, m_where, user);
    m_mods = std::make_unique<ModDirectories>(m_settings, m_location, m_where, user);
    m_mapInfo = std::make_unique<MapInfoView>(m_settings, m_location, flavour);

    m_bots = std::make_unique<BotsStore>(user, flavour);
    m_bots->setPaths([this] {
        return BotsPaths{m_location.directory(), m_settings.text(FieldId::cmbGameDir), m_where.programDirectory()};
    });
    // A large collection is told of once, as names left out are.
    m_bots->setToldNames([this](const QStringList &paths) { return toldnames::takeNew(m_where.profileFilePath(), paths); });
    m_spawn = std::make_unique<SpawnSelection>(*m_bots, m_settings, flavour);
    m_spawn->setGameDirectory([this] { return m_location.directory(); });
    m_sets = std::make_unique<SavedSets>(m_settings, m_location, m_where, user);

    // The load step lists the maps folder first; a large one is listed
    // meanwhile, while the window is built. Not on a first run: the game is
    // not known yet.
    std::optional<MapCatalogue::BaseMapsScan> baseMaps;
    if (FileExists(m_where.profileFilePath())) {
        const QChar separator = flavour.separator;
        baseMaps =
            MapCatalogue::startBaseMapsScan(m_location.storedDirectory() + separator +
                                                QStringLiteral("baseq2") + separator + QStringLiteral("maps"),
                                            flavour);
    }
    m_window = std::make_unique<MainWindow>(m_settings, m_view, m_location, user, flavour);
    m_maps = std::make_unique<MapListDialogs>(m_settings, m_where, m_location, flavour, user, m_window.get());
    if (baseMaps)
        m_maps->catalogue().takeBaseMapsScan(std::move(*baseMaps));
    // Maps outside the title table show the title their files give.
    m_mapInfo->setMapFiles(&m_maps->catalogue().files());
    m_spawnDialogs = std::make_unique<SpawnDialogOwner>(*m_bots, *m_spawn, m_settings, user, m_window.get());

    LaunchRunner::Hooks hooks;
    hooks.saveBotsAndSpawn = [this] { saveBotsAndSpawn(); };
    hooks.showGameLocation = [this] { showGameLocation(); };
    hooks.closeEditor = [this] { closeEditor(); };
    m_runner = std::make_unique<LaunchRunner>(m_settings, m_location, m_where, user, m_services.processes, flavour,
                                              std::move(hooks));
    wireWindow();
}

KzmApplication::~KzmApplication() = default;

void KzmApplication::tellUnreadableNames()
{
    // Told after the load step, whose boxes come first (it tells once more at its end).
    if (isLoading())
        return;
    // Told once: at the next start only a name not told before is told.
    const QStringList names =
        toldnames::takeNew(m_where.profileFilePath(), UnreadableNames::instance().takeUntold());
    if (names.isEmpty())
        return;
    m_services.user.message(QStringLiteral("Names left out"),
                            UnreadableNames::whyLeftOut() +
                                QStringLiteral("\r\n") + names.join(QStringLiteral("\r\n")) +
                                QStringLiteral("\r\nRename them to use them."),
                            UserSeam::Icon::Warning);
}

// Runs a dialog to its end, through m_runDialog if one is set and modally otherwise. Callers pass
// dialogs that live on their stack, so a replacement must be finished with the dialog before it
// returns.
void KzmApplication::runDialog(QDialog &dialog)
{
    if (m_runDialog)
        m_runDialog(dialog);
    else
        dialog.exec();
}

void KzmApplication::wireWindow()
{
    MainWindow *w = m_window.get();
    UserSeam &user = m_services.user;

    m_mapLabels = new MapInfoLabels(*m_mapInfo, w->mapNamesLabel(), w->mapNames2Label(), w->ctfLabel(),
                                    w->routesLabel(), w);

    // Map pictures in the tips of the map box, the title labels and Maps...'s
    // list; map files dropped on the window or on Maps..., or picked through File.
    m_mapPictures = std::make_unique<MapPicturesAndInstall>(m_maps->catalogue(), m_location, user,
                                                            m_services.flavour);
    m_mapPictures->attachMainWindow(w, qobject_cast<QComboBox *>(w->control(FieldId::cmbMap)),
                                    {w->mapNamesLabel(), w->mapNames2Label()});
    if (QMenu *file = w->findChild<QMenu *>(QStringLiteral("mnuFile")))
        m_mapPictures->addInstallItem(file, w->findChild<QAction *>(QStringLiteral("mnuSeperator")));
    // A replaced map that stays chosen shows its new file's title.
    connect(&m_mapPictures->installer(), &MapInstaller::installed, m_mapInfo.get(), &MapInfoView::ShowMapNames);
    connect(m_maps.get(), &MapListDialogs::addMapDialogCreated, this, [this](AddRemoveMapsDialog *dialog) {
        m_mapPictures->attachMapList(dialog, dialog->findChild<QListWidget *>(QStringLiteral("lstUserMaps")));
    });

    // During the load step every restored field recomposes; the shown line is
    // laid out once at its end instead of once per field.
    connect(m_controller.get(), &LaunchController::textsChanged, w, [this] {
        if (!m_loading)
            m_window->setCommandLine(m_controller->comLine());
    });
    connect(m_mods.get(), &ModDirectories::captionChanged, w, &QWidget::setWindowTitle);
    connect(m_mods.get(), &ModDirectories::commandNeeded, m_controller.get(), &LaunchController::command);

    connect(w, &MainWindow::launchRequested, this, &KzmApplication::launchButton);
    connect(w, &MainWindow::joinGameRequested, this, &KzmApplication::showJoinGame);
    connect(w, &MainWindow::botSkillFocusLost, m_controller.get(), &LaunchController::command);
    connect(w, &MainWindow::gameLocationRequested, this, [this] { showGameLocation(); });
    connect(w, &MainWindow::saveSettingsRequested, this, &KzmApplication::saveSettings);
    connect(w, &MainWindow::saveEditorRequested, this, &KzmApplication::saveEditorChanges);
    connect(w, &MainWindow::addGameDirRequested, m_mods.get(), &ModDirectories::addGameDir);
    connect(w, &MainWindow::addRemoveMapsRequested, m_maps.get(), &MapListDialogs::showAddMap);
    connect(w, &MainWindow::mapsListRequested, m_maps.get(), &MapListDialogs::showMapsList);
    connect(w, &MainWindow::savesDialogRequested, this, &KzmApplication::showSavedSets);
    connect(w, &MainWindow::savesMenuAboutToShow, this, &KzmApplication::refreshSaves);
    connect(w, &MainWindow::savedSetChosen, this, &KzmApplication::loadSavedSetFromMenu);
    connect(w, &MainWindow::spawnRequested, m_spawnDialogs.get(), qOverload<>(&SpawnDialogOwner::show));

    const auto discardSpawn = [this] { m_spawnDialogs->discard(); };
    connect(w, &MainWindow::botsRequested, this, [this, discardSpawn, &user] {
        BotEditorDialog dialog(*m_bots, user, m_location, discardSpawn, m_window.get());
        runDialog(dialog);
    });
    connect(w, &MainWindow::teamsRequested, this, [this, discardSpawn, &user] {
        TeamEditorDialog dialog(*m_bots, user, m_location, discardSpawn, m_window.get());
        runDialog(dialog);
    });
    connect(w, &MainWindow::factoryRequested, this, [this, discardSpawn, &user] {
        BotFactoryDialog dialog(*m_bots, user, m_location, discardSpawn, m_window.get());
        connect(&dialog, &BotFactoryDialog::programMustEnd, this, &KzmApplication::quitRequested);
        runDialog(dialog);
    });
    connect(w, &MainWindow::vwepRequested, this, [this, &user] {
        VWepEditorDialog dialog(*m_bots, user, m_location, m_window.get());
        runDialog(dialog);
    });
}

bool KzmApplication::start()
{
    // The load step reads the players folder last; a large one is listed
    // meanwhile. Not on a first run: the game is not known yet.
    if (FileExists(m_where.profileFilePath()))
        m_bots->prefetchModelTable(m_location.storedDirectory());
    m_loading = true;
    loadShown(MapCatalogue::PackagedMaps::Now);
    const bool ok = loadRest();
    m_loading = false;
    // A listing the load did not take (no bots file) ends here, not at exit.
    m_bots->endPrefetch();
    m_window->setCommandLine(m_controller->comLine());
    QMetaObject::invokeMethod(this, &KzmApplication::tellUnreadableNames, Qt::QueuedConnection);
    return ok;
}

void KzmApplication::startShown()
{
    m_loading = true;
    loadShown(MapCatalogue::PackagedMaps::Later);
    m_loading = false;
    m_window->setCommandLine(m_controller->comLine());
    m_finishing = true;
    m_inputHold = std::make_unique<InputHold>(m_window.get());
    // Qt paints a window while it delivers the window's first expose with a
    // visible area: the rest is read right after that delivery. The window's
    // QWindow is made first, so its expose cannot come before it is watched.
    m_window->winId();
    m_window->windowHandle()->installEventFilter(this);
    // A window that is never exposed (shown on another desktop) still gets
    // the rest, a moment later.
    QTimer::singleShot(std::chrono::seconds(1), this, &KzmApplication::finishShown);
    m_window->show();
}

bool KzmApplication::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && m_window && watched == m_window->windowHandle() &&
        static_cast<QWindow *>(watched)->isExposed()) {
        watched->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &KzmApplication::finishShown, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void KzmApplication::finishShown()
{
    if (!m_finishing)
        return;
    // A window closed meanwhile has ended the program: nothing is read for it.
    if (!m_window->isVisible()) {
        m_finishing = false;
        m_inputHold.reset();
        return;
    }
    // The two large listings run beside each other and the bots file's parse,
    // only now: before the first frame they would take the cores it wants.
    m_bots->prefetchModelTable(m_location.directory());
    m_maps->catalogue().prefetchPendingPackagedMaps();
    const bool ok = loadRest();
    m_finishing = false;
    m_bots->endPrefetch();
    // Held input goes on only now, to a window with everything in it.
    m_inputHold.reset();
    QMetaObject::invokeMethod(this, &KzmApplication::tellUnreadableNames, Qt::QueuedConnection);
    if (ok)
        emit loaded();
    else
        emit startFailed();
}

void KzmApplication::loadShown(MapCatalogue::PackagedMaps packaged)
{
    // Settings carried over from beside the program: told once, as the
    // next start finds them in their new place.
    if (const QString notice = takeProgramDirectoryNotice(); !notice.isEmpty())
        m_services.user.message(QStringLiteral("Where settings are"), notice, UserSeam::Icon::Information);
    // A settings file that is there but is no file KZM can read (a folder, a
    // pipe, one far too large) would pass for a first run, unsaid.
    if (const WholeFile profile = inspectRegularFile(m_where.profileFilePath());
        !profile.ok() && profile.fault != FileFault::Missing)
        m_services.user.message(
            QStringLiteral("Settings not read"),
            QStringLiteral(
                "KZM cannot read its settings from %1: %2\r\nIt starts with the settings of a first run, "
                "and no settings can be saved there until it is a file KZM can read.")
                .arg(QDir::toNativeSeparators(m_where.profileFilePath()), profile.reason),
            UserSeam::Icon::Warning);
    // First run: the game location before anything reads it.
    if (!FileExists(m_where.profileFilePath()))
        showGameLocation(true);
    // Every field restored recomposes the texts; they are read only at the end.
    m_controller->holdComposition();
    // The steps below read a hundred keys: the profile is read once for them.
    const ProfileReadScope profileReads;
    m_where.pointAtProfile();
    m_maps->DirMaps(packaged);
    // The mods the user added, and the config files of the mod shown.
    m_mods->fillModList();
    m_mods->DirConfigs();
    // Each value read sets off its reactions, as a change by the user does.
    // A stored map only a package holds is found once the packages are read.
    ReadSettings(m_settings, m_where, m_services.user,
                 [this] { m_maps->catalogue().addPendingPackagedMaps(); });
    m_runner->makeBatch();
    // The game type once more, now that every setting is back.
    m_controller->captureSet();
    refreshSaves();
    m_menuNames = m_saveNames;
    m_window->loadSaves(m_menuNames);
    m_controller->releaseComposition();
    // The caption names the mod. It is set before the bots file is read,
    // which tells nothing of it, so the first frame shows it.
    m_window->setWindowTitle(ModDirectories::captionFor(m_settings.text(FieldId::cmbGameDir)));
}

bool KzmApplication::loadRest()
{
    // The maps of the packages (startShown() reads them off this thread).
    m_maps->catalogue().addPendingPackagedMaps();
    return readBotsFile();
}

// Returns true for a missing file as well as for a good one; false means a fatal parse and makes
// start fail. The editors are enabled on the good path alone.
bool KzmApplication::readBotsFile()
{
    if (!m_bots->OpenBotsCfgRead(BotsFile::Bots))
        return true; // no bots file: the editors stay disabled, nothing is said
    const ParseOutcome outcome = m_bots->ParseBotsCfg();
    // Closed before the outcome is looked at, so the fatal path does not leave the file open.
    m_bots->CloseBotsCfg();
    if (outcome == ParseOutcome::Fatal)
        return false;
    m_spawn->WriteLauncherCfg();
    m_window->enableBotEditors();
    return true;
}

void KzmApplication::launchButton()
{
    // Composes the texts afresh, so the launch does not depend on an earlier change having done
    // so.
    m_controller->command();
    if (!m_settings.isSet(FieldId::chkEditCom)) {
        launch(m_controller->commander(), m_controller->configLine());
        return;
    }
    auto *editor = new CommandEditorDialog(m_window.get());
    // The editor is opened without waiting for it, so it cannot live on the stack like the other
    // dialogs; it deletes itself when closed, and its connections go with it.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    m_editor = editor;
    editor->setTexts(m_controller->commander(), m_controller->configLine());
    // Another composition (none happens while the modal editor is open) would
    // replace the edits, as the texts are the editor's.
    connect(m_controller.get(), &LaunchController::textsChanged, editor,
            [this, editor] { editor->setTexts(m_controller->commander(), m_controller->configLine()); });
    // Launches what the user has typed, not the composed texts that filled the editor.
    connect(editor, &CommandEditorDialog::launchRequested, this,
            [this, editor] { launch(editor->launchCommand(), editor->configText()); });
    editor->open();
}

void KzmApplication::launch(const QString &launchCommand, const QString &configText)
{
    const LaunchRunner::Outcome outcome = m_runner->launch(launchCommand, configText, m_controller->omittedNames());
    if (outcome == LaunchRunner::Outcome::StartedAndQuit)
        emit quitRequested();
    else if (outcome == LaunchRunner::Outcome::Started)
        showHostedGame();
}

void KzmApplication::showHostedGame()
{
    // A dedicated server, or a game more than one player may join.
    const bool dedicated = m_settings.isSet(FieldId::chkDedServ);
    if (!dedicated && m_settings.text(FieldId::cmbMaxCli).trimmed().toInt() <= 1) {
        m_hostedPort.reset();
        if (m_join)
            loadNetWindows()->setHostedGame(m_join, m_hostedPort);
        return;
    }
    NetWindows *net = netWindows();
    if (!net)
        return;
    m_hostedPort = net->hostedPort(m_settings.text(FieldId::txtExtraCom));
    if (m_join)
        net->setHostedGame(m_join, m_hostedPort);
    m_hostedWindow = net->showHostedGame(m_hostedWindow, m_window.get(), *m_hostedPort, dedicated);
}

NetWindows *KzmApplication::netWindows()
{
    QString error;
    NetWindows *net = loadNetWindows(&error);
    if (!net)
        m_services.user.message(QStringLiteral("Error loading the network part"),
                                QStringLiteral("KZM could not load the part that talks to game servers: ") + error,
                                UserSeam::Icon::Critical);
    return net;
}

void KzmApplication::showJoinGame()
{
    if (!m_join) {
        NetWindows *net = netWindows();
        if (!net)
            return;
        JoinWindowSetup setup;
        setup.user = &m_services.user;
        setup.profilePath = m_where.profileFilePath();
        setup.join = [this](const QString &address, const QString &mod) {
            if (m_runner->join(address, mod) == LaunchRunner::Outcome::StartedAndQuit)
                emit quitRequested();
        };
        if (m_services.joinOptions)
            m_services.joinOptions(setup);
        m_join = net->createJoinWindow(setup, m_window.get());
        if (m_hostedPort)
            net->setHostedGame(m_join, m_hostedPort);
    }
    m_join->show();
    m_join->raise();
    m_join->activateWindow();
}

// The runner's closeEditor hook. After a direct launch there is no editor and nothing happens;
// otherwise reject closes it, and the attribute set in launchButton has it deleted.
void KzmApplication::closeEditor()
{
    if (m_editor)
        m_editor->reject();
}

void KzmApplication::saveBotsAndSpawn()
{
    const SaveResult result = m_bots->SaveBotsCfg();
    if (result.ok()) {
        QString reason;
        if (!m_spawn->WriteLauncherCfg(&reason))
            m_services.user.message(QStringLiteral("Error writing file"),
                                    writeFailureText(m_spawn->launcherCfgPath(), reason),
                                    UserSeam::Icon::Critical);
        return;
    }
    if (result.status != SaveResult::Status::NotLoaded)
        reportBotsSaveFailure(result);
}

void KzmApplication::reportBotsSaveFailure(const SaveResult &result)
{
    m_services.user.message(botsmessages::saveFailureTitle(), botsmessages::saveFailureText(result),
                            UserSeam::Icon::Critical);
}

void KzmApplication::saveEditorChanges()
{
    const SaveResult result = m_bots->SaveBotsCfg();
    if (result.ok())
        return;
    // Told apart from a real failure: nothing was written because nothing had been read.
    if (result.status == SaveResult::Status::NotLoaded) {
        m_services.user.message(QStringLiteral("Save Editor Changes"),
                                QStringLiteral("No bots file was read at start-up, so there are no editor changes "
                                               "to save. The bots file was left as it is."),
                                UserSeam::Icon::Information);
        return;
    }
    reportBotsSaveFailure(result);
}

void KzmApplication::showGameLocation(bool firstRun)
{
    m_location.setFirstRun(firstRun && !m_location.isLoaded());
    GameLocationDialog dialog(m_location, m_services.user, {}, m_window ? m_window.get() : nullptr);
    connect(&dialog, &GameLocationDialog::saved, m_controller.get(), &LaunchController::command);
    QPointer<GameFinder> finder;
    if (m_services.findGames) {
        finder = new GameFinder(m_services.findGames);
        dialog.beginSearch();
        connect(finder, &GameFinder::gameFound, &dialog, &GameLocationDialog::addFoundGame);
        connect(finder, &GameFinder::finished, &dialog, &GameLocationDialog::finishFoundGames);
        finder->start();
    }
    runDialog(dialog);
    // What it finds after the dialog has closed is of no use.
    if (finder)
        finder->stop();
}

void KzmApplication::saveSettings()
{
    SaveSettingsToProfile(m_settings, m_location, m_where, m_services.user);
}

// Updates the listing and leaves the menu as it is, which is why m_menuNames stays untouched.
void KzmApplication::refreshSaves()
{
    m_saveNames = m_sets->FindSaves();
}

// Takes the entries out by m_menuNames, the names they were put in with, because m_saveNames may
// have been refreshed since. Afterwards both lists start again from the names the dialog ends
// with.
void KzmApplication::showSavedSets()
{
    // The set entries are away while the dialog is open.
    m_window->unloadSaves(m_menuNames);
    m_menuNames.clear();
    SavedSetsDialog dialog(*m_sets, m_services.user, m_saveNames, m_window.get());
    runDialog(dialog);
    m_saveNames = dialog.names();
    m_menuNames = m_saveNames;
    m_window->loadSaves(m_menuNames);
}

QStringList KzmApplication::savedSetNames() const
{
    // Lists the sets anew, so it needs no earlier refreshSaves.
    return m_sets->FindSaves();
}

// Ignores case and returns the name as the set itself spells it: asked for "duel" it finds a set
// "Duel" and returns "Duel". If several names differ just in case, the first one listed wins.
std::optional<QString> KzmApplication::savedSetNamed(const QString &name) const
{
    for (const QString &set : savedSetNames())
        if (set.compare(name, Qt::CaseInsensitive) == 0)
            return set;
    return std::nullopt;
}

// The launch takes the same path as the button, so if the command editor is switched on once the
// set is loaded, the editor opens first.
void KzmApplication::startWithSavedSet(const QString &name, bool launch)
{
    m_sets->loadFromMenu(name);
    if (launch)
        launchButton();
}

void KzmApplication::loadSavedSetFromMenu(int entry)
{
    // The index comes from the menu and is checked against the list the menu was filled from; with
    // three names, 0 to 2 pass. An empty name is an entry with no set behind it.
    if (entry < 0 || entry >= m_menuNames.size() || m_menuNames[entry].isEmpty())
        return;
    m_sets->loadFromMenu(m_menuNames[entry]);
}

} // namespace kzm
