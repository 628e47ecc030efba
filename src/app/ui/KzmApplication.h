#pragma once

#include "game/GameFinder.h"

#include "launch/LaunchSettings.h"
#include "launch/ui/CommandEditorDialog.h"
#include "launch/LaunchViewState.h"
#include "maps/MapCatalogue.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace kzm {

struct JoinWindowSetup;

class BotsStore;
class InputHold;
struct SaveResult;
class LaunchController;
class LaunchRunner;
class MainWindow;
class MapInfoLabels;
class MapInfoView;
class MapListDialogs;
class MapPicturesAndInstall;
class NetWindows;
class ModDirectories;
class ProcessLauncher;
class SavedSets;
class SpawnDialogOwner;
class SpawnSelection;
class UserSeam;
struct PlatformFlavour;

// The program: owns the settings, the stores and the main window, runs the
// start-up in its fixed order and connects the window's buttons and menus to
// the parts that do the work.
class KzmApplication final : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        UserSeam &user;
        ProcessLauncher &processes;
        const PlatformFlavour &flavour;
        QString programDirectory;
        // The search for installed copies of the game, run off the GUI
        // thread each time the game location dialog opens, which offers each
        // as it is found; none when unset.
        GameFinder::Search findGames = {};
        // Changes how the Join window asks (tests keep it to the loopback).
        std::function<void(JoinWindowSetup &)> joinOptions = {};
    };

    explicit KzmApplication(Services services, QObject *parent = nullptr);
    ~KzmApplication() override;

    // The load step, whole. False when the program must end before the window
    // shows (a bots file that cannot be parsed).
    bool start();
    // The load step around the window's first frame: what the first frame
    // shows is read, the window shown, and the rest (the packages' maps, the
    // bots file and the players folder) read right after the frame is
    // painted, with the user's input to the window held until then. The same
    // boxes come in the same order as start()'s. loaded() or startFailed()
    // tells the end.
    void startShown();
    // Between startShown() and loaded()/startFailed().
    bool isLoading() const { return m_loading || m_finishing; }

    MainWindow &window() { return *m_window; }
    LaunchSettings &settings() { return m_settings; }
    GameLocation &location() { return m_location; }
    SettingsLocation &settingsLocation() { return m_where; }
    LaunchController &controller() { return *m_controller; }
    BotsStore &bots() { return *m_bots; }
    SpawnSelection &spawn() { return *m_spawn; }
    SpawnDialogOwner &spawnDialogs() { return *m_spawnDialogs; }
    MapListDialogs &maps() { return *m_maps; }
    MapPicturesAndInstall &mapPictures() { return *m_mapPictures; }
    CommandEditorDialog *editor() const { return m_editor; }

    // How this object's modal dialogs run: exec() unless replaced (tests act
    // on the dialog and close it instead of entering a modal loop).
    void setDialogRunner(std::function<void(QDialog &)> runner) { m_runDialog = std::move(runner); }

    // The Launch button: recompose, then launch or show the editor first.
    void launchButton();
    // Runs the launch with the given texts (the editor's when it is open).
    void launch(const QString &launchCommand, const QString &configText);
    // Opens the Join a Game window (made on first use: nothing of the network
    // is created before).
    void showJoinGame();
    QWidget *joinGameWindow() const { return m_join; }
    QWidget *hostedGameWindow() const { return m_hostedWindow; }
    // Shows the game location dialog modally.
    void showGameLocation(bool firstRun = false);
    void saveSettings();
    void saveEditorChanges();
    void showSavedSets();
    void loadSavedSetFromMenu(int entry);

    // The saved sets of the program's directory, by name.
    QStringList savedSetNames() const;
    // The saved set a command line names, as the Saves menu names it (names
    // are matched ignoring case, as their files are); nothing when there is
    // no such set.
    std::optional<QString> savedSetNamed(const QString &name) const;
    // After the load step, for "--set NAME [--launch]": loads the set as its
    // Saves menu entry does, then with launch goes the LAUNCH button's way,
    // with all its checks and boxes.
    void startWithSavedSet(const QString &name, bool launch);

signals:
    // The program asks to end (a launch with "Close on Launch", Quit, a fatal
    // bots file error from an editor).
    void quitRequested();
    // startShown() has read everything; the window can be acted on.
    void loaded();
    // startShown() found a bots file that cannot be parsed: the program ends
    // (as start()'s false).
    void startFailed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireWindow();
    // The steps before the first frame, and those it does not show.
    void loadShown(MapCatalogue::PackagedMaps packaged);
    bool loadRest();
    void finishShown();
    void saveBotsAndSpawn();
    bool readBotsFile();
    void refreshSaves();
    void closeEditor();
    void reportBotsSaveFailure(const SaveResult &result);
    // Tells which file names the listings left out since the last time.
    void tellUnreadableNames();

    void runDialog(QDialog &dialog);
    // After a launch that hosts a game others can join: where they find it.
    void showHostedGame();
    // The network module's windows; null, and the user told, when it cannot be loaded.
    NetWindows *netWindows();

    Services m_services;
    std::function<void(QDialog &)> m_runDialog;
    SettingsLocation m_where;
    GameLocation m_location;
    LaunchSettings m_settings;
    LaunchViewState m_view;
    std::unique_ptr<LaunchController> m_controller;
    std::unique_ptr<ModDirectories> m_mods;
    std::unique_ptr<MapInfoView> m_mapInfo;
    std::unique_ptr<BotsStore> m_bots;
    std::unique_ptr<SpawnSelection> m_spawn;
    std::unique_ptr<SavedSets> m_sets;
    std::unique_ptr<LaunchRunner> m_runner;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MapListDialogs> m_maps;
    std::unique_ptr<SpawnDialogOwner> m_spawnDialogs;
    std::unique_ptr<MapPicturesAndInstall> m_mapPictures;
    MapInfoLabels *m_mapLabels = nullptr;
    QPointer<QWidget> m_join;
    QPointer<QWidget> m_hostedWindow;
    std::optional<quint16> m_hostedPort; // of the game last launched, when it hosts one
    QPointer<CommandEditorDialog> m_editor;
    bool m_loading = false;
    bool m_finishing = false; // startShown()'s window is up, the rest not read yet
    std::unique_ptr<InputHold> m_inputHold;
    QStringList m_saveNames; // the saved sets dialog's list, as last found
    QStringList m_menuNames; // what the Saves menu's entries show
};

} // namespace kzm
