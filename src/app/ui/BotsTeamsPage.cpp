/*
 * Describes the Bots/Teams tab as tables for LaunchPage and adds the little that tables cannot
 * express. The four editor buttons are wired to the page's signals and remembered, so that they
 * can be enabled later as a group. The skill caption follows LaunchViewState, and an event filter
 * on the skill list reports when it loses the focus. The page opens no editor and composes no
 * command itself; it only tells its listeners.
 */
#include "app/ui/BotsTeamsPage.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace kzm {
namespace {

using Kind = Placement::Kind;

// Two frames share the band that starts at 68. fraTeamPlay takes 42 of it, with lblTeamplayOn
// below from 114 to 158, while fraCTFOptions covers the whole band: 68 + 102 = 170, exactly where
// the editor group begins. A taller CTF frame would run into that group. lblSkillLevel is empty
// here because the constructor fills it.
const Placement kPlacements[] = {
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
};

// Keyed by control name. Controls without a row, such as the dmflags boxes, get no tip from this
// table.
const ToolTip kToolTips[] = {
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
};

const Buddy kBuddies[] = {
    {"lblPPT", "cmbPPT"},
    {"lblCTFAutoTeams", "cmbCtfNum"},
    {"lblSpecialTeams", "cmbSpecialTeams"},
};

using Item = LaunchViewState::Item;

// The two overlapping frames and the teamplay note each have an item of their own, so the view
// state can switch them separately.
const ViewPlace kViewPlaces[] = {
    {Item::CTFOptionsFrame, "fraCTFOptions"},
    {Item::TeamPlayFrame, "fraTeamPlay"},
    {Item::TeamplayOnLabel, "lblTeamplayOn"},
    {Item::AutonLabel, "lblAuton"},
};

} // namespace

// m_skill is looked up after the base constructor has run, and the code below allows for it being
// null.
BotsTeamsPage::BotsTeamsPage(FieldBinder &fields, LaunchViewState &view, const Stretch &stretch,
                             bool botEditorsEnabled, QWidget *parent)
    : LaunchPage("fraBotsTeamsTab", layout(), fields, view, stretch, parent), m_skill(placed("cmbBotSkill"))
{
    // Pairs each button with the signal it raises, so one loop can set up all four alike. A new
    // editor button needs a row here as well as a placement, or it would neither emit anything nor
    // be enabled with the others.
    const std::pair<const char *, void (BotsTeamsPage::*)()> editors[] = {
        {"TeamConfig", &BotsTeamsPage::teamsRequested},
        {"BotConfig", &BotsTeamsPage::botsRequested},
        {"BotFactory", &BotsTeamsPage::factoryRequested},
        {"GamePlay", &BotsTeamsPage::spawnRequested},
    };
    for (const auto &[name, signal] : editors) {
        auto *button = placed<QPushButton>(name);
        button->setEnabled(botEditorsEnabled);
        // Kept for enableBotEditors(), which may be called long after construction.
        m_botEditors << button;
        connect(button, &QPushButton::clicked, this, signal);
    }
    if (m_skill)
        m_skill->installEventFilter(this);
    auto *skill = placed<QLabel>("lblSkillLevel");
    // The present text is set by hand because the signal connected next reports only later
    // changes; without this the label would stay empty until the skill changed.
    skill->setText(view.skillLevel());
    connect(&view, &LaunchViewState::skillLevelChanged, skill, &QLabel::setText);
}

const PageLayout &BotsTeamsPage::layout()
{
    static const PageLayout page{kPlacements, kToolTips, kBuddies, kViewPlaces};
    return page;
}

// Works one way: nothing in this class disables the buttons again, and a second call changes
// nothing.
void BotsTeamsPage::enableBotEditors()
{
    for (QPushButton *button : m_botEditors)
        button->setEnabled(true);
}

// The signal goes out before the list has handled the event itself, as filters run first. The
// reason for the focus change is not looked at, so every kind of loss counts.
bool BotsTeamsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && m_skill && watched == m_skill)
        emit botSkillFocusLost();
    // Passed on rather than consumed, so the list still gets its focus event and the base class
    // its turn.
    return LaunchPage::eventFilter(watched, event);
}

} // namespace kzm
