/*
 * Describes the Advanced tab as tables and hands them to LaunchPage through layout(). The tables
 * refer to one another by control name alone, so a name changed in one must be changed in the
 * others, and the compiler will not notice a miss. The page's only behaviour of its own is to turn
 * a click of the Add button into a signal.
 */
#include "app/ui/AdvancedPage.h"

#include <QPushButton>

namespace kzm {
namespace {

using Kind = Placement::Kind;

// The numbers are left, top, width and height within the frame named third. Routing, for instance,
// spans 4 to 170 and Camera Mode starts at 174, leaving a gap of 4. Check boxes and options have
// no caption here because FieldBinder::create() takes it from the field's definition.
const Placement kPlacements[] = {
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

const ToolTip kToolTips[] = {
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

const Buddy kBuddies[] = {
    {"lblBotOptimize", "txtBotOptimize"},
    {"lblExtraSettings", "txtExtraCom"},
};

using Item = LaunchViewState::Item;

// Both camera options hang on the one CamOptions item, so they follow the same state, while the
// "On" label has an item to itself.
const ViewPlace kViewPlaces[] = {
    {Item::CamOnLabel, "lblCamOn"},
    {Item::CamOptions, "optCamNormal", true},
    {Item::CamOptions, "optCamFollow", true},
};

} // namespace

// layout() is static, so it can be called before the base class is built. The button is looked up
// in the body, once the base constructor has run.
AdvancedPage::AdvancedPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch,
                           QWidget *parent)
    : LaunchPage("fraAdvancedTab", layout(), fields, view, stretch, parent)
{
    // Signal to signal: the page does not touch the directory list itself, and whoever listens
    // does the adding.
    connect(placed<QPushButton>("cmdAddGameDir"), &QPushButton::clicked, this,
            &AdvancedPage::addGameDirRequested);
}

const PageLayout &AdvancedPage::layout()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every page.
    static const PageLayout page{kPlacements, kToolTips, kBuddies, kViewPlaces};
    return page;
}

} // namespace kzm
