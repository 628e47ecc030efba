// The bots file reader takes files edited by hand and files the bot factory
// wrote from the editing box: any bytes must read without a crash, within the
// table limits, and bots that were read must come back the same after a write.
// Files are as often not UTF-8 as they are (made on Windows): a file read and
// written back unchanged keeps its names byte for byte.
#include "BothTextRules.h"
#include "platform/TextCodec.h"
#include "bots/BotsCfgNames.h"
#include "bots/BotsCfgFormat.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

// The reader counts characters, never halves of one: a text it hands out
// holds no surrogate without its partner, which no encoding could write.
void checkWhole(const QString &text)
{
    if (!text.isValidUtf16())
        std::abort();
}

void checkWhole(const kzm::BotEntry &bot)
{
    for (const QString *text : {&bot.BotName, &bot.Model, &bot.Skin})
        checkWhole(*text);
    for (const kzm::BotSetting *s : {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills,
                                     &bot.FavoriteWeapon, &bot.QuadFreak, &bot.Camper, &bot.AveragePing})
        checkWhole(s->text());
}

void checkWhole(const kzm::TeamEntry &team)
{
    for (const QString *text : {&team.TeamName, &team.TeamAbbrev, &team.TeamModel, &team.TeamSkin})
        checkWhole(*text);
    for (const QString &member : team.Members)
        checkWhole(member);
}

// A team whose texts all pass the name rules: what those rules guarantee
// is that its line reads back as written.
bool fitsTheRules(const kzm::TeamEntry &team)
{
    using kzm::BotsCfgField;
    if (!kzm::fitsBotsCfg(team.TeamName, BotsCfgField::TeamName) ||
        !kzm::fitsBotsCfg(team.TeamAbbrev, BotsCfgField::TeamAbbrev) ||
        !kzm::fitsBotsCfg(team.TeamModel, BotsCfgField::Model) ||
        !kzm::fitsBotsCfg(team.TeamSkin, BotsCfgField::Skin))
        return false;
    for (const QString &member : team.Members)
        if (!kzm::fitsBotsCfg(member, BotsCfgField::BotName))
            return false;
    return true;
}

// The team as the writer's line gives it back: a model and skin both "None"
// in any case are two quotes, read as "None".
kzm::TeamEntry asReadBack(kzm::TeamEntry team)
{
    const auto none = [](const QString &text) {
        return text.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0;
    };
    if (none(team.TeamModel) && none(team.TeamSkin))
        team.TeamModel = team.TeamSkin = QStringLiteral("None");
    return team;
}

} // namespace

namespace {

int checkOne(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<kzm::BotEntry> bots;
    QList<kzm::TeamEntry> teams;
    QString vwep;
    const kzm::TextEncoding encoding = kzm::botsCfgEncoding(bytes);
    const std::optional<kzm::BotsCfgParseError> error = kzm::parseBotsCfg(bytes, bots, teams, vwep);
    if (bots.size() > kzm::MaxBots || teams.size() > kzm::MaxTeams)
        std::abort();
    // The line that stopped the read is kept only as far as its message shows it.
    if (error && (kzm::characterCount(error->line) > kzm::BotsCfgParseError::ShownCharacters ||
                  (error->cut && kzm::characterCount(error->line) != kzm::BotsCfgParseError::ShownCharacters) ||
                  error->line.contains(QLatin1Char('\r'))))
        std::abort();
    // The first empty slot ends a team's members: nothing after it is kept.
    for (const kzm::TeamEntry &team : teams)
        if (team.Members.size() > kzm::MaxMembers || team.memberCount() != team.Members.size())
            std::abort();
    for (const kzm::BotEntry &bot : bots)
        checkWhole(bot);
    for (const kzm::TeamEntry &team : teams)
        checkWhole(team);
    checkWhole(vwep);
    // What was read from a file, its own encoding can write back.
    for (const kzm::BotEntry &bot : bots)
        for (const QString *text : {&bot.BotName, &bot.Model, &bot.Skin})
            if (!kzm::canHold(*text, encoding))
                std::abort();
    for (const kzm::TeamEntry &team : teams)
        for (const QString *text : {&team.TeamName, &team.TeamAbbrev, &team.TeamModel, &team.TeamSkin})
            if (!kzm::canHold(*text, encoding))
                std::abort();
    if (!kzm::canHold(vwep, encoding))
        std::abort();

    const QByteArray written = kzm::serialiseBotsCfg(bots, teams, vwep, encoding);
    // The file is its lines: each as the line writers give it, CR LF after it.
    QByteArray expected = "[bots]\r\n";
    for (const kzm::BotEntry &bot : bots)
        expected += kzm::botLine(bot, encoding) + "\r\n";
    expected += "[teams]\r\n";
    for (const kzm::TeamEntry &team : teams)
        expected += kzm::teamLine(team, encoding) + "\r\n";
    expected += "[view weapons]\r\n" + kzm::encodeText(vwep, encoding) + "\r\n";
    if (written != expected)
        std::abort();
    QList<kzm::BotEntry> botsAgain;
    QList<kzm::TeamEntry> teamsAgain;
    QString vwepAgain;
    kzm::parseBotsCfg(written, botsAgain, teamsAgain, vwepAgain, encoding);
    // Bot lines as written always read back to the same entries.
    if (botsAgain != bots)
        std::abort();
    // A team line as written gives back one team or ends the read there; one
    // whose texts pass the name rules gives back the team as written.
    if (teamsAgain.size() > teams.size())
        std::abort();
    for (qsizetype i = 0; i < teamsAgain.size(); ++i)
        if (fitsTheRules(teams[i]) && teamsAgain[i] != asReadBack(teams[i]))
            std::abort();
    if (teamsAgain.size() < teams.size() && fitsTheRules(teams[teamsAgain.size()]))
        std::abort();
    // Read, then written back unchanged: the same bytes (for teams the
    // name rules hold for; the others may read back as other teams).
    if (std::all_of(teams.begin(), teams.end(), fitsTheRules) &&
        kzm::serialiseBotsCfg(botsAgain, teamsAgain, vwepAgain, encoding) != written)
        std::abort();
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return kzm::fuzz::underBothTextRules(data, size, checkOne);
}
