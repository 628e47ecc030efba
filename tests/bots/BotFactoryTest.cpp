/*
 * Tests how bots are made from the skins found in a game folder: the shape of a generated line,
 * the random settings, the search for model folders, and the whole run from skin files to text.
 * Tests that touch the disk build a small players folder in a temporary directory, while others
 * pass a list of entry names straight in. Random draws mostly start from fixed seeds, so their
 * results repeat from run to run. Generated text is also read back with the bots.cfg reader to
 * show that it holds what was made.
 */
#include "support/EntryKinds.h"
#include "support/EightBitText.h"
#include "bots/BotFactory.h"
#include "bots/BotsStore.h"
#include "platform/PlatformFlavour.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kzm {
namespace {

const PlatformFlavour &fs()
{
    return PlatformFlavour::host();
}

// Creates the missing parent folders before the file itself. The fatal assertion needs a function
// returning void, and on a failed open it ends this helper but not the calling test.
void touch(const QString &path, qint64 size = 1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// Returns the folder without a closing slash, so callers put one before the file name they append.
QString playerFolder(const QTemporaryDir &game, const QString &model)
{
    const QString dir = game.path() + QStringLiteral("/baseq2/players/") + model;
    QDir().mkpath(dir);
    return dir;
}

TEST(BotFactoryLine, GeneratedLineHasQuotedNamesThenTwoSpacedSettingsThenPing)
{
    const BotSettings s{3, 4, 2, 7, 0, 1, 120};
    EXPECT_EQ(GeneratedBotLine(QStringLiteral("male"), QStringLiteral("grunt"), s),
              QStringLiteral("\"grunt\"   \"male/grunt\"   3  4  2  7  0  1  120 \r\n"));
}

TEST(BotFactoryLine, SkinIsTheNamePartBeforeTheFirstSkinSuffixInAnyCase)
{
    // The suffix is cut at its first occurrence, so "a_i.pcx_i.pcx" gives "a" and a bare suffix
    // gives an empty skin. The literal with the escapes is split in two because "e" is a hex digit
    // and would otherwise be taken into the escape before it.
    const std::pair<const char *, const char *> rows[] = {
        {"grunt_i.pcx", "grunt"}, {"GRUNT_I.PCX", "GRUNT"}, {"Viper_I.pcx", "Viper"},
        {"a_i.pcx_i.pcx", "a"},   {"_i.pcx", ""},
        // An upper-case copy of this name is longer than the name itself.
        {"stra\xc3\x9f" "e_i.pcx", "stra\xc3\x9f" "e"},
    };
    for (const auto &[entry, skin] : rows)
        EXPECT_EQ(skinOfEntry(QString::fromUtf8(entry)), QString::fromUtf8(skin)) << entry;
}

TEST(BotFactoryLine, OnlyTheListedCtfSpellingsAreSkipped)
{
    // Four forms of each name count as CTF skins when the letter is b or r: all lower case, all
    // upper case, and, through the next row, a lower-case name with an upper-case extension. Mixed
    // spellings such as "Ctf_b_i.pcx" stay ordinary skins, so a plain case-insensitive comparison
    // would not pass here.
    const std::pair<const char *, bool> rows[] = {
        {"ctf_b_i.pcx", true},  {"ctf_r_i.pcx", true},  {"CTF_B_I.PCX", true},  {"CTF_R_I.PCX", true},
        {"ctf_b_i.PCX", true},  {"ctf_r_i.PCX", true},  {"Ctf_b_i.pcx", false}, {"ctf_B_i.pcx", false},
        {"CTF_B_i.pcx", false}, {"ctf_g_i.pcx", false}, {"grunt_i.pcx", false},
    };
    for (const auto &[entry, skipped] : rows)
        EXPECT_EQ(isSkippedCtfSkin(QString::fromLatin1(entry)), skipped) << entry;
}

TEST(BotFactoryRandom, SkillsStayInTheChosenRangeAndCoverIt)
{
    struct Row
    {
        BotSkillRange range;
        int low;
    };
    // A range moves the lower bound alone; the upper bound is 5 for all three.
    const Row rows[] = {{BotSkillRange::Easy, 1}, {BotSkillRange::Medium, 2}, {BotSkillRange::Hard, 3}};
    for (const Row &row : rows) {
        BotRandom random(12345u);
        FactoryOptions options;
        options.range = row.range;
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            const BotSettings s = RandNumb(random, options);
            for (int v : {s.firingAccuracy, s.aggressiveness, s.combatSkills}) {
                ASSERT_GE(v, row.low);
                ASSERT_LE(v, 5);
                seen.insert(v);
            }
            ASSERT_GE(s.averagePing, 1);
            ASSERT_LE(s.averagePing, 400);
        }
        // Every value from low to 5 must have turned up: for Medium these are 2, 3, 4 and 5, which
        // is 6 - 2 = 4 values.
        EXPECT_EQ(static_cast<int>(seen.size()), 6 - row.low) << row.low;
    }
}

TEST(BotFactoryRandom, WeaponIsNeverOneAndFiveComesTwiceAsOften)
{
    BotRandom random(777u);
    std::map<int, int> counts;
    const int draws = 40000;
    for (int i = 0; i < draws; ++i)
        ++counts[RandNumb(random, FactoryOptions{}).favoriteWeapon];
    EXPECT_EQ(counts.count(1), 0u);
    // Nine different weapons without a 1, each checked below to lie in 0 to 9, can only be 0 and 2
    // to 9.
    ASSERT_EQ(counts.size(), 9u);
    for (const auto &[weapon, n] : counts) {
        ASSERT_GE(weapon, 0);
        ASSERT_LE(weapon, 9);
        if (weapon == 5)
            continue;
        // With weapon 5 holding two shares of ten and the others one each, 40000 draws give about
        // 8000 against 4000, a ratio near 2. The bounds leave room for chance. The divisor cannot
        // be zero, since a weapon enters the map by being counted.
        const double ratio = static_cast<double>(counts[5]) / n;
        EXPECT_GT(ratio, 1.7) << weapon;
        EXPECT_LT(ratio, 2.3) << weapon;
    }
}

TEST(BotFactoryRandom, SwitchesAreForcedToZeroOnlyWhenAsked)
{
    struct Row
    {
        bool noQuad;
        bool noCamp;
    };
    // The row with a single switch set shows that the two options act independently of each other.
    for (const Row row : {Row{true, true}, Row{false, false}, Row{true, false}}) {
        BotRandom random(99u);
        FactoryOptions options;
        options.noQuadFreaks = row.noQuad;
        options.noCampers = row.noCamp;
        std::set<int> quad, camp;
        // 500 draws leave practically no chance that a free switch shows just one of its two
        // values.
        for (int i = 0; i < 500; ++i) {
            const BotSettings s = RandNumb(random, options);
            quad.insert(s.quadFreak);
            camp.insert(s.camper);
        }
        EXPECT_EQ(quad, row.noQuad ? std::set<int>{0} : std::set<int>({0, 1}));
        EXPECT_EQ(camp, row.noCamp ? std::set<int>{0} : std::set<int>({0, 1}));
    }
}

TEST(BotFactoryRandom, BotsDrawnOneAfterAnotherDiffer)
{
    BotRandom random; // seeded from the system, as in the program
    std::set<std::tuple<int, int, int, int, int, int, int>> distinct;
    for (int i = 0; i < 20; ++i) {
        const BotSettings s = RandNumb(random, FactoryOptions{});
        distinct.insert({s.firingAccuracy, s.aggressiveness, s.combatSkills, s.favoriteWeapon, s.quadFreak,
                         s.camper, s.averagePing});
    }
    // 20 draws over 400 pings alone: a repeat of every bot would mean a stuck generator.
    EXPECT_GT(distinct.size(), 15u);

    // Equal seeds must give equal sequences, which is what makes the fixed seeds of the other
    // tests repeatable.
    BotRandom a(5u), b(5u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.next(), b.next());
}

TEST(BotFactoryRandom, NumbersStayBelowOne)
{
    BotRandom random(1u);
    for (int i = 0; i < 100000; ++i) {
        // The upper end is excluded because a number of exactly 1.0, scaled to a count and
        // truncated, would land one past the last choice.
        const double r = random.next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(BotFactoryFolders, OnlyVisibleDirectoriesOfThePlayersFolderAreOffered)
{
    QTemporaryDir game;
    playerFolder(game, QStringLiteral("male"));
    playerFolder(game, QStringLiteral("Cyborg"));
    playerFolder(game, QStringLiteral(".hidden"));
    touch(game.path() + QStringLiteral("/baseq2/players/readme.txt"));
    QStringList folders = FindFolders(game.path(), fs());
    // Sorted so that the check does not depend on the order in which the folders are found.
    folders.sort();
    EXPECT_EQ(folders, QStringList({QStringLiteral("Cyborg"), QStringLiteral("male")}));
}

TEST(BotFactoryFolders, MissingPlayersFolderOffersNothing)
{
    QTemporaryDir game;
    EXPECT_TRUE(FindFolders(game.path(), fs()).isEmpty());
}

TEST(BotFactoryGenerate, CtfSkinsAreSkippedOnlyWhenAsked)
{
    QTemporaryDir game;
    const QString male = playerFolder(game, QStringLiteral("male"));
    for (const char *name :
         {"grunt_i.pcx", "ctf_b_i.pcx", "ctf_r_i.pcx", "Ctf_r_i.pcx", "grunt.pcx", "tris.md2"})
        touch(male + QLatin1Char('/') + QLatin1String(name));
    // Where the file system ignores case, Ctf_r_i.pcx is ctf_r_i.pcx.
    const bool oneCtfR = test::fileSystemIgnoresCase();

    struct Row
    {
        bool noCtf;
        QStringList skins;
    };
    // "Ctf_r" survives even with CTF skins switched off, because its mixed spelling is not one of
    // the skipped ones.
    Row rows[] = {
        {true, {QStringLiteral("Ctf_r"), QStringLiteral("grunt")}},
        {false,
         {QStringLiteral("Ctf_r"), QStringLiteral("ctf_b"), QStringLiteral("ctf_r"),
          QStringLiteral("grunt")}},
    };
    // On such a file system the last CTF file opens the existing one instead of adding another, so
    // the mixed spelling never appears as an entry of its own.
    if (oneCtfR)
        for (Row &row : rows)
            row.skins.removeAll(QStringLiteral("Ctf_r"));
    for (const Row &row : rows) {
        BotRandom random(3u);
        FactoryOptions options;
        options.noCtfSkins = row.noCtf;
        const GenerateResult result =
            GenerateBots(game.path(), QStringLiteral("male"), options, random, fs());
        // Entries count the files ending in the skin suffix before any are skipped, so the number
        // is the same for both rows; "grunt.pcx" and "tris.md2" do not count.
        EXPECT_EQ(result.entries, oneCtfR ? 3 : 4);
        EXPECT_EQ(result.generated, row.skins.size());
        QStringList skins;
        for (const QString &line : result.text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // Splitting at quotes leaves an empty part before the first one, so part 1 is the bot
            // name. The same name must follow the model as the skin.
            const QString name = line.section(QLatin1Char('"'), 1, 1);
            EXPECT_TRUE(line.contains(QStringLiteral("\"male/") + name + QLatin1Char('"')))
                << line.toStdString();
            skins.append(name);
        }
        // A case-sensitive order puts upper-case letters first, which is how the expected lists
        // are written.
        skins.sort(Qt::CaseSensitive);
        EXPECT_EQ(skins, row.skins);
        EXPECT_TRUE(result.text.endsWith(QStringLiteral(" \r\n")));
    }
}

TEST(BotFactoryGenerate, SkinsWhoseBotsCfgCannotHoldAreLeftOutAndCounted)
{
    // For the folder "male" the six entries divide into two bots, three left out for "#", "[" and
    // a tab, and one CTF skin. A "]" does no harm to the file and is kept.
    const QStringList entries{QStringLiteral("grunt_i.pcx"), QStringLiteral("x#y_i.pcx"),
                              QStringLiteral("a[b_i.pcx"),   QStringLiteral("ta\tb_i.pcx"),
                              QStringLiteral("x]y_i.pcx"),   QStringLiteral("ctf_b_i.pcx")};
    struct Row
    {
        QString folder;
        QStringList bots; // named after their skins
        int leftOut;
    };
    // A model folder with a refused character leaves out every skin but the CTF one, hence 5 of 6:
    // the skipping takes precedence over the check of the names.
    const Row rows[] = {
        {QStringLiteral("male"), {QStringLiteral("grunt"), QStringLiteral("x]y")}, 3},
        {QStringLiteral("my#model"), {}, 5},
        {QStringLiteral("st*r"), {}, 5},
        {QStringLiteral("[x]"), {}, 5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.folder.toStdString());
        BotRandom random(5u);
        const GenerateResult result = GenerateBotsFromEntries(entries, row.folder, FactoryOptions{}, random);
        EXPECT_EQ(result.entries, entries.size());
        EXPECT_EQ(result.generated, row.bots.size());
        // The CTF skin is skipped as asked, not counted as left out.
        EXPECT_EQ(result.leftOut, row.leftOut);
        // What was made reads back as made.
        QList<BotEntry> bots;
        QList<TeamEntry> teams;
        QString vwep;
        EXPECT_FALSE(parseBotsCfg(TempBotsFileText(result.text, QString()).toUtf8(), bots, teams, vwep));
        QStringList names;
        for (const BotEntry &bot : bots) {
            names.append(bot.BotName);
            EXPECT_EQ(bot.Model, row.folder);
            EXPECT_EQ(bot.Skin, bot.BotName);
        }
        EXPECT_EQ(names, row.bots);
    }
    EXPECT_EQ(
        SkinsLeftOutText(3, QStringLiteral("male")),
        QStringLiteral("3 of the skins in the model folder male were left out: the bots.cfg file cannot "
                       "hold a model, skin or bot name with a tab, a line break or any of the characters "
                       "\" # \\ * [ /."));
}

TEST(BotFactoryGenerate, FolderWithoutSkinsGeneratesNothingAndReportsNoProgress)
{
    QTemporaryDir game;
    // The folder exists and holds a file, but none with the skin suffix.
    touch(playerFolder(game, QStringLiteral("empty")) + QStringLiteral("/tris.md2"));
    int calls = 0;
    // All three callbacks share one counter, so zero calls means that not even the start or the
    // finish was reported.
    GenerateProgress progress{[&](int) { ++calls; }, [&](int) { ++calls; }, [&] { ++calls; }};
    BotRandom random(1u);
    const GenerateResult result =
        GenerateBots(game.path(), QStringLiteral("empty"), FactoryOptions{}, random, fs(), progress);
    EXPECT_EQ(result.entries, 0);
    EXPECT_EQ(result.generated, 0);
    EXPECT_TRUE(result.text.isEmpty());
    EXPECT_EQ(calls, 0);
}

TEST(BotFactoryGenerate, ProgressStartsWithTheCountAndStepsUpInAboutAHundredSteps)
{
    QStringList entries;
    for (int i = 0; i < 1000; ++i)
        entries.append(QStringLiteral("s%1_i.pcx").arg(i));
    int total = -1, finished = 0;
    QList<int> steps;
    GenerateProgress progress{[&](int t) { total = t; }, [&](int done) { steps.append(done); },
                              [&] { ++finished; }};
    BotRandom random(1u);
    const GenerateResult result =
        GenerateBotsFromEntries(entries, QStringLiteral("m"), FactoryOptions{}, random, progress);
    EXPECT_EQ(result.generated, 1000);
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(finished, 1);
    ASSERT_FALSE(steps.isEmpty());
    // 1000 bots reported in about a hundred steps means roughly one call for every ten bots, so
    // progress costs little on large folders. The lower limit keeps the steps from becoming too
    // coarse.
    EXPECT_LE(steps.size(), 101);
    EXPECT_GE(steps.size(), 50);
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_GT(steps[i], steps[i - 1]);
    // The steps stay below the total; completion is told by the finish callback.
    EXPECT_LT(steps.last(), 1000);
}

TEST(BotFactoryGenerate, SkinFoldersAreFoundIgnoringCase)
{
    // Where the file system ignores case itself, the lookup would succeed without any help and the
    // test would show nothing.
    if (fs().caseInsensitiveFileSystem)
        GTEST_SKIP() << "the file system itself ignores case";
    QTemporaryDir game;
    const QString dir = game.path() + QStringLiteral("/BaseQ2/Players/male");
    touch(dir + QStringLiteral("/GRUNT_I.PCX"));
    EXPECT_EQ(FindFolders(game.path(), fs()), QStringList{QStringLiteral("male")});
    BotRandom random(1u);
    const GenerateResult result =
        GenerateBots(game.path(), QStringLiteral("MALE"), FactoryOptions{}, random, fs());
    EXPECT_EQ(result.generated, 1);
    // The model keeps the spelling the caller passed, "MALE", though the folder is "male", while
    // the skin keeps the spelling of the file.
    EXPECT_TRUE(result.text.startsWith(QStringLiteral("\"GRUNT\"   \"MALE/GRUNT\"   ")));
}

TEST(BotFactoryTempFile, CarriesTheEditingBoxAndTheViewWeaponsInTheirSections)
{
    // The box text ends with its own CR LF and one more follows, giving the empty line. The
    // [teams] header is written though no team follows, because the reader ignores view weapons
    // unless a teams section has been opened.
    EXPECT_EQ(TempBotsFileText(QStringLiteral("\"a\"   \"m/a\"   1  1  1  0  0  0  5 \r\n"),
                               QStringLiteral("\"male\"\r\n")),
              QStringLiteral("[bots]\r\n\"a\"   \"m/a\"   1  1  1  0  0  0  5 \r\n\r\n[teams]\r\n"
                             "[view weapons]\r\n\"male\"\r\n"));
}

} // namespace
} // namespace kzm
