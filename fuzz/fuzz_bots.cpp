// The bots file reader takes files edited by hand and files the bot factory
// wrote from the editing box: any bytes must read without a crash, within the
// table limits, and bots that were read must come back the same after a write.
#include "bots/BotsStore.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<kzm::BotEntry> bots;
    QList<kzm::TeamEntry> teams;
    QString vwep;
    kzm::parseBotsCfg(bytes, bots, teams, vwep);
    if (bots.size() > kzm::MaxBots || teams.size() > kzm::MaxTeams)
        std::abort();
    for (const kzm::TeamEntry &team : teams)
        if (team.Members.size() > kzm::MaxMembers)
            std::abort();

    const QByteArray written = kzm::serialiseBotsCfg(bots, teams, vwep);
    // The section writers take a fast way for ASCII lines: they must give
    // the bytes of the line writers, which always put the line together as text.
    QByteArray expected = "[bots]\r\n";
    for (const kzm::BotEntry &bot : bots)
        expected += kzm::botLine(bot) + "\r\n";
    expected += "[teams]\r\n";
    for (const kzm::TeamEntry &team : teams)
        expected += kzm::teamLine(team) + "\r\n";
    expected += "[view weapons]\r\n" + vwep.toLocal8Bit() + "\r\n";
    if (written != expected)
        std::abort();
    QList<kzm::BotEntry> botsAgain;
    QList<kzm::TeamEntry> teamsAgain;
    QString vwepAgain;
    kzm::parseBotsCfg(written, botsAgain, teamsAgain, vwepAgain);
    // Bot lines as written always read back to the same entries.
    if (botsAgain != bots)
        std::abort();
    return 0;
}
