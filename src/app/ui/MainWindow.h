#pragma once

#include "app/MirroredToggles.h"
#include "app/ui/FieldBinder.h"
#include "app/ui/LaunchPage.h"
#include "launch/LaunchFields.h"
#include "launch/LaunchViewState.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMainWindow>

#include <array>

class QAction;
class QColor;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace kzm {

class BotsTeamsPage;
class GameLocation;
class GeneralPage;
class LaunchSettings;
class UserSeam;
struct PlatformFlavour;

// frmKZM: the launch options on five tabs, the LAUNCH! button, the game type,
// the launch toggles and the shown command line. It is a view of the launch
// settings and the view state: each option's control is bound to its field
// both ways (FieldBinder), and the reactions live with whoever listens to the
// model. Each tab is a page of its own (LaunchPage), holding its controls;
// the window holds what lies outside the tabs, the menus and the sizing. What
// the window cannot do itself (dialogs, launch, saves) it asks for through
// its signals.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    // Lengths in twips, 15 to the pixel at 96 dots per inch.
    static constexpr int TwipsPerPixel = 15;
    static constexpr int InnerWidth = 5775;
    static constexpr int InnerHeight = 4455;
    // Caption, menu bar and borders: the outer height with the command line hidden, less the inner area.
    static constexpr int NonClientHeight = MirroredToggles::BoxHiddenHeight - InnerHeight;
    static constexpr int pixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

    MainWindow(LaunchSettings &settings, LaunchViewState &view, GameLocation &location, UserSeam &user,
               const PlatformFlavour &flavour, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The control bound to a launch field.
    QWidget *control(FieldId id) const { return m_fields.control(id); }
    MirroredToggles &toggles() { return m_toggles; }
    // The outer height the toggles gave the window, in twips.
    int outerHeightTwips() const { return m_toggles.outerHeight(); }
    // The height of the area below the menu bar, in pixels.
    int innerHeightPixels() const;
    // How far the table's lengths are stretched for the style in force to fit
    // every control (1 where they fit as they are), across and down.
    double stretchX() const { return m_stretch.x; }
    double stretchY() const { return m_stretch.y; }

    // The controls of one tab, or with Tab::Outside those outside the tabs.
    static const PageLayout &layoutOf(Tab tab);

    // txtComLine. The box lies below the inner area and is made the first
    // time the window is tall enough to show any of it; until then the text
    // is only kept, which spares the start a text layout nobody sees.
    void setCommandLine(const QString &text);
    QString commandLine() const;
    QPlainTextEdit *commandLineBox() const { return m_comLine; }

    // Enables the four bot buttons and the four "&Bot Editor" items.
    void enableBotEditors();

    // The controls of a tab are built when it is first chosen; this builds
    // those of every tab now, for callers that reach controls by name rather
    // than through the tabs.
    void buildEveryTab();

    // The map labels of the General tab.
    QLabel *mapNamesLabel() const;
    QLabel *mapNames2Label() const;
    QLabel *ctfLabel() const;
    QLabel *routesLabel() const;
    void setMapTitles(const QString &first, const QString &second);
    void setCtfMarkerVisible(bool visible);
    void setRoutes(const QString &caption, const QColor &colour);
    void setRoutesToolTip(const QString &text);

    // The set entries of the Saves menu (mnuSaved_<i>): for every non-empty
    // name at position i, loadSaves shows entry i with that caption and the
    // separator; unloadSaves removes those entries again (entry 0 stays,
    // hidden and empty) and hides the separator.
    void loadSaves(const QStringList &names);
    void unloadSaves(const QStringList &names);
    QString savedEntryCaption(int index) const;

    // "&About": the about box, modally.
    void showAbout();

signals:
    void launchRequested();
    void gameLocationRequested();
    void saveSettingsRequested();
    void saveEditorRequested();
    void addRemoveMapsRequested();
    void mapsListRequested();
    void teamsRequested();
    void botsRequested();
    void factoryRequested();
    void spawnRequested();
    void vwepRequested();
    void joinGameRequested();
    void addGameDirRequested();
    void savesMenuAboutToShow();
    void savesDialogRequested();
    void savedSetChosen(int index);
    // The bot skill list lost the focus (the command is recomposed then).
    void botSkillFocusLost();
    // A click on one of the map title labels.
    void mapNamesClicked();
    // The mouse moved over lblRoutes.
    void routesHovered();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    // Connects and sets up the controls outside the tabs.
    void setUpOutside();
    LaunchPage *makePage(int tab);
    void buildTab(int tab);
    // The keyboard order of the window, as its controls are laid out.
    void orderFocus();
    void applyViewItem(LaunchViewState::Item item, bool on);
    void buildMenus();
    void buildEditMenu(QMenu *menu);
    void buildOptionsMenu(QMenu *menu);
    void showMarks(MirroredToggles::Toggle toggle);
    void applyOuterHeight();
    void buildCommandLineBox();
    void selectTab(int index);
    void openGameFile(const QString &fileName, bool inTarvex);
    QAction *savedEntry(int index);
    // A rectangle of the table's lengths (pixels at 96 dots per inch), stretched.
    QRect stretched(int x, int y, int w, int h) const { return m_stretch(x, y, w, h); }

    LaunchSettings &m_settings;
    LaunchViewState &m_view;
    GameLocation &m_location;
    UserSeam &m_user;
    const PlatformFlavour &m_flavour;
    MirroredToggles m_toggles;
    FieldBinder m_fields;

    // The controls outside the tabs by their names; the names are static texts.
    QHash<QByteArrayView, QWidget *> m_placed;
    QTabWidget *m_tabStrip = nullptr;
    QPlainTextEdit *m_comLine = nullptr;
    QString m_comLineText;
    bool m_botEditorsEnabled = false;
    QList<QAction *> m_botEditorItems;
    static constexpr size_t TabCount = 5;
    // The pages of the tabs, each made when its tab is first chosen.
    std::array<LaunchPage *, TabCount> m_pages{};
    GeneralPage *m_general = nullptr;
    BotsTeamsPage *m_botsTeams = nullptr;
    std::array<std::array<QAction *, 2>, MirroredToggles::Count> m_toggleItems{};
    QMenu *m_savesMenu = nullptr;
    QAction *m_savedSeparator = nullptr;
    QList<QAction *> m_savedEntries; // by index; removed entries leave a null
    bool m_centred = false;
    Stretch m_stretch;
};

} // namespace kzm
