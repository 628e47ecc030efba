/*
 * Turns the skin pictures of a model folder into bot lines with random settings, and supplies the
 * paths and texts around that job. GenerateBots lists the folder and passes the names to
 * GenerateBotsFromEntries, which derives each skin, checks that bots.cfg can hold it, draws
 * settings and appends a line to one growing text. The caller's BotRandom is the only state
 * carried from bot to bot, so the number and order of draws decide all later values.
 */
#include "bots/BotFactory.h"

#include "bots/BotsCfgNames.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace kzm {

namespace {

// Whole part of r * span + low, kept inside [low, low + span - 1] whatever
// the rounding of the product.
int drawInRange(BotRandom &random, int span, int low)
{
    // With span 3 and low 3, a draw of 0.99 gives 2.97, cut to 2, and so the result 5.
    const int whole = static_cast<int>(random.next() * span);
    return low + std::clamp(whole, 0, span - 1);
}

// Progress reports are spread over about a hundred steps: updating a bar
// for each of thousands of bots would cost more than making them.
constexpr int kProgressSteps = 100;

} // namespace

BotRandom::BotRandom()
{
    std::random_device device;
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // A seed sequence keeps 32 bits of each value, so the 64-bit tick count goes in as two halves;
    // passed whole, its upper half would be lost.
    std::seed_seq seq{device(),
                      device(),
                      device(),
                      device(),
                      static_cast<std::uint32_t>(ticks),
                      static_cast<std::uint32_t>(ticks >> 32)};
    m_engine.seed(seq);
}

double BotRandom::next()
{
    // Each number uses two engine outputs. They are taken in separate statements because the order
    // inside one expression is not fixed, and a swapped order would change the sequence a given
    // seed produces.
    const std::uint64_t high = m_engine() >> 5;                          // 27 bits
    const std::uint64_t low = m_engine() >> 6;                           // 26 bits
    return static_cast<double>((high << 26) | low) / 9007199254740992.0; // 2^53
}

BotSettings RandNumb(BotRandom &random, const FactoryOptions &options)
{
    int span = 5;
    int low = 1;
    // The highest skill is low + span - 1, which is 5 in all three ranges; a harder range only
    // raises the lowest one. Easy draws 1 to 5, Medium 2 to 5 and Hard 3 to 5.
    switch (options.range) {
    case BotSkillRange::Easy:
        span = 5;
        low = 1;
        break;
    case BotSkillRange::Medium:
        span = 4;
        low = 2;
        break;
    case BotSkillRange::Hard:
        span = 3;
        low = 3;
        break;
    }
    BotSettings s;
    s.firingAccuracy = drawInRange(random, span, low);
    s.aggressiveness = drawInRange(random, span, low);
    s.combatSkills = drawInRange(random, span, low);
    s.averagePing = drawInRange(random, 400, 1);
    // Slots 0 to 9 are equally likely here, but as a 1 is turned into 5 below, slot 5 comes up
    // twice as often as the others and slot 1 not at all.
    s.favoriteWeapon = drawInRange(random, 10, 0);
    // Slot 1 is the blaster, which no bot may prefer.
    if (s.favoriteWeapon == 1)
        s.favoriteWeapon = 5;
    // A switch forced to 0 makes no draw, so with the same seed the options also change the values
    // of the bots that follow.
    s.quadFreak = options.noQuadFreaks ? 0 : drawInRange(random, 2, 0);
    s.camper = options.noCampers ? 0 : drawInRange(random, 2, 0);
    return s;
}

QString playersDirectory(const QString &gameDirectory, const PlatformFlavour &flavour)
{
    return resolveForRead(flavour.join({gameDirectory, QStringLiteral("baseq2"), QStringLiteral("players")}),
                          flavour);
}

bool isModelFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isHidden();
}

QStringList FindFolders(const QString &gameDirectory, const PlatformFlavour &flavour)
{
    const QString players = playersDirectory(gameDirectory, flavour);
    QStringList folders;
    for (const QString &entry : listEntries(players, QStringLiteral("*"), flavour)) {
        // These two are directories as well, so they are dropped by name and not left to the
        // folder test.
        if (entry == QLatin1String(".") || entry == QLatin1String(".."))
            continue;
        if (isModelFolder(players + flavour.separator + entry))
            folders.append(entry);
    }
    return folders;
}

bool isSkippedCtfSkin(const QString &entryName)
{
    // Built on the first call and kept. A spelling not listed, such as "Ctf_B_i.pcx", counts as an
    // ordinary skin.
    static const QStringList names{
        QStringLiteral("ctf_b_i.pcx"), QStringLiteral("ctf_r_i.pcx"), QStringLiteral("CTF_B_I.PCX"),
        QStringLiteral("CTF_R_I.PCX"), QStringLiteral("ctf_b_i.PCX"), QStringLiteral("ctf_r_i.PCX"),
    };
    return names.contains(entryName, Qt::CaseSensitive);
}

QString skinOfEntry(const QString &entryName)
{
    // Searched ignoring case in the name itself: an upper-case copy could
    // differ in length from the name and so cut it in the wrong place.
    const qsizetype at = entryName.indexOf(QLatin1String("_I.PCX"), 0, Qt::CaseInsensitive);
    // A name without the suffix is returned whole.
    return at < 0 ? entryName : entryName.left(at);
}

