#include "support/EightBitText.h"
#include "bots/BotsCfgNames.h"

#include "bots/BotsStore.h"

#include <gtest/gtest.h>

namespace kzm {
namespace {

// Writes the name into the field of entries (each field in every kind of
// line it can stand in) and reads the file back: true when it comes back as
// written, and the texts around it too.
bool readsBack(const QString &name, BotsCfgField field)
{
    const QString a = QStringLiteral("a");
    BotEntry bot{
        QStringLiteral("Bot"), QStringLiteral("male"), QStringLiteral("grunt"), {}, {}, {}, {}, {}, {}, {}};
    for (BotSetting *s : {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills, &bot.FavoriteWeapon,
                          &bot.QuadFreak, &bot.Camper, &bot.AveragePing})
        *s = BotSetting::fromText(QStringLiteral("1"));
    QList<BotEntry> bots;
    QList<TeamEntry> teams{
        {QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("male"), QStringLiteral("grunt"), {a}}};
    QString vwep;
    switch (field) {
    case BotsCfgField::BotName:
        bot.BotName = name;
        bots = {bot};
        // A member of a team with a model and of one without.
        teams = {{QStringLiteral("T"),
                  QStringLiteral("A"),
                  QStringLiteral("male"),
                  QStringLiteral("grunt"),
                  {name}},
                 {QStringLiteral("U"),
                  QStringLiteral("B"),
                  QStringLiteral("None"),
                  QStringLiteral("None"),
                  {name}}};
        break;
    case BotsCfgField::TeamName:
        teams[0].TeamName = name;
        break;
    case BotsCfgField::TeamAbbrev:
        teams[0].TeamAbbrev = name;
        break;
    case BotsCfgField::Model:
        bot.Model = name;
        bots = {bot};
        teams[0].TeamModel = name;
        break;
    case BotsCfgField::Skin:
        bot.Skin = name;
        bots = {bot};
        teams[0].TeamSkin = name;
        break;
    case BotsCfgField::VWepModel:
        vwep = QLatin1Char('"') + name + QStringLiteral("\"\r\n");
        break;
    }
    QList<BotEntry> botsRead;
    QList<TeamEntry> teamsRead;
    QString vwepRead;
    if (parseBotsCfg(serialiseBotsCfg(bots, teams, vwep), botsRead, teamsRead, vwepRead))
        return false;
    return botsRead == bots && teamsRead == teams && vwepRead == vwep;
}

TEST(BotsCfgNames, RefusesOnlyCharactersThatBreakTheFile)
{
    using F = BotsCfgField;
    const F fields[] = {F::BotName, F::TeamName, F::TeamAbbrev, F::Model, F::Skin, F::VWepModel};
    struct Case
    {
        QString name;
        // Fits as: Bot name, Team name, team Abbreviation, Model, Skin,
        // View-weapons model; "-" refused, "." refused although this reader
        // gives it back: the game's own reader ends a line at a lone LF, and
        // a view-weapons name at a quote.
        const char *fits;
    };
    const Case cases[] = {
        {QStringLiteral("Alpha Bravo"), "BTAMSV"},
        {QStringLiteral("Sl/ash;$x"), "-TA-SV"},
        {QStringLiteral("Br[ac]ket"), "B----V"},
        {QStringLiteral("x]y"), "BTAMSV"},
        {QString::fromUtf8("Sm\xF0\x9F\x98\x80le"), "BTAMSV"},
        {QStringLiteral("Qu\"ote"), "-----."},
        {QStringLiteral("Ha#sh"), "------"},
        {QStringLiteral("Back\\slash"), "------"},
        {QStringLiteral("St*ar"), "------"},
        {QStringLiteral("Ta\tb"), "------"},
        {QStringLiteral("Carriage\rreturn"), "------"},
        {QStringLiteral("Line\nbreak"), "......"},
    };
    for (const Case &c : cases) {
        // A name this system's files cannot hold is refused before any field sees it.
        if (!test::filesCanHold(c.name))
            continue;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(c.name.toStdString() + " as " + "BTAMSV"[i]);
            EXPECT_EQ(fitsBotsCfg(c.name, fields[i]), c.fits[i] != '-' && c.fits[i] != '.');
            // Otherwise the rule is the reader's: what it refuses does not
            // come back as written, what it lets through does.
            EXPECT_EQ(readsBack(c.name, fields[i]), c.fits[i] != '-');
        }
    }
    EXPECT_TRUE(fitsBotsCfg(QString(), BotsCfgField::BotName));
    EXPECT_TRUE(fitsBotsCfg(QString(), BotsCfgField::TeamName));
    EXPECT_TRUE(botsCfgRefusedNameText(BotsCfgField::TeamName).contains(QStringLiteral("[")));
    EXPECT_FALSE(botsCfgRefusedNameText(BotsCfgField::BotName).contains(QStringLiteral("[")));
    EXPECT_TRUE(botsCfgRefusedNameText(BotsCfgField::BotName).contains(QStringLiteral("/")));
    EXPECT_TRUE(botsCfgRefusedNameText(BotsCfgField::Model).contains(QStringLiteral("[ /")));
    EXPECT_FALSE(botsCfgRefusedNameText(BotsCfgField::VWepModel).contains(QStringLiteral("[")));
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
        EXPECT_EQ(characterCount(c.text), c.characters) << c.text.size();
}

} // namespace
} // namespace kzm
