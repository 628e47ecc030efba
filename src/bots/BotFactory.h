#pragma once

#include "platform/TextCodec.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <random>

namespace kzm {

struct PlatformFlavour;

// The bot factory's core: the model folders to offer, the random settings of
// a bot and the bot lines generated for every skin of a folder.

enum class BotSkillRange { Easy, Medium, Hard };

struct FactoryOptions
{
    BotSkillRange range = BotSkillRange::Easy;
    bool noQuadFreaks = false;
    bool noCampers = false;
    bool noCtfSkins = true;
    // The bots file's: a skin or folder it cannot hold makes no bot.
    TextEncoding encoding = newFileEncoding();
};

// The seven settings of one bot, in the order of a bot line.
struct BotSettings
{
    int firingAccuracy = 0;
    int aggressiveness = 0;
    int combatSkills = 0;
    int favoriteWeapon = 0;
    int quadFreak = 0;
    int camper = 0;
    int averagePing = 0;
};

// Uniform numbers in [0, 1). Seeded once, from the system's entropy source
// mixed with the clock, so bots drawn one after another get independent
// values (reseeding from the clock for every bot would repeat them whenever
// the clock has not moved). Tests seed it with a fixed number.
class BotRandom final
{
public:
    BotRandom();
    explicit BotRandom(std::uint32_t seed) : m_engine(seed) {}

    void seed(std::uint32_t seed) { m_engine.seed(seed); }
    // 53 random bits, so the result is exact and never reaches 1.
    double next();

private:
    std::mt19937 m_engine;
};

// Draws the settings of one bot: the three skills from the chosen range, the
// ping (1-400), the favourite weapon (0-9, a 1 becomes 5), and the two
// switches unless they are forced to 0.
BotSettings RandNumb(BotRandom &random, const FactoryOptions &options);

// "<game dir>/baseq2/players", each component resolved ignoring case where needed.
QString playersDirectory(const QString &gameDirectory, const PlatformFlavour &flavour);

// A plain directory entry of the players folder, as the model lists take
// them: a directory that is not hidden.
bool isModelFolder(const QString &path);

// The entries of the players folder that are model folders, in listing order.
QStringList FindFolders(const QString &gameDirectory, const PlatformFlavour &flavour);

// The CTF skin pictures left out when asked; the names are matched exactly,
// letter case included, because only these spellings are the team skins.
bool isSkippedCtfSkin(const QString &entryName);

// The skin of a skin picture's entry name: the part before the first
// "_I.PCX" in any letter case ("grunt_i.pcx" gives "grunt").
QString skinOfEntry(const QString &entryName);

// One generated bot line, ended by CR LF:
// "skin"   "folder/skin"   a  b  c  w  q  c  ping<space>
QString GeneratedBotLine(const QString &folder, const QString &skin, const BotSettings &settings);
void appendGeneratedBotLine(QString &out, const QString &folder, const QString &skin,
                            const BotSettings &settings);

// Reports the progress of a Generate run: started(total) once before the
// first bot (only when the folder holds skin pictures), then step(done) every
// so often with the number of bots made so far; finished() once at the end
// of a run that started.
struct GenerateProgress
{
    std::function<void(int total)> started;
    std::function<void(int done)> step;
    std::function<void()> finished;
};

struct GenerateResult
{
    int entries = 0;   // skin picture entries found in the folder
    int generated = 0; // bot lines made
    int leftOut = 0;   // skins whose bot bots.cfg could not hold
    QString text;      // the lines, each ended by CR LF
};

// The skin picture entries ("*_i.pcx") of a model folder, in listing order.
QStringList skinPictureEntries(const QString &gameDirectory, const QString &folder,
                               const PlatformFlavour &flavour);

// One bot for every "*_i.pcx" entry of the folder, in listing order, named
// after its skin and using the folder as its model. A skin is left out (and
// counted) when the folder's name as a model, or the skin's as a skin or as
// the bot's name, is one bots.cfg cannot hold: its line would not read back.
GenerateResult GenerateBots(const QString &gameDirectory, const QString &folder,
                            const FactoryOptions &options, BotRandom &random, const PlatformFlavour &flavour,
                            const GenerateProgress &progress = {});

// The same for entry names already listed (the listing is the caller's).
GenerateResult GenerateBotsFromEntries(const QStringList &entries, const QString &folder,
                                       const FactoryOptions &options, BotRandom &random,
                                       const GenerateProgress &progress = {});

// The temp file that carries the editing box into the store's reader. The
// editing box text is taken with CR LF line ends.
QString TempBotsFileText(const QString &newBots, const QString &vwepModels);

// "<program dir>/kzmbots.tmp", the existing entry of any case when there is one.
QString TempBotsFilePath(const QString &programDirectory, const PlatformFlavour &flavour);

// The box telling how many skins a Generate run left out.
QString SkinsLeftOutTitle();
QString SkinsLeftOutText(int count, const QString &folder);

// The tool tip of the editing box: the format of a bot line.
QString BotLineFormatHint();

} // namespace kzm
