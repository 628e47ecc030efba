#include "bots/BotsCfgNames.h"

#include <gtest/gtest.h>

namespace kzm {
namespace {

TEST(BotsCfgNames, RefusesOnlyCharactersThatBreakTheFile)
{
    struct Case
    {
        QString name;
        bool bot;  // fits as a bot name
        bool team; // fits as a team name or abbreviation
    };
    const Case cases[] = {
        {QStringLiteral("Alpha Bravo"), true, true},
        {QStringLiteral("Sl/ash;$x"), true, true},
        {QStringLiteral("Br[ac]ket"), true, false},
        {QStringLiteral("Qu\"ote"), false, false},
        {QStringLiteral("Ha#sh"), false, false},
        {QStringLiteral("Back\\slash"), false, false},
        {QStringLiteral("St*ar"), false, false},
        {QStringLiteral("Ta\tb"), false, false},
        {QStringLiteral("Line\nbreak"), false, false},
        {QStringLiteral("Carriage\rreturn"), false, false},
        {QString(), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(fitsBotsCfg(c.name, BotsCfgField::BotName), c.bot);
        EXPECT_EQ(fitsBotsCfg(c.name, BotsCfgField::TeamName), c.team);
        EXPECT_EQ(fitsBotsCfg(c.name, BotsCfgField::TeamAbbrev), c.team);
    }
    EXPECT_TRUE(botsCfgRefusedNameText(BotsCfgField::TeamName).contains(QStringLiteral("[")));
    EXPECT_FALSE(botsCfgRefusedNameText(BotsCfgField::BotName).contains(QStringLiteral("[")));
}

TEST(BotsCfgNames, CharactersAreCountedAsCodePoints)
{
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    struct Case
    {
        QString text;
        qsizetype characters;
    };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("Alpha"), 5},
        {QString::fromUtf8("\xC3\x89mile"), 5},
        {QString::fromUtf8("A\xF0\x9F\x98\x80"), 2},
        {QString::fromUtf8("\xF0\x9F\x98\x80\xF3\xBE\x93\x87"), 2},
        // A half without its partner is a character of its own.
        {QString(high), 1},
        {QString(low) + high, 2},
        {QString(high) + high + low, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(botsCfgCharacterCount(c.text), c.characters) << c.text.size();
}

} // namespace
} // namespace kzm
