/*
 * Checks that the text the bot factory generates is text the bots.cfg reader takes back unchanged.
 * Bot lines built from known settings go through the reader, first one at a time and then wrapped
 * as a whole temporary file, and the entries that come out are compared with the values that went
 * in. Settings are compared as text, because the reader holds them that way.
 */
#include "bots/BotFactory.h"
#include "bots/BotsStore.h"

#include <gtest/gtest.h>

namespace kzm {
namespace {

QStringList settingsOf(const BotEntry &bot)
{
    return {bot.FiringAccuracy.text(), bot.Aggressiveness.text(), bot.CombatSkills.text(),
            bot.FavoriteWeapon.text(), bot.QuadFreak.text(),      bot.Camper.text(),
            bot.AveragePing.text()};
}

TEST(BotFactoryStore, GeneratedLineReadBackGivesExactlyItsValues)
{
    struct Row
    {
        BotSettings settings;
        QStringList expected;
    };
    const Row rows[] = {
        {{3, 4, 2, 7, 0, 1, 120}, {"3", "4", "2", "7", "0", "1", "120"}},
        {{1, 1, 1, 0, 0, 0, 1}, {"1", "1", "1", "0", "0", "0", "1"}},
        {{5, 5, 5, 9, 1, 1, 400}, {"5", "5", "5", "9", "1", "1", "400"}},
    };
    for (const Row &row : rows) {
        QString line = GeneratedBotLine(QStringLiteral("male"), QStringLiteral("grunt"), row.settings);
        ASSERT_TRUE(line.endsWith(QStringLiteral("\r\n")));
        // Cleaning and parsing work on a line without its ending, so the CR LF just asserted is
        // taken off first.
        line.chop(2);
        const std::optional<BotEntry> bot = parseBotLine(cleanBotsCfgLine(line));
        ASSERT_TRUE(bot.has_value()) << line.toStdString();
        EXPECT_EQ(bot->BotName, QStringLiteral("grunt"));
        EXPECT_EQ(bot->Model, QStringLiteral("male"));
        EXPECT_EQ(bot->Skin, QStringLiteral("grunt"));
        EXPECT_EQ(settingsOf(*bot), row.expected);
    }
}

TEST(BotFactoryStore, TempFileAddsTheBotsAfterThoseInTheTablesAndGivesBackTheViewWeapons)
{
    QList<BotEntry> bots(1);
    bots[0].BotName = QStringLiteral("Existing");
    QList<TeamEntry> teams;
    const QString lines =
        GeneratedBotLine(QStringLiteral("male"), QStringLiteral("grunt"), {3, 4, 2, 7, 0, 1, 120}) +
        GeneratedBotLine(QStringLiteral("male"), QStringLiteral("viper"), {2, 2, 2, 2, 1, 0, 9});
    QString vwep = QStringLiteral("stale");
    // The reader appends to the tables it is given, so the entry already there stays at index 0
    // and the new bots follow at 1 and 2. The view weapons text is replaced instead, which the
    // stale starting value shows.
    const auto error = parseBotsCfg(TempBotsFileText(lines, QStringLiteral("\"male\"\r\n")).toLocal8Bit(),
                                    bots, teams, vwep);
    ASSERT_FALSE(error.has_value()) << error->line.toStdString();
    ASSERT_EQ(bots.size(), 3);
    EXPECT_EQ(bots[1].BotName, QStringLiteral("grunt"));
    EXPECT_EQ(bots[2].BotName, QStringLiteral("viper"));
    EXPECT_EQ(settingsOf(bots[2]), QStringList({"2", "2", "2", "2", "1", "0", "9"}));
    EXPECT_TRUE(teams.isEmpty());
    EXPECT_EQ(vwep, QStringLiteral("\"male\"\r\n"));
}

} // namespace
} // namespace kzm