// Appends to the caller's string so that a whole folder fills one buffer. Folder "male", skin
// "grunt", settings 3 2 4, weapon 7, switches 0 1 and ping 120 give "grunt"   "male/grunt"   3  2
// 4  7  0  1  120, then a space and CR LF.
void appendGeneratedBotLine(QString &out, const QString &folder, const QString &skin, const BotSettings &s)
{
    out += QLatin1Char('"');
    out += skin;
    out += QLatin1String("\"   \"");
    out += folder;
    out += QLatin1Char('/');
    out += skin;
    out += QLatin1String("\"   ");
    // The ping stays out of this loop because one space and the line end follow it, not two
    // spaces.
    for (int v :
         {s.firingAccuracy, s.aggressiveness, s.combatSkills, s.favoriteWeapon, s.quadFreak, s.camper}) {
        // A single digit is appended as a character, which avoids a temporary string for nearly
        // every value of a large run.
        if (v >= 0 && v <= 9)
            out += QLatin1Char(char('0' + v));
        else
            out += QString::number(v);
        out += QLatin1String("  ");
    }
    out += QString::number(s.averagePing);
    out += QLatin1String(" \r\n");
}

QString GeneratedBotLine(const QString &folder, const QString &skin, const BotSettings &settings)
{
    QString line;
    appendGeneratedBotLine(line, folder, skin, settings);
    return line;
}

GenerateResult GenerateBotsFromEntries(const QStringList &entries, const QString &folder,
                                       const FactoryOptions &options, BotRandom &random,
                                       const GenerateProgress &progress)
{
    GenerateResult result;
    // Counts the names as listed, including those skipped below, so it can exceed generated and
    // leftOut together. An empty list returns before any progress callback is called.
    result.entries = static_cast<int>(entries.size());
    if (entries.isEmpty())
        return result;
    // Room for every line up front: each is the skin twice, the folder and about 40 more.
    result.text.reserve(entries.size() * (folder.size() + 2 * entries.first().size() + 40));
    if (progress.started)
        progress.started(result.entries);
    // 1234 entries give a step every 12 bots. Below 100 entries the division gives 0, which the
    // counter would never equal, so it is raised to 1.
    const int every = std::max(1, result.entries / kProgressSteps);
    // The folder is the same for every entry, so it is checked once; if it does not fit, each skin
    // that reaches the check below is counted as left out.
    const bool folderFits = fitsBotsCfg(folder, BotsCfgField::Model, options.encoding);
    int sinceStep = 0;
    for (const QString &entry : entries) {
        if (entry == QLatin1String(".") || entry == QLatin1String(".."))
            continue;
        if (options.noCtfSkins && isSkippedCtfSkin(entry))
            continue;
        const QString skin = skinOfEntry(entry);
        // The skin is checked in both roles because their rules differ: a skin may hold "/" but
        // not "[", a bot name "[" but not "/".
        if (!folderFits || !fitsBotsCfg(skin, BotsCfgField::Skin, options.encoding) ||
            !fitsBotsCfg(skin, BotsCfgField::BotName, options.encoding)) {
            ++result.leftOut;
            continue;
        }
        // Settings are drawn only after the skips above, so an entry that makes no bot uses up no
        // random numbers.
        const BotSettings settings = RandNumb(random, options);
        appendGeneratedBotLine(result.text, folder, skin, settings);
        if (++sinceStep == every) {
            sinceStep = 0;
            if (progress.step)
                progress.step(result.generated);
        }
        ++result.generated;
    }
    // Reached even when every entry was skipped, so a started report is also closed then.
    if (progress.finished)
        progress.finished();
    return result;
}

QStringList skinPictureEntries(const QString &gameDirectory, const QString &folder,
                               const PlatformFlavour &flavour)
{
    // The folder is added to the resolved players path and the whole is resolved again, since the
    // folder's own name has not been looked up yet.
    const QString dir =
        resolveForRead(playersDirectory(gameDirectory, flavour) + flavour.separator + folder, flavour);
    return listEntries(dir, QStringLiteral("*_i.pcx"), flavour);
}

GenerateResult GenerateBots(const QString &gameDirectory, const QString &folder,
                            const FactoryOptions &options, BotRandom &random, const PlatformFlavour &flavour,
                            const GenerateProgress &progress)
{
    // One listing serves both the count and the walk, so they cannot disagree.
    return GenerateBotsFromEntries(skinPictureEntries(gameDirectory, folder, flavour), folder, options,
                                   random, progress);
}

QString TempBotsFileText(const QString &newBots, const QString &vwepModels)
{
    const QString crlf = QStringLiteral("\r\n");
    // The teams section is left empty, and vwepModels goes last exactly as given, with no line end
    // added.
    return QStringLiteral("[bots]") + crlf + newBots + crlf + QStringLiteral("[teams]") + crlf +
           QStringLiteral("[view weapons]") + crlf + vwepModels;
}

QString TempBotsFilePath(const QString &programDirectory, const PlatformFlavour &flavour)
{
    return resolveForWrite(programDirectory + flavour.separator + QStringLiteral("kzmbots.tmp"), flavour);
}

QString SkinsLeftOutTitle()
{
    return QStringLiteral("Skins left out");
}

QString SkinsLeftOutText(int count, const QString &folder)
{
    // The folder is filled in last, so a "%1" within its name is not taken for a placeholder. The
    // characters named here are those fitsBotsCfg refuses for a model, skin or bot name, and must
    // change with it.
    return QStringLiteral(
               "%1 of the skins in the model folder %2 were left out: the bots.cfg file cannot hold a "
               "model, skin or bot name with a tab, a line break or any of the characters "
               "\" # \\ * [ /.")
        .arg(count)
        .arg(folder);
}

QString BotLineFormatHint()
{
    // Keep this order in step with appendGeneratedBotLine, which writes the ping last.
    return QStringLiteral("\"BotName\" \"Model/SkinName\" FiringAccuracy Aggressiveness CombatSkills "
                          "FavoriteWeapon QuadFreak Camper AveragePing");
}

} // namespace kzm
