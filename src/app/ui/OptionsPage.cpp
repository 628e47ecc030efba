#include "app/ui/OptionsPage.h"

#include <QPushButton>

namespace kzm {

namespace {

using Kind = Placement::Kind;

const Placement kPlacements[] = {
    {Kind::Field, "chkVWep", "fraOptionsTab", nullptr, 8, 4, 280, 19,
     "View weapons patch enables you to see other players weapons."},
    {Kind::Field, "chkAllowClient", "fraOptionsTab", nullptr, 8, 29, 280, 19, "Client side commands."},
    {Kind::Field, "chkAlCheat", "fraOptionsTab", nullptr, 8, 54, 280, 19, "Allow cheat codes."},
    {Kind::Field, "chkCalcNodes", "fraOptionsTab", nullptr, 8, 79, 280, 19, "Bot learning"},
    {Kind::Field, "chkBotChat", "fraOptionsTab", nullptr, 8, 104, 280, 19, "Bot Chatting"},
    {Kind::Field, "chkShowConnect", "fraOptionsTab", nullptr, 8, 129, 280, 19,
     "Shows banner to clients upon connecting."},
    {Kind::Field, "chkConsoleLog", "fraOptionsTab", nullptr, 8, 154, 280, 19,
     "Generates output of qconsole.log to tarvex directory."},
    {Kind::Field, "chkDedServ", "fraOptionsTab", nullptr, 8, 179, 280, 19, "Dedicated Server"},
    {Kind::Button, "cmdVWepEditor", "fraOptionsTab", "VWep Editor...", 8, 206, 110, 24,
     "Viewable Weapons Editor"},
};

} // namespace

OptionsPage::OptionsPage(FieldBinder &fields, QWidget *parent)
    : LaunchPage(Tab::Options, "fraOptionsTab", placements(), fields, parent)
{
    connect(placed<QPushButton>("cmdVWepEditor"), &QPushButton::clicked, this, &OptionsPage::vwepRequested);
}

std::span<const Placement> OptionsPage::placements()
{
    return kPlacements;
}

} // namespace kzm
