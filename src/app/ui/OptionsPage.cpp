/*
 * Describes one tab as two constant tables, controls and tool tips, which layout() joins and the
 * constructor hands to LaunchPage; the tab's single button only passes its click on as a signal.
 */
#include "app/ui/OptionsPage.h"

#include <QPushButton>

namespace kzm {
namespace {

using Kind = Placement::Kind;

// Check boxes start every 25 units from y = 4; the eighth ends at 179 + 19 = 198, 8 above the
// button, so a row put in between means moving those below.
const Placement kPlacements[] = {
    {Kind::Field, "chkVWep", "fraOptionsTab", nullptr, 8, 4, 280, 19},
    {Kind::Field, "chkAllowClient", "fraOptionsTab", nullptr, 8, 29, 280, 19},
    {Kind::Field, "chkAlCheat", "fraOptionsTab", nullptr, 8, 54, 280, 19},
    {Kind::Field, "chkCalcNodes", "fraOptionsTab", nullptr, 8, 79, 280, 19},
    {Kind::Field, "chkBotChat", "fraOptionsTab", nullptr, 8, 104, 280, 19},
    {Kind::Field, "chkShowConnect", "fraOptionsTab", nullptr, 8, 129, 280, 19},
    {Kind::Field, "chkConsoleLog", "fraOptionsTab", nullptr, 8, 154, 280, 19},
    {Kind::Field, "chkDedServ", "fraOptionsTab", nullptr, 8, 179, 280, 19},
    {Kind::Button, "cmdVWepEditor", "fraOptionsTab", "VWep Editor...", 8, 206, 110, 24},
};

// The order differs from kPlacements; the control's name ties each text to its row.
const ToolTip kToolTips[] = {
    {"chkVWep", "View weapons patch enables you to see other players weapons."},
    {"chkAllowClient", "Client side commands."},
    {"chkAlCheat", "Allow cheat codes."},
    {"chkCalcNodes", "Bot learning"},
    {"cmdVWepEditor", "Viewable Weapons Editor"},
    {"chkBotChat", "Bot Chatting"},
    {"chkShowConnect", "Shows banner to clients upon connecting."},
    {"chkConsoleLog", "Generates output of qconsole.log to tarvex directory."},
    {"chkDedServ", "Dedicated Server"},
};

} // namespace

OptionsPage::OptionsPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch, QWidget *parent)
    : LaunchPage("fraOptionsTab", layout(), fields, view, stretch, parent)
{
    // The name must stay the same as in the button's kPlacements row.
    connect(placed<QPushButton>("cmdVWepEditor"), &QPushButton::clicked, this, &OptionsPage::vwepRequested);
}

const PageLayout &OptionsPage::layout()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const PageLayout page{kPlacements, kToolTips};
    return page;
}

} // namespace kzm
