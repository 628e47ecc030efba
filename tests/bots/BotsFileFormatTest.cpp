/*
 * Pins down the bots.cfg format from both sides: the exact bytes the writer gives and what the
 * reader makes of well-formed, odd and broken text. Most tests pass bytes through a small parse
 * helper that starts with empty tables and keeps the entries and the error together, so a test can
 * also see what was read before a failure. Many then write the result and read it again, since
 * written text must be stable from the first write on. The last tests cover the value type of a
 * single setting, held either as text or as an integer.
 */
#include "bots/BotsCfgFormat.h"
#include "support/EightBitText.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace kzm {
namespace {

// Makes a setting of the text kind, the kind the reader produces. It is not equal to an integer
// setting of the same number, so expected entries for the reader have to be built with this
// helper.
BotSetting t(const char *text)
{
    return BotSetting::fromText(QString::fromLatin1(text));
}
BotSetting n(qint16 value)
{
    return BotSetting::fromInteger(value);
}

// Its settings are already in the form the reader gives, such as a ping of "100" for "0100" in a
// file, so it can be compared directly with a parsed entry.
BotEntry alpha()
{
    return BotEntry{QStringLiteral("Alpha"),
                    QStringLiteral("male"),
                    QStringLiteral("grunt"),
                    t("3"),
                    t("4"),
                    t("2"),
                    t("7"),
                    t("0"),
                    t("1"),
                    t("100")};
}

TeamEntry red()
{
    return TeamEntry{QStringLiteral("Red"),
                     QStringLiteral("RD"),
                     QStringLiteral("male"),
                     QStringLiteral("grunt"),
                     {QStringLiteral("Alpha"), QStringLiteral("Bravo")}};
}

// Everything one read gives, filled from empty tables. On an error the entries read before the
// failing line are still in the lists.
struct Parsed
{
    QList<BotEntry> bots;
    QList<TeamEntry> teams;
    QString vwep;
    std::optional<BotsCfgParseError> error;
};

Parsed parse(const QByteArray &bytes)
{
    Parsed p;
    p.error = parseBotsCfg(bytes, p.bots, p.teams, p.vwep);
    return p;
}

// The bot line column by column: items start at 1, 15, 29, ... and each is
// followed by blanks up to the next zone.
QByteArray zoned(const QList<QByteArray> &items)
{
    QByteArray line;
    for (int i = 0; i < items.size(); ++i) {
        // Pads up to column i * 14 counted from 0: after the 7 characters of "Alpha" in quotes, 7
        // blanks bring the second item to column 14. Bytes are counted, so items have to be plain
        // ASCII, and each must be shorter than its zone.
        if (i > 0)
            line.append(QByteArray(i * 14 - line.size(), ' '));
        line += items[i];
    }
    return line;
}

TEST(BotsFileWriter, WorkedExampleComesOutByteForByte)
{
    const QByteArray botLineExpected =
        zoned({"\"Alpha\"", "\"male/grunt\"", "3", "4", "2", "7", "0", "1", "100"});
    // Eight items start a new zone after them, 8 * 14 = 112 columns, and the ping "100" adds 3
    // without padding. Column 28 then holds the accuracy and column 98 = 7 * 14 the camper switch.
    ASSERT_EQ(botLineExpected.size(), 115);
    EXPECT_EQ(botLineExpected.indexOf("\"male"), 14);
    EXPECT_EQ(botLineExpected.at(28), '3');
    EXPECT_EQ(botLineExpected.at(98), '1');

    // The view weapons text brings its own line ending and the writer adds one more, so the file
    // ends with an empty line.
    const QByteArray expected = "[bots]\r\n" + botLineExpected +
                                "\r\n"
                                "[teams]\r\n"
                                "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n"
                                "[view weapons]\r\n"
                                "\"male\"\r\n"
                                "\r\n";
    EXPECT_EQ(serialiseBotsCfg({alpha()}, {red()}, QStringLiteral("\"male\"\r\n")), expected);
}

TEST(BotsFileWriter, WorkedExampleReadFromAFileComesBackTheSame)
{
    // One file with the liberties a reader must accept: comments, headers in other cases, a tab
    // between names, an empty line between sections, a leading zero in the ping and a blank before
    // the member brackets.
    const QByteArray file = "# my bots\r\n"
                            "[Bots]\r\n"
                            "\"Alpha\"\t \"male/grunt\"  3 4 2 7 0 1 0100   # the first\r\n"
                            "\r\n"
                            "[TEAMS]\r\n"
                            "\"Red\"   \"RD\"  \"male/grunt\"  [\"Alpha\" \"Bravo\"]\r\n"
                            "[view weapons]\r\n"
                            "\"male\"  * trailing\r\n";
    const Parsed p = parse(file);
    ASSERT_FALSE(p.error);
    ASSERT_EQ(p.bots.size(), 1);
    EXPECT_EQ(p.bots[0], alpha());
    ASSERT_EQ(p.teams.size(), 1);
    EXPECT_EQ(p.teams[0], red());
    // The comment is cut off but the two blanks before it stay, as view weapons lines are kept as
    // text and not taken apart.
    EXPECT_EQ(p.vwep, QStringLiteral("\"male\"  \r\n"));

    const QByteArray written = serialiseBotsCfg(p.bots, p.teams, p.vwep);
    const Parsed again = parse(written);
    ASSERT_FALSE(again.error);
    EXPECT_EQ(again.bots, p.bots);
    EXPECT_EQ(again.teams, p.teams);
    EXPECT_EQ(again.vwep, p.vwep);
    // The first write may tidy the layout, but from then on reading and writing must give the same
    // bytes. This also shows that the empty line added at the end does not pile up in the view
    // weapons text.
    EXPECT_EQ(serialiseBotsCfg(again.bots, again.teams, again.vwep), written);
}

TEST(BotsFileWriter, IntegerSettingsGetABlankBeforeAndAfter)
{
    BotEntry bot = alpha();
    bot.FiringAccuracy = n(3);
    bot.Aggressiveness = n(4);
    bot.CombatSkills = n(2);
    bot.FavoriteWeapon = n(7);
    bot.QuadFreak = n(0);
    bot.Camper = n(-1);
    bot.AveragePing = n(100);
    const QByteArray line = botLine(bot);
    EXPECT_EQ(line,
              zoned({"\"Alpha\"", "\"male/grunt\"", " 3 ", " 4 ", " 2 ", " 7 ", " 0 ", "-1 ", " 100 "}));
    // The leading blank takes the zone's first column, so the digit of an integer stands one
    // column further right than that of a text setting.
    EXPECT_EQ(line.mid(28, 3), " 3 ");
    EXPECT_TRUE(line.endsWith(" 100 "));

    // Read back, the values are the same numbers held as text.
    const Parsed p = parse("[bots]\r" + line + "\r");
    ASSERT_FALSE(p.error);
    ASSERT_EQ(p.bots.size(), 1);
    EXPECT_EQ(p.bots[0].FiringAccuracy, t("3"));
    EXPECT_EQ(p.bots[0].Camper, t("0")); // "-" alone is no number; the "1" became the ping's first digit
    EXPECT_EQ(p.bots[0].AveragePing, t("1100"));
}

TEST(BotsFileWriter, ItemFillingItsZoneIsStillFollowedByABlank)
{
    BotEntry bot = alpha();
    // With 14 characters the name fills columns 0 to 13. The blank that must follow falls into the
    // next zone, so the model moves on to the one after it, at column 28, and columns 14 to 27
    // stay empty.
    bot.BotName = QStringLiteral("Twelve chars"); // 14 with the quotes
    const QByteArray line = botLine(bot);
    EXPECT_EQ(line.indexOf("\"male/grunt\""), 28);
    EXPECT_EQ(line.mid(14, 14), QByteArray(14, ' '));
    const Parsed p = parse("[bots]\r\n" + line + "\r\n");
    ASSERT_EQ(p.bots.size(), 1);
    EXPECT_EQ(p.bots[0], bot);
}

TEST(BotsFileWriter, TeamWithoutModelInAnyCaseIsWrittenAsTwoQuotesAndReadAsNone)
{
    for (const char *none : {"None", "none", "NONE", "nOnE"}) {
        TeamEntry team = red();
        team.TeamModel = QString::fromLatin1(none);
        team.TeamSkin = QString::fromLatin1(none);
        const QByteArray line = teamLine(team);
        EXPECT_EQ(line, "\"Red\" \"RD\" \"\"[\"Alpha\" \"Bravo\" ]") << none;
        const Parsed p = parse("[bots]\r\n[teams]\r\n" + line + "\r\n");
        // Between the two quotes there is no "/", so the reader finds no model and sets both
        // fields to "None", whatever case they had before.
        ASSERT_EQ(p.teams.size(), 1) << none;
        EXPECT_EQ(p.teams[0].TeamModel, QStringLiteral("None"));
        EXPECT_EQ(p.teams[0].TeamSkin, QStringLiteral("None"));
        EXPECT_EQ(p.teams[0].Members, red().Members);
    }
    // Only one of the two "None" still writes the pair.
    TeamEntry half = red();
    half.TeamModel = QStringLiteral("None");
    EXPECT_EQ(teamLine(half), "\"Red\" \"RD\" \"None/grunt\"[\"Alpha\" \"Bravo\" ]");
}

TEST(BotsFileWriter, EntriesWithEmptyNamesDoNotHideTheOnesAfterThem)
{
    // The empty names stand before further entries, so a reader or writer that took an empty name
    // for the end of the table would lose "Bravo" and the second team.
    BotEntry unnamed = alpha();
    unnamed.BotName.clear();
    BotEntry bravo = alpha();
    bravo.BotName = QStringLiteral("Bravo");
    TeamEntry unnamedTeam = red();
    unnamedTeam.TeamName.clear();
    const QByteArray written = serialiseBotsCfg({alpha(), unnamed, bravo}, {unnamedTeam, red()}, QString());
    const Parsed p = parse(written);
    ASSERT_FALSE(p.error);
    ASSERT_EQ(p.bots.size(), 3);
    EXPECT_EQ(p.bots[1].BotName, QString());
    EXPECT_EQ(p.bots[2].BotName, QStringLiteral("Bravo"));
    ASSERT_EQ(p.teams.size(), 2);
    EXPECT_EQ(p.teams[0].TeamName, QString());
    EXPECT_EQ(p.teams[1], red());
}

TEST(BotsFileWriter, EmptyStoreGivesTheThreeHeadersAndAnEmptyLine)
{
    EXPECT_EQ(serialiseBotsCfg({}, {}, QString()), "[bots]\r\n[teams]\r\n[view weapons]\r\n\r\n");
}

// ---------------------------------------------------------------------------

TEST(BotsFileReader, LinesEndAtCrOrCrLfButNotAtALoneLf)
{
    // The line that stops the read shows where the reader's lines end: its
    // number counts every line, empty ones too, and it is given as read.
    struct Case
    {
        QByteArray bytes;
        int lineNumber;
        QString line;
    };
    const Case cases[] = {
        {"[bots]\r\n\"A\" \"m/s\" 1 1 1 1 1 1 0\rbad\nline\r\n", 3, QStringLiteral("bad\nline")},
        {"[bots]\r\r\nbad", 3, QStringLiteral("bad")},
        {"[bots]\rbad\r", 2, QStringLiteral("bad")},
        {"[bots]\r\n\"A\" \"m/s\" 1 1 1 1 1 1 0\n\"B\" \"m/s\" 1 1 1 1 1 1 0\r\nbad", 3,
         QStringLiteral("bad")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const Parsed p = parse(c.bytes);
        ASSERT_TRUE(p.error.has_value());
        EXPECT_EQ(p.error->lineNumber, c.lineNumber);
        EXPECT_EQ(p.error->line, c.line);
    }
    const Parsed empty = parse("");
    EXPECT_FALSE(empty.error.has_value());
    EXPECT_TRUE(empty.bots.isEmpty());
}

TEST(BotsFileReader, CleaningCutsAtCommentMarksAndDropsTabs)
{
    struct Row
    {
        const char *in;
        const char *out;
    };
    // The earliest of the three marks wins, whichever it is. Tabs are removed, not turned into
    // blanks, so the texts around them end up side by side. Blanks before a mark stay, which
    // matters for headers.
    const Row rows[] = {
        {"abc#def", "abc"},      {"a\\b#c", "a"},
        {"a*b\\c", "a"},         {"\t\"x\"\t\"m/s\"\t1", "\"x\"\"m/s\"1"},
        {"#only a comment", ""}, {"[BOTS]   # remark", "[BOTS]   "},
    };
    for (const Row &row : rows)
        EXPECT_EQ(cleanBotsCfgLine(QString::fromLatin1(row.in)), QString::fromLatin1(row.out)) << row.in;
}

TEST(BotsFileReader, LfOnlyFileIsOneLineAndReadsNothing)
{
    // Without a CR the whole text is a single line that equals no header. No section is open at
    // that point, and lines outside a section are passed over without an error.
    const Parsed p = parse("[bots]\n\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\n[teams]\n");
    EXPECT_FALSE(p.error);
    EXPECT_TRUE(p.bots.isEmpty());
    EXPECT_TRUE(p.teams.isEmpty());
    EXPECT_TRUE(p.vwep.isEmpty());
}

TEST(BotsFileReader, HeaderFollowedByACommentOpensNothing)
{
    // Cleaning leaves "[BOTS]" with three blanks behind it, and a header has to match exactly, so
    // the section never opens and the bot line is ignored.
    const Parsed closed = parse("[BOTS]   # the bots\r\n\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n");
    EXPECT_FALSE(closed.error);
    EXPECT_TRUE(closed.bots.isEmpty());

    // With the bots section already open the line is a bot line, and without quotes an error.
    const Parsed open = parse("[bots]\r\n\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n[teams]   # teams\r\n");
    ASSERT_TRUE(open.error);
    EXPECT_EQ(open.error->lineNumber, 3);
    EXPECT_EQ(open.error->line, QStringLiteral("[teams]   # teams"));
    EXPECT_EQ(open.bots.size(), 1);
}

TEST(BotsFileReader, TeamsBeforeBotsAreIgnoredAndEverythingAfterTheBotsHeaderIsATeamLine)
{
    // The [teams] header takes effect even before [bots], but its lines are dropped until the bots
    // section is open. After that the teams section still counts as reached, so the "Red" line is
    // read as a team and not as a bot.
    const Parsed p = parse("[teams]\r\n"
                           "\"Blue\" \"BL\" \"\"[\"Zed\" ]\r\n"
                           "[bots]\r\n"
                           "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n");
    ASSERT_FALSE(p.error);
    EXPECT_TRUE(p.bots.isEmpty());
    ASSERT_EQ(p.teams.size(), 1);
    EXPECT_EQ(p.teams[0], red());
}

TEST(BotsFileReader, ViewWeaponsWithoutTeamsSectionAreIgnored)
{
    const Parsed p = parse("[bots]\r\n[view weapons]\r\n\"male\"\r\n");
    ASSERT_FALSE(p.error);
    // The "male" line is dropped entirely: it is not taken as a bot line either, as that would be
    // an error for want of a "/".
    EXPECT_TRUE(p.vwep.isEmpty());
    EXPECT_TRUE(p.bots.isEmpty());
}

TEST(BotsFileReader, SettingsAreOneCharacterEachAndTheRestIsThePing)
{
    struct Row
    {
        const char *settings;
        std::array<const char *, 7> expected;
    };
    // Blanks between settings are skipped, not used as separators, which is why "342701" reads
    // like the spaced form. A character that is no digit gives 0. The ping takes the number at the
    // start of what is left, so "-25ms" gives -25, "1.50" is held as "1.5", and a missing or
    // unreadable one gives 0.
    const Row rows[] = {
        {"3 4 2 7 0 1 100", {"3", "4", "2", "7", "0", "1", "100"}},
        {"10 3 2 7 0 1 50", {"1", "0", "3", "2", "7", "0", "150"}}, // a two-digit accuracy shifts the rest
        {"x 4 2 7 0 1 0100", {"0", "4", "2", "7", "0", "1", "100"}},
        {"342701", {"3", "4", "2", "7", "0", "1", "0"}},
        {"3 4 2 7 0 1 -25ms", {"3", "4", "2", "7", "0", "1", "-25"}},
        {"3 4 2 7 0 1 1.50", {"3", "4", "2", "7", "0", "1", "1.5"}},
        {"3 4 2 7 0 1 abc", {"3", "4", "2", "7", "0", "1", "0"}},
    };
    for (const Row &row : rows) {
        const QByteArray file = QByteArray("[bots]\r\n\"Alpha\" \"male/grunt\" ") + row.settings + "\r\n";
        const Parsed p = parse(file);
        ASSERT_FALSE(p.error) << row.settings;
        ASSERT_EQ(p.bots.size(), 1);
        const BotEntry &b = p.bots[0];
        // Listed in the order of the file, so that an index means the same setting here and in the
        // expected row.
        const BotSetting got[] = {b.FiringAccuracy, b.Aggressiveness, b.CombatSkills, b.FavoriteWeapon,
                                  b.QuadFreak,      b.Camper,         b.AveragePing};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(got[i].text(), QString::fromLatin1(row.expected[i]))
                << row.settings << " setting " << i;
            EXPECT_FALSE(got[i].isInteger());
        }
    }
}

TEST(BotsFileReader, NameModelAndSkinAreTakenByQuotePositions)
{
    const Parsed p = parse("[bots]\r\n"
                           "\"Sir Bot\" \"cyborg/ps9000\" 1 2 3 4 1 0 20\r\n"
                           "xAlpha\" \"male/grunt\" 1 2 3 4 1 0 20\r\n"
                           "\"\" \"male/grunt\" 1 2 3 4 1 0 20\r\n");
    ASSERT_FALSE(p.error);
    ASSERT_EQ(p.bots.size(), 3);
    EXPECT_EQ(p.bots[0].BotName, QStringLiteral("Sir Bot"));
    EXPECT_EQ(p.bots[0].Model, QStringLiteral("cyborg"));
    EXPECT_EQ(p.bots[0].Skin, QStringLiteral("ps9000"));
    // The first character is skipped whatever it is.
    EXPECT_EQ(p.bots[1].BotName, QStringLiteral("Alpha"));
    EXPECT_EQ(p.bots[1].Model, QStringLiteral("male"));
    // The skipped character is the opening quote, and the next quote follows at once, so the name
    // is empty without being an error.
    EXPECT_EQ(p.bots[2].BotName, QString());
    EXPECT_EQ(p.bots[2].Skin, QStringLiteral("grunt"));
}

TEST(BotsFileReader, MalformedLinesAreParseErrorsNamingTheirLine)
{
    const char *badBotLines[] = {
        "Alpha male/grunt 3 4 2 7 0 1 100",           // no quotes
        "\"Alpha \"male/grunt\" 3 4 2 7 0 1",         // quote missing: settings run short
        "\"Alpha\" \"malegrunt\" 3 4 2 7 0 1 100",    // no slash
        "\"Alpha\" \"male/grunt 3 4 2 7 0 1 100",     // no closing quote
        "\"Alpha\" \"male/grunt\" 3 4 2 7 0",         // five settings
        "\"Alpha\" \"male\" 3/4 2 7 0 1 100",         // slash after the quote
        "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 1e999", // a ping beyond any number
    };
    for (const char *line : badBotLines) {
        // The bad line is the fourth, after a comment, an empty line and the header. A good line
        // follows it to show that reading stops at the error and does not go on to later entries.
        const Parsed p =
            parse(QByteArray("# c\r\n\r\n[bots]\r\n") + line + "\r\n\"B\" \"m/s\" 1 1 1 1 1 1 1\r\n");
        ASSERT_TRUE(p.error) << line;
        EXPECT_EQ(p.error->lineNumber, 4) << line;
        EXPECT_EQ(p.error->line, QString::fromLatin1(line));
        EXPECT_TRUE(p.bots.isEmpty());
    }
    // A team line needs three quotes after its first character; "Red" "RD [] has two of them. If a
    // "/" follows the fourth quote, a further quote must close the skin.
    const char *badTeamLines[] = {
        "\"Red\" \"RD\" [\"Alpha\" \"Bravo]", // a member without its closing quote
        "\"Red\" \"RD []",                    // fewer than three quotes after the first character
        "\"Red\" \"RD\" \"male/grunt",        // no quote after the skin
        "Red",
    };
    for (const char *line : badTeamLines) {
        const Parsed p = parse(QByteArray("[bots]\r\n[teams]\r\n") + line + "\r\n");
        ASSERT_TRUE(p.error) << line;
        EXPECT_EQ(p.error->lineNumber, 3) << line;
        EXPECT_EQ(p.error->line, QString::fromLatin1(line));
    }
}

TEST(BotsFileReader, TeamMembersComeFromTheBracketsUpToTheLastCharacter)
{
    // The slots are read in pairs of quotes between the "[" and the line's last character, so "B"
    // behind the empty slot is not taken.
    const Parsed p = parse("[bots]\r\n[teams]\r\n"
                           "\"Red\" \"RD\" \"\"[\"Sir Bot\" \"\" \"B\"]\r\n"
                           "\"Blue\" \"BL\" \"\"[]\r\n");
    ASSERT_FALSE(p.error);
    ASSERT_EQ(p.teams.size(), 2);
    // The first empty slot ends the list.
    EXPECT_EQ(p.teams[0].Members, QStringList{QStringLiteral("Sir Bot")});
    EXPECT_TRUE(p.teams[1].Members.isEmpty());
    EXPECT_EQ(p.teams[1].TeamModel, QStringLiteral("None"));
}

// ---------------------------------------------------------------------------
// Lines through a read and a write: the bytes of one line in, the bytes the
// writer gives for what was read.

QByteArray writtenBotLine(const QByteArray &line)
{
    // Failures come back as text instead of failing an assertion, so a table of cases can name
    // "parse error" as the expected result.
    const Parsed p = parse("[bots]\r\n" + line + "\r\n");
    if (p.error)
        return "parse error";
    if (p.bots.size() != 1)
        return QByteArray::number(p.bots.size()) + " bots";
    const QByteArray file = serialiseBotsCfg(p.bots, {}, QString());
    // The header with its line ending takes 8 bytes, and the bot line runs from there to the CR LF
    // before the next header.
    return file.mid(8, file.indexOf("\r\n[teams]") - 8);
}

QByteArray writtenTeamLine(const QByteArray &line)
{
    const Parsed p = parse("[bots]\r\n[teams]\r\n" + line + "\r\n");
    if (p.error)
        return "parse error";
    if (p.teams.size() != 1)
        return QByteArray::number(p.teams.size()) + " teams";
    const QByteArray file = serialiseBotsCfg({}, p.teams, QString());
    // With no bots written, the two headers and their line endings take 8 + 9 = 17 bytes before
    // the team line.
    return file.mid(17, file.indexOf("\r\n[view weapons]") - 17);
}

// One row of a read-and-write table: a description printed on failure, the line read, and the line
// written for it or "parse error".
struct LineCase
{
    const char *what;
    QByteArray in;
    QByteArray out;
};

// U+1F600 and U+FE4C7, each four bytes in UTF-8 and a surrogate pair in a QString.
const QByteArray Smile = "\xF0\x9F\x98\x80";
const QByteArray Plane15 = "\xF3\xBE\x93\x87";

QByteArray blanks(int count)
{
    return QByteArray(count, ' ');
}

// The seven settings from column 29 on: one character each, then the ping.
QByteArray settingZones(const char *six, const char *ping)
{
    // Each character with 13 blanks fills one zone of 14 columns. The ping comes last and gets no
    // padding.
    QByteArray out;
    for (int i = 0; i < 6; ++i)
        out += six[i] + blanks(13);
    return out + ping;
}

TEST(BotsFileCharacters, ACharacterOutsideTheBmpCountsAsOneInEveryStepThatCounts)
{
    // The lines pass through this system's text encoding, and where that has no form for the
    // character the expected bytes could not come out.
    if (!test::filesCanHold(QString::fromUtf16(u"\U0001F600")))
        GTEST_SKIP() << "this system's text files cannot hold a character outside the basic plane";
    const QByteArray settings = " 3 4 2 7 0 1 100";
    const QByteArray alpha = "\"Alpha\"" + blanks(7);
    const QByteArray maleGrunt = "\"male/grunt\"" + blanks(2);
    // In the first case the leading pair is skipped whole, the next quote closes an empty name,
    // and a lone "/" between quotes gives an empty model and skin. The characters a, p, r, two
    // quotes and "]" then use up the six settings, each 0, and leave no ping. For the padding, a
    // name of A and one pair counts as 4 columns with its quotes, so 10 blanks follow although it
    // takes 7 bytes.
    const LineCase bots[] = {
        {"the fuzzer's line: the skipped first character is the whole pair",
         "\xF0\xBE\x93\x87\"\"/\"apr\"\"]",
         "\"\"" + blanks(12) + "\"/\"" + blanks(11) + settingZones("000000", "0")},
        {"a pair skipped before the name", Smile + "Alpha\" \"male/grunt\"" + settings,
         alpha + maleGrunt + settingZones("342701", "100")},
        {"a pair in the name fills one column", "\"A" + Smile + "\" \"male/grunt\"" + settings,
         "\"A" + Smile + "\"" + blanks(10) + maleGrunt + settingZones("342701", "100")},
        {"pairs in model and skin fill one column each",
         "\"Alpha\" \"m" + Plane15 + "/s" + Smile + "\"" + settings,
         alpha + "\"m" + Plane15 + "/s" + Smile + "\"" + blanks(7) + settingZones("342701", "100")},
        {"a character of the BMP fills one column too", "\"\xC3\x89mile\" \"male/grunt\"" + settings,
         "\"\xC3\x89mile\"" + blanks(7) + maleGrunt + settingZones("342701", "100")},
        {"a pair as a setting is one setting, no digit",
         "\"Alpha\" \"male/grunt\" " + Smile + " 4 2 7 0 1 100",
         alpha + maleGrunt + settingZones("042701", "100")},
        {"a pair as the sixth setting leaves the ping whole",
         "\"Alpha\" \"male/grunt\" 3 4 2 7 0 " + Smile + " 50",
         alpha + maleGrunt + settingZones("342700", "50")},
    };
    for (const LineCase &c : bots)
        EXPECT_EQ(writtenBotLine(c.in), c.out) << c.what;

    const LineCase teams[] = {
        {"a pair skipped before the team's name", Smile + "Red\" \"RD\" \"male/grunt\"[\"Alpha\" ]",
         "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" ]"},
        {"pairs in every text of a team line",
         "\"R" + Smile + "\" \"" + Plane15 + "\" \"m" + Smile + "/s" + Smile + "\"[\"" + Smile + "\" ]",
         "\"R" + Smile + "\" \"" + Plane15 + "\" \"m" + Smile + "/s" + Smile + "\"[\"" + Smile + "\" ]"},
    };
    for (const LineCase &c : teams)
        EXPECT_EQ(writtenTeamLine(c.in), c.out) << c.what;
}

TEST(BotsFileTeamLines, EveryFormTheReadingAcceptsIsReadAndWrittenByTheWritersRules)
{
    // The cases turn on the quotes after the first character: the third closes the abbreviation,
    // and a fourth, if there is one, is taken as the start of the model. Model and skin exist only
    // if a "/" comes after that fourth quote. Members are found separately, from the first "[" on,
    // so the same text can serve as both, as in "a/b".
    const LineCase cases[] = {
        {"three quotes after the first character and no model: no members", "\"Solo\" \"S\" []",
         "\"Solo\" \"S\" \"\"[]"},
        {"no blank before the brackets either", "\"Solo\" \"S\"[]", "\"Solo\" \"S\" \"\"[]"},
        {"without a fourth quote a \"/\" in the name is no model", "\"So/lo\" \"S\" []",
         "\"So/lo\" \"S\" \"\"[]"},
        {"the fourth quote opens a member: no \"/\" after it, no model", "\"Solo\" \"S\" [\"a\" \"b\"]",
         "\"Solo\" \"S\" \"\"[\"a\" \"b\" ]"},
        {"a \"/\" after the fourth quote is model and skin, even in a member", "\"Solo\" \"S\" [\"a/b\"]",
         "\"Solo\" \"S\" \"a/b\"[\"a/b\" ]"},
        {"two quotes for the model", "\"T\" \"A\" \"\" []", "\"T\" \"A\" \"\"[]"},
        {"a model without \"/\" is no model", "\"T\" \"A\" \"male\" [\"a\"]", "\"T\" \"A\" \"\"[\"a\" ]"},
        {"None in any case is written as two quotes", "\"T\" \"A\" \"none/NONE\"[\"a\"]",
         "\"T\" \"A\" \"\"[\"a\" ]"},
        {"the first empty slot ends the members", "\"T\" \"A\" \"male/grunt\" [\"a\" \"\" \"b\"]",
         "\"T\" \"A\" \"male/grunt\"[\"a\" ]"},
        {"an empty first slot leaves no member", "\"T\" \"A\" \"male/grunt\" [\"\" \"b\"]",
         "\"T\" \"A\" \"male/grunt\"[]"},
        {"without \"[\" the members are the line but its last character", "\"T\" \"A\" \"male/grunt\"]",
         "\"T\" \"A\" \"male/grunt\"[\"T\" \"A\" \"male/grunt\" ]"},
        {"the last character is a whole character outside the BMP", "\"T\" \"A\" \"\"[\"a\"" + Smile,
         "\"T\" \"A\" \"\"[\"a\" ]"},
        {"fewer than three quotes after the first character", "\"Solo\" \"S []", "parse error"},
        {"a model without the quote after its skin", "\"T\" \"A\" \"male/grunt", "parse error"},
        {"a member without its partner quote", "\"T\" \"A\" [\"a]", "parse error"},
    };
    for (const LineCase &c : cases)
        EXPECT_EQ(writtenTeamLine(c.in), c.out) << c.what;

    // What the writer gives reads back the same, and is written the same again.
    for (const LineCase &c : cases) {
        // Refused lines have no written form that could be read again.
        if (c.out == "parse error")
            continue;
        EXPECT_EQ(writtenTeamLine(c.out), c.out) << c.what;
    }
}

TEST(BotsFileTeamLines, SlotsAfterTheFirstEmptyOneStillCountTowardsTheLimit)
{
    // Two slots stand here, one filled and one empty, and the loop adds MaxMembers - 2 more, so
    // the line holds exactly the limit. One further slot is refused, though just the first would
    // have been kept as a member.
    QByteArray line = "\"Big\" \"BG\" \"\"[\"a\" \"\" ";
    for (int i = 2; i < MaxMembers; ++i)
        line += "\"m" + QByteArray::number(i) + "\" ";
    EXPECT_EQ(writtenTeamLine(line + "]"), "\"Big\" \"BG\" \"\"[\"a\" ]");
    EXPECT_EQ(writtenTeamLine(line + "\"one more\" ]"), "parse error");
}

TEST(BotsFileTeamLines, MembersAreWalkedUpToTheFirstEmptySlotWhoeverFilledThem)
{
    struct Case
    {
        QStringList members;
        qsizetype count;
        QByteArray written;
    };
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString e = QString::fromUtf8("\xC3\xA9"); // not ASCII: encoded on its own
    // The count stops at the first empty member, so an empty one at the front leaves the team
    // without members whatever follows. The last case repeats this with a name that is not ASCII,
    // whose bytes depend on the platform's encoding.
    const Case cases[] = {
        {{a, b}, 2, "\"T\" \"A\" \"\"[\"a\" \"b\" ]"},
        {{a, QString(), b}, 1, "\"T\" \"A\" \"\"[\"a\" ]"},
        {{QString(), b}, 0, "\"T\" \"A\" \"\"[]"},
        {{e, QString(), b}, 1, "\"T\" \"A\" \"\"[\"" + test::writtenOnThisPlatform(e) + "\" ]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.members.join(QLatin1Char(',')).toStdString());
        TeamEntry team{QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("None"),
                       QStringLiteral("None"), c.members};
        EXPECT_EQ(team.memberCount(), c.count);
        EXPECT_EQ(team.members(), c.members.first(c.count));
        EXPECT_EQ(teamLine(team), c.written);
        // Writing a whole section must agree with writing the single line.
        EXPECT_EQ(writeTeamsSection({team}, QString()),
                  "[teams]\r\n" + c.written + "\r\n[view weapons]\r\n\r\n");
    }
}

TEST(BotsFileTeamLines, TextTheNameRulesRefuseIsStillReadAsItStands)
{
    // What the file would hold had the editors let such names through: a
    // file that holds it is read as the text says, neither mended nor refused.
    const LineCase bots[] = {
        {"a bot name with \"/\" is a bot line like any other", "\"A/B\" \"male/grunt\" 1 1 1 1 1 1 0",
         "\"A/B\"" + blanks(9) + "\"male/grunt\"" + blanks(2) + settingZones("111111", "0")},
        {"\"[\" in a bot's model", "\"Bot\" \"[x]/grunt\" 1 1 1 1 1 1 0",
         "\"Bot\"" + blanks(9) + "\"[x]/grunt\"" + blanks(3) + settingZones("111111", "0")},
        {"\"#\" in a model cuts the line", "\"Bot\" \"my#model/grunt\" 1 1 1 1 1 1 0", "parse error"},
        {"\"*\" in a model cuts the line", "\"Bot\" \"st*r/grunt\" 1 1 1 1 1 1 0", "parse error"},
        {"\"#\" in a skin cuts the line", "\"Bot\" \"male/x#y\" 1 1 1 1 1 1 0", "parse error"},
    };
    for (const LineCase &c : bots)
        EXPECT_EQ(writtenBotLine(c.in), c.out) << c.what;

    // In the first case the fourth quote is the second of the empty pair. The text from there up
    // to the "/" becomes the model and "B" the skin, so the brackets are written as part of the
    // model. On the next read the members start at that earlier "[" and include the member twice.
    // With "[x]" as model the members start inside it, which leaves an odd number of quotes and so
    // an error.
    const LineCase teams[] = {
        {"a member with \"/\" in a team without a model gives it one, which grows at every write",
         "\"Blue\" \"\" \"\"[\"A/B\" ]", "\"Blue\" \"\" \"\"[\"A/B\"[\"A/B\" ]"},
        {"the same line once more", "\"Blue\" \"\" \"\"[\"A/B\"[\"A/B\" ]",
         "\"Blue\" \"\" \"\"[\"A/B\"[\"A/B\" \"A/B\" ]"},
        {"a member with \"/\" in a team with a model stands", "\"Blue\" \"\" \"male/grunt\"[\"A/B\" ]",
         "\"Blue\" \"\" \"male/grunt\"[\"A/B\" ]"},
        {"\"[\" in a team's model starts the members there", "\"T\" \"A\" \"[x]/grunt\"[\"a\" ]",
         "parse error"},
        {"\"#\" in a team's skin cuts the line", "\"T\" \"A\" \"male/x#y\"[\"a\" ]", "parse error"},
    };
    for (const LineCase &c : teams)
        EXPECT_EQ(writtenTeamLine(c.in), c.out) << c.what;
}

TEST(BotsFileReader, AByteOrderMarkAtTheStartIsReadAsIfItWereAbsent)
{
    // If the mark counted as text, the first line would no longer equal the header and the bots
    // would be passed over without an error.
    const Parsed p = parse("\xEF\xBB\xBF[bots]\r\n"
                           "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                           "[teams]\r\n"
                           "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n"
                           "[view weapons]\r\n");
    ASSERT_FALSE(p.error);
    EXPECT_EQ(p.bots, QList<BotEntry>{alpha()});
    EXPECT_EQ(p.teams, QList<TeamEntry>{red()});
    EXPECT_EQ(serialiseBotsCfg(p.bots, p.teams, p.vwep),
              "[bots]\r\n" + zoned({"\"Alpha\"", "\"male/grunt\"", "3", "4", "2", "7", "0", "1", "100"}) +
                  "\r\n[teams]\r\n\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n"
                  "[view weapons]\r\n\r\n");
}

QByteArray botLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "\"b" + QByteArray::number(i) + "\" \"male/grunt\" 3 4 2 7 0 1 100\r\n";
    return out;
}

// Names run from m0 to m(members - 1), and the line brings its own CR LF.
QByteArray teamWithMembers(int members)
{
    QByteArray line = "\"Big\" \"BG\" \"\"[";
    for (int i = 0; i < members; ++i)
        line += "\"m" + QByteArray::number(i) + "\" ";
    return line + "]\r\n";
}

TEST(BotsFileReader, TablesFillToTheirLimitsAndTheNextEntryIsAnError)
{
    {
        const Parsed full = parse("[bots]\r\n" + botLines(MaxBots));
        ASSERT_FALSE(full.error);
        EXPECT_EQ(full.bots.size(), MaxBots);
        const QByteArray written = serialiseBotsCfg(full.bots, {}, QString());
        EXPECT_EQ(parse(written).bots.size(), MaxBots);

        const Parsed over = parse("[bots]\r\n" + botLines(MaxBots + 1));
        ASSERT_TRUE(over.error);
        EXPECT_EQ(over.error->lineNumber, MaxBots + 2);
        EXPECT_EQ(over.bots.size(), MaxBots);
    }
    {
        const Parsed full = parse("[bots]\r\n[teams]\r\n" + teamWithMembers(MaxMembers));
        ASSERT_FALSE(full.error);
        ASSERT_EQ(full.teams.size(), 1);
        EXPECT_EQ(full.teams[0].Members.size(), MaxMembers);
        // Numbering starts at m0, so a last member m60 means that MaxMembers is 61.
        EXPECT_EQ(full.teams[0].Members.back(), QStringLiteral("m60"));
        EXPECT_EQ(parse(serialiseBotsCfg({}, full.teams, QString())).teams, full.teams);

        EXPECT_TRUE(parse("[bots]\r\n[teams]\r\n" + teamWithMembers(MaxMembers + 1)).error);
    }
    {
        QByteArray teams;
        for (int i = 0; i < MaxTeams; ++i)
            teams += teamWithMembers(1);
        const Parsed full = parse("[bots]\r\n[teams]\r\n" + teams);
        ASSERT_FALSE(full.error);
        EXPECT_EQ(full.teams.size(), MaxTeams);
        const Parsed over = parse("[bots]\r\n[teams]\r\n" + teams + teamWithMembers(1));
        ASSERT_TRUE(over.error);
        // Two headers come first, so the team beyond the limit stands on line MaxTeams + 3.
        EXPECT_EQ(over.error->lineNumber, MaxTeams + 3);
    }
}

TEST(BotsFileReader, LimitsCountTheEntriesAlreadyInTheTables)
{
    // Leaves room for exactly one bot. The first read fills it and the second, with the same
    // bytes, finds the table full.
    QList<BotEntry> bots(MaxBots - 1, alpha());
    QList<TeamEntry> teams;
    QString vwep = QStringLiteral("kept");
    EXPECT_FALSE(parseBotsCfg("[bots]\r\n" + botLines(1), bots, teams, vwep));
    EXPECT_EQ(bots.size(), MaxBots);
    // A successful read replaces the view weapons text even if the file has none, while the
    // failing read below leaves the caller's text alone.
    EXPECT_EQ(vwep, QString());
    vwep = QStringLiteral("kept");
    EXPECT_TRUE(parseBotsCfg("[bots]\r\n" + botLines(1), bots, teams, vwep));
    EXPECT_EQ(vwep, QStringLiteral("kept"));
}

TEST(BotsFileWriter, WriterStopsAtTheEndOfAnOverfullTable)
{
    TeamEntry team = red();
    // Together with the two members of the base team this makes MaxMembers + 7. The writer has to
    // stop at the limit, because the reader refuses a line with even one slot more.
    for (int i = 0; i < MaxMembers + 5; ++i)
        team.Members.append(QStringLiteral("x"));
    const Parsed p = parse("[bots]\r\n[teams]\r\n" + teamLine(team) + "\r\n");
    ASSERT_FALSE(p.error);
    EXPECT_EQ(p.teams[0].Members.size(), MaxMembers);
}

TEST(BotSettingValue, TextAndIntegerGiveTheirNumbers)
{
    // Text that is no number counts as 0, and one too large is held at 32767, the top of the
    // 16-bit range. Printed integers carry a blank on each side, with a minus sign taking the
    // place of the first, while text is printed as it stands.
    EXPECT_EQ(t("7").value(), 7);
    EXPECT_EQ(t("x").value(), 0);
    EXPECT_EQ(t("0100").value(), 100);
    EXPECT_EQ(t("-12").value(), -12);
    EXPECT_EQ(t("99999").value(), 32767);
    EXPECT_EQ(n(42).value(), 42);
    EXPECT_EQ(n(42).text(), QStringLiteral("42"));
    EXPECT_EQ(n(42).printed(), QStringLiteral(" 42 "));
    EXPECT_EQ(n(-42).printed(), QStringLiteral("-42 "));
    EXPECT_EQ(t("42").printed(), QStringLiteral("42"));
}

// Settings of one to three characters are held in the setting itself, longer
// ones on the heap: each form must copy, move and compare as a text does,
// either side of that edge and across the two kinds.
TEST(BotSettingValue, EveryFormCopiesMovesAndComparesAsItsText)
{
    const QString smile = QString::fromUtf8("\U0001F600");
    // The lengths lie on both sides of the edge at three. A character outside the basic plane
    // takes two units in a QString, so "x" with one of them is three units long and two of them
    // are four. No two settings in the list are equal, which the comparison at the end of the loop
    // relies on.
    const QList<BotSetting> settings{t(""),
                                     t("7"),
                                     t("99"),
                                     t("999"),
                                     t("1000"),
                                     t("3.25"),
                                     BotSetting::fromText(QStringLiteral("x") + smile),
                                     BotSetting::fromText(smile + smile),
                                     n(0),
                                     n(7),
                                     n(-32768),
                                     n(32767)};
    for (qsizetype i = 0; i < settings.size(); ++i) {
        const BotSetting &s = settings[i];
        SCOPED_TRACE(s.text().toStdString());
        const BotSetting copy = s;
        EXPECT_EQ(copy, s);
        BotSetting moved = BotSetting(copy);
        EXPECT_EQ(moved, s);
        // Assigned over every other form, so each one's storage is let go.
        for (const BotSetting &other : settings) {
            // The target takes a copy of one form and then a temporary of the other, so both kinds
            // of assignment run for every pairing of forms, including a form over itself.
            BotSetting target = other;
            target = s;
            EXPECT_EQ(target, s);
            target = BotSetting(other);
            EXPECT_EQ(target, other);
        }
        // The held text is enough to rebuild a text setting. An integer setting holds none and
        // makes its text from the number.
        if (!s.isInteger()) {
            EXPECT_EQ(BotSetting::fromText(s.heldText()), s);
            EXPECT_EQ(s.text(), s.heldText().toString());
        } else {
            EXPECT_TRUE(s.heldText().isEmpty());
        }
        for (qsizetype j = 0; j < settings.size(); ++j)
            EXPECT_EQ(settings[j] == s, i == j) << settings[j].text().toStdString();
    }
    EXPECT_NE(t("7"), n(7));
    EXPECT_EQ(t("1000").value(), 1000);
    EXPECT_EQ(t("999").printed(), QStringLiteral("999"));
}

} // namespace
} // namespace kzm
