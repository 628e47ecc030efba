/*
 * Holds the fixed description of every launch option and hands out views of it. One static table
 * has a row per control; fieldDef() finds a row by using the FieldId as index, and the order
 * functions return lists of ids derived from the table or, for the dmflags, written out by hand.
 * Each list is built on first use, never changed afterwards and kept until the program ends, so
 * callers may hold the spans and references. The row order must match the FieldId enumeration, and
 * the dmflags list must match the bit values in the table.
 */
#include "launch/LaunchFields.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kzm {
namespace {

// Values offered by evenly spaced lists, with both ends included when the step reaches the upper
// one: steps(0, 100, 10) gives the eleven texts "0", "10" up to "100". If the step misses the
// upper end, the last value is the one below it, and a start above the end gives an empty list.
// The step must be above zero, or the loop would not end.
QStringList steps(int from, int to, int step)
{
    QStringList out;
    for (int v = from; v <= to; v += step)
        out << QString::number(v);
    return out;
}

// For offered values with uneven gaps, such as cmbCtfNum, which goes one by one up to 8 and then
// jumps to 10, 12 and on to 30. The order given is kept, and the texts are read as Latin-1.
QStringList list(std::initializer_list<const char *> values)
{
    QStringList out;
    for (const char *v : values)
        out << QString::fromLatin1(v);
    return out;
}

// One row per control: kind, tab, caption, values offered, sorting, key filter,
// length limit, initial value, profile key, read default, read limit, read
// order, option group and dmflags bit value.
const std::vector<FieldDef> &table()
{
    // Add a row at the same position as its id in FieldId; a row out of place would make
    // fieldDef() describe another control. The initial value and the read default are separate and
    // may differ: chkAutoSkill starts as "1" but reads as "0" when its key is missing. Read orders
    // run from 1 to 60 without gaps or repeats, and 0 marks a field that is not stored. Option
    // group 1 joins optDM and optCTF, group 2 the two camera modes. The bit value cannot be
    // derived from the name: dmflags_6 carries 32768.
    static const std::vector<FieldDef> rows = {
    {FieldId::cmbMap, "cmbMap", FieldKind::FixedList, Tab::General, "Map", {}, true, false, 0, QStringLiteral(""), "map", QStringLiteral("base1"), 49, 38, 0, 0},
    {FieldId::cmbFragL, "cmbFragL", FieldKind::EditableList, Tab::General, "Frag Limit", steps(0,100,10), false, true, 0, QStringLiteral(""), "fragl", QStringLiteral("0"), 49, 41, 0, 0},
    {FieldId::cmbTimeL, "cmbTimeL", FieldKind::EditableList, Tab::General, "Time Limit", steps(0,120,10), false, true, 0, QStringLiteral(""), "timel", QStringLiteral("0"), 49, 40, 0, 0},
    {FieldId::cmbCaptureL, "cmbCaptureL", FieldKind::EditableList, Tab::General, "Capture Limit", steps(0,100,10), false, true, 0, QStringLiteral(""), "captl", QStringLiteral("0"), 49, 42, 0, 0},
    {FieldId::chkRandMaps, "chkRandMaps", FieldKind::Check, Tab::General, "Random Map Progression", {}, false, false, 0, QStringLiteral("0"), "randmaps", QStringLiteral("0"), 49, 14, 0, 0},
    {FieldId::cmbConfigFiles, "cmbConfigFiles", FieldKind::EditableList, Tab::General, "Add a config file", {}, true, false, 0, QStringLiteral(""), "cfg", QStringLiteral(""), 49, 50, 0, 0},
    {FieldId::cmbMaxCli, "cmbMaxCli", FieldKind::EditableList, Tab::General, "Max Clients", list({"0","2","4","6","8","10","12","16","24","32","64"}), false, true, 0, QStringLiteral(""), "maxcli", QStringLiteral("24"), 49, 48, 0, 0},
    {FieldId::cmbSetBotFreCli, "cmbSetBotFreCli", FieldKind::EditableList, Tab::General, "Free Clients", steps(0,6,1), false, true, 0, QStringLiteral(""), "setbotfrecli", QStringLiteral("1"), 49, 43, 0, 0},
    {FieldId::txtCliLag, "txtCliLag", FieldKind::Text, Tab::General, "Client Side Lag 1-1000", {}, false, true, 4, QStringLiteral(""), "lag", QStringLiteral(""), 49, 55, 0, 0},
    {FieldId::cmbBotSkill, "cmbBotSkill", FieldKind::FixedList, Tab::BotsTeams, "Bot Skill", steps(0,3,1), false, false, 0, QStringLiteral(""), "botskill", QStringLiteral("1"), 49, 45, 0, 0},
    {FieldId::chkAutoSkill, "chkAutoSkill", FieldKind::Check, Tab::BotsTeams, "Auto Skill", {}, false, false, 0, QStringLiteral("1"), "autoskill", QStringLiteral("0"), 49, 9, 0, 0},
    {FieldId::cmbBotNum, "cmbBotNum", FieldKind::EditableList, Tab::BotsTeams, "Spawn Random Bots", steps(0,30,1), false, true, 0, QStringLiteral(""), "botnum", QStringLiteral(""), 49, 44, 0, 0},
    {FieldId::chkTeamPlay, "chkTeamPlay", FieldKind::Check, Tab::BotsTeams, "Teamplay", {}, false, false, 0, QStringLiteral("1"), "teamplay", QStringLiteral("1"), 49, 10, 0, 0},
    {FieldId::cmbPPT, "cmbPPT", FieldKind::EditableList, Tab::BotsTeams, "Players per Team", steps(0,12,1), false, false, 0, QStringLiteral(""), "ppt", QStringLiteral(""), 49, 49, 0, 0},
    {FieldId::cmbCtfNum, "cmbCtfNum", FieldKind::EditableList, Tab::BotsTeams, "CTF Auto Teams", list({"0","1","2","3","4","5","6","7","8","10","12","14","16","18","20","25","30"}), false, true, 0, QStringLiteral(""), "ctfnum", QStringLiteral(""), 49, 46, 0, 0},
    {FieldId::cmbSpecialTeams, "cmbSpecialTeams", FieldKind::EditableList, Tab::BotsTeams, "Special Teams", steps(0,20,1), false, true, 0, QStringLiteral(""), "steams", QStringLiteral(""), 49, 47, 0, 0},
    {FieldId::chkHumanOnly, "chkHumanOnly", FieldKind::Check, Tab::BotsTeams, "Human Only Teams", {}, false, false, 0, QStringLiteral("0"), "honly", QStringLiteral("0"), 49, 18, 0, 0},
    {FieldId::chkPlayerid, "chkPlayerid", FieldKind::Check, Tab::BotsTeams, "Activate player id display", {}, false, false, 0, QStringLiteral("0"), "playerid", QStringLiteral("0"), 49, 13, 0, 0},
    {FieldId::chkAdvGrap, "chkAdvGrap", FieldKind::Check, Tab::BotsTeams, "Advanced Grapple ", {}, false, false, 0, QStringLiteral("0"), "advgrap", QStringLiteral("0"), 49, 12, 0, 0},
    {FieldId::dmflags_70, "dmflags_70", FieldKind::Check, Tab::BotsTeams, "Forced Join", {}, false, false, 0, QStringLiteral("0"), "70", QStringLiteral("0"), 49, 19, 0, 131072},
    {FieldId::dmflags_71, "dmflags_71", FieldKind::Check, Tab::BotsTeams, "Armor Protect", {}, false, false, 0, QStringLiteral("0"), "71", QStringLiteral("0"), 49, 20, 0, 262144},
    {FieldId::dmflags_72, "dmflags_72", FieldKind::Check, Tab::BotsTeams, "No Tech Powerups", {}, false, false, 0, QStringLiteral("0"), "72", QStringLiteral("0"), 49, 21, 0, 524288},
    {FieldId::dmflags_1, "dmflags_1", FieldKind::Check, Tab::DMFlags, "No Health", {}, false, false, 0, QStringLiteral("0"), "1", QStringLiteral("0"), 49, 22, 0, 1},
    {FieldId::dmflags_2, "dmflags_2", FieldKind::Check, Tab::DMFlags, "No Powerups", {}, false, false, 0, QStringLiteral("0"), "2", QStringLiteral("0"), 49, 23, 0, 2},
    {FieldId::dmflags_4, "dmflags_4", FieldKind::Check, Tab::DMFlags, "Weapons Stay", {}, false, false, 0, QStringLiteral("0"), "4", QStringLiteral("0"), 49, 24, 0, 4},
    {FieldId::dmflags_8, "dmflags_8", FieldKind::Check, Tab::DMFlags, "No Falling Damage", {}, false, false, 0, QStringLiteral("0"), "8", QStringLiteral("0"), 49, 26, 0, 8},
    {FieldId::dmflags_16, "dmflags_16", FieldKind::Check, Tab::DMFlags, "Instant Items", {}, false, false, 0, QStringLiteral("0"), "16", QStringLiteral("0"), 49, 27, 0, 16},
    {FieldId::dmflags_32, "dmflags_32", FieldKind::Check, Tab::DMFlags, "Same Map", {}, false, false, 0, QStringLiteral("0"), "32", QStringLiteral("0"), 49, 28, 0, 32},
    {FieldId::dmflags_64, "dmflags_64", FieldKind::Check, Tab::DMFlags, "Teams By Skin", {}, false, false, 0, QStringLiteral("0"), "64", QStringLiteral("0"), 49, 29, 0, 64},
    {FieldId::dmflags_128, "dmflags_128", FieldKind::Check, Tab::DMFlags, "Teams by Model", {}, false, false, 0, QStringLiteral("0"), "128", QStringLiteral("0"), 49, 30, 0, 128},
    {FieldId::dmflags_256, "dmflags_256", FieldKind::Check, Tab::DMFlags, "No Friendly Fire", {}, false, false, 0, QStringLiteral("0"), "256", QStringLiteral("0"), 49, 31, 0, 256},
    {FieldId::dmflags_512, "dmflags_512", FieldKind::Check, Tab::DMFlags, "Spawn Farthest", {}, false, false, 0, QStringLiteral("0"), "512", QStringLiteral("0"), 49, 32, 0, 512},
    {FieldId::dmflags_1024, "dmflags_1024", FieldKind::Check, Tab::DMFlags, "Force Respawn", {}, false, false, 0, QStringLiteral("0"), "1024", QStringLiteral("0"), 49, 33, 0, 1024},
    {FieldId::dmflags_2048, "dmflags_2048", FieldKind::Check, Tab::DMFlags, "No Armor", {}, false, false, 0, QStringLiteral("0"), "2048", QStringLiteral("0"), 49, 34, 0, 2048},
    {FieldId::dmflags_4096, "dmflags_4096", FieldKind::Check, Tab::DMFlags, "Allow Exit", {}, false, false, 0, QStringLiteral("0"), "4096", QStringLiteral("0"), 49, 35, 0, 4096},
    {FieldId::dmflags_8192, "dmflags_8192", FieldKind::Check, Tab::DMFlags, "Infinite Ammo", {}, false, false, 0, QStringLiteral("0"), "8192", QStringLiteral("0"), 49, 36, 0, 8192},
    {FieldId::dmflags_16384, "dmflags_16384", FieldKind::Check, Tab::DMFlags, "Quad Drop", {}, false, false, 0, QStringLiteral("0"), "16384", QStringLiteral("0"), 49, 37, 0, 16384},
    {FieldId::dmflags_6, "dmflags_6", FieldKind::Check, Tab::DMFlags, "Fixed FOV", {}, false, false, 0, QStringLiteral("0"), "6", QStringLiteral("0"), 49, 25, 0, 32768},
    {FieldId::chkVWep, "chkVWep", FieldKind::Check, Tab::Options, "Viewable Weapons (VWep must be installed)", {}, false, false, 0, QStringLiteral("0"), "vwep", QStringLiteral("0"), 49, 1, 0, 0},
    {FieldId::chkAllowClient, "chkAllowClient", FieldKind::Check, Tab::Options, "Allow Client Commands", {}, false, false, 0, QStringLiteral("0"), "allowclient", QStringLiteral("0"), 49, 4, 0, 0},
    {FieldId::chkAlCheat, "chkAlCheat", FieldKind::Check, Tab::Options, "Allow Cheats", {}, false, false, 0, QStringLiteral("0"), "alcheat", QStringLiteral("0"), 49, 5, 0, 0},
    {FieldId::chkBotChat, "chkBotChat", FieldKind::Check, Tab::Options, "Bot Chatting", {}, false, false, 0, QStringLiteral("1"), "botchat", QStringLiteral("1"), 49, 7, 0, 0},
    {FieldId::chkShowConnect, "chkShowConnect", FieldKind::Check, Tab::Options, "Show Bot Connect Info", {}, false, false, 0, QStringLiteral("1"), "showconnect", QStringLiteral("1"), 49, 8, 0, 0},
    {FieldId::chkCalcNodes, "chkCalcNodes", FieldKind::Check, Tab::Options, "Dynamic Node Creation", {}, false, false, 0, QStringLiteral("0"), "calcnodes", QStringLiteral("0"), 49, 6, 0, 0},
    {FieldId::chkConsoleLog, "chkConsoleLog", FieldKind::Check, Tab::Options, "Make a Console Log", {}, false, false, 0, QStringLiteral("0"), "consolelog", QStringLiteral("0"), 49, 15, 0, 0},
    {FieldId::chkDedServ, "chkDedServ", FieldKind::Check, Tab::Options, "Dedicated Server", {}, false, false, 0, QStringLiteral("0"), "dedserv", QStringLiteral("0"), 49, 11, 0, 0},
    {FieldId::chkCalcNodes2, "chkCalcNodes2", FieldKind::Check, Tab::Advanced, "Dynamic Node Creation", {}, false, false, 0, QStringLiteral("0"), nullptr, QStringLiteral(""), 49, 0, 0, 0},
    {FieldId::chkShowPaths, "chkShowPaths", FieldKind::Check, Tab::Advanced, "Show Paths", {}, false, false, 0, QStringLiteral("0"), "shwpth", QStringLiteral("0"), 49, 52, 0, 0},
    {FieldId::chkBotDebugNodes, "chkBotDebugNodes", FieldKind::Check, Tab::Advanced, "Debug Nodes", {}, false, false, 0, QStringLiteral("0"), "botdebug", QStringLiteral("0"), 49, 53, 0, 0},
    {FieldId::txtBotOptimize, "txtBotOptimize", FieldKind::Text, Tab::Advanced, "Bot Optimize (default 1200)", {}, false, true, 0, QStringLiteral(""), "botopt", QStringLiteral(""), 49, 54, 0, 0},
    {FieldId::chkCamMode, "chkCamMode", FieldKind::Check, Tab::Advanced, "Camera", {}, false, false, 0, QStringLiteral("0"), "camon", QStringLiteral("0"), 49, 51, 0, 0},
    {FieldId::optCamNormal, "optCamNormal", FieldKind::Choice, Tab::Advanced, "Normal Mode", {}, false, false, 0, QStringLiteral("1"), "cammoden", QStringLiteral("1"), 49, 59, 2, 0},
    {FieldId::optCamFollow, "optCamFollow", FieldKind::Choice, Tab::Advanced, "Follow Mode", {}, false, false, 0, QStringLiteral("0"), "cammodef", QStringLiteral("0"), 49, 60, 2, 0},
    {FieldId::cmbGameDir, "cmbGameDir", FieldKind::EditableList, Tab::Advanced, "Mod/Game Directory", list({"tarvex"}), true, false, 0, QStringLiteral(""), "gamedir", QStringLiteral("tarvex"), 49, 39, 0, 0},
    {FieldId::chkEditCom, "chkEditCom", FieldKind::Check, Tab::Advanced, "Edit Command Line After Launch!", {}, false, false, 0, QStringLiteral("0"), "editcom", QStringLiteral("0"), 49, 17, 0, 0},
    {FieldId::txtExtraCom, "txtExtraCom", FieldKind::Text, Tab::Advanced, "Enter extra command line settings here. ( +set in_initjoy 0 )", {}, false, false, 0, QStringLiteral(""), "xtracom", QStringLiteral(""), 99, 56, 0, 0},
    {FieldId::optDM, "optDM", FieldKind::Choice, Tab::Outside, "DM", {}, false, false, 0, QStringLiteral("0"), "dm", QStringLiteral("1"), 49, 57, 1, 0},
    {FieldId::optCTF, "optCTF", FieldKind::Choice, Tab::Outside, "CTF", {}, false, false, 0, QStringLiteral("0"), "ctf", QStringLiteral("0"), 49, 58, 1, 0},
    {FieldId::chkAddBatch, "chkAddBatch", FieldKind::Check, Tab::Outside, "Run Batch ", {}, false, false, 0, QStringLiteral("0"), "addbatch", QStringLiteral("0"), 49, 16, 0, 0},
    {FieldId::chkClose, "chkClose", FieldKind::Check, Tab::Outside, "Close on Launch", {}, false, false, 0, QStringLiteral("1"), "close", QStringLiteral("1"), 49, 3, 0, 0},
    {FieldId::chkShowCom, "chkShowCom", FieldKind::Check, Tab::Outside, "Show Command Line", {}, false, false, 0, QStringLiteral("0"), "showcom", QStringLiteral("0"), 49, 2, 0, 0},
    };
    return rows;
}

// Collects the ids of the stored fields and sorts them by read order, so a row can stand wherever
// its tab needs it without changing the order of the profile. The result starts with chkVWep (1)
// and ends with optCamFollow (60). Each call returns a new vector, which lets fieldWriteOrder()
// rearrange its own copy.
std::vector<FieldId> storedInReadOrder()
{
    std::vector<FieldId> ids;
    // Read order 0 drops chkCalcNodes2, which has no profile key; LaunchController keeps it equal
    // to chkCalcNodes instead. Left in, it would sort to the front and bring a null key with it.
    for (const FieldDef &f : table())
        if (f.readOrder > 0)
            ids.push_back(f.id);
    // std::sort does not keep the order of equal elements, so two fields with the same read order
    // could come out either way. The numbers must stay distinct.
    std::sort(ids.begin(), ids.end(),
              [](FieldId a, FieldId b) { return fieldDef(a).readOrder < fieldDef(b).readOrder; });
    return ids;
}

} // namespace

// Gives the rows in table order, where the controls of one tab stand together: General, BotsTeams,
// DMFlags, Options, Advanced, then Outside. This is neither the read order nor the write order of
// the profile.
std::span<const FieldDef> launchFields()
{
    return table();
}

// A plain index into the table with no search and no range check. It relies on the first
// enumerator being 0, on the others following without gaps, and on the rows standing in the same
// order; a value outside the enumeration would read past the table.
const FieldDef &fieldDef(FieldId id)
{
    return table()[static_cast<size_t>(id)];
}

// The game type choices come late, at 57 and 58, after all the teamplay and CTF values that
// LaunchController::captureSet() parks and clears. Code that sets the fields in this order has
// those values in place before the switch of game type reacts to them. Moving optDM or optCTF
// forward would lose that.
std::span<const FieldId> fieldReadOrder()
{
    // Sorted once, on the first call; the initialisation of a local static is thread-safe, and
    // later calls return a span over the same vector.
    static const std::vector<FieldId> ids = storedInReadOrder();
    return ids;
}

// Holds the same 60 fields as the read order, so whatever is written is also read back.
std::span<const FieldId> fieldWriteOrder()
{
    // The writer puts "botdebug" before "shwpth"; otherwise it follows the read order.
    static const std::vector<FieldId> ids = [] {
        // A copy of its own, so the swap below leaves fieldReadOrder() as it is.
        std::vector<FieldId> v = storedInReadOrder();
        // Both searches must succeed, because swapping through an end iterator is undefined.
        // Giving chkShowPaths or chkBotDebugNodes the read order 0 would break this.
        auto paths = std::find(v.begin(), v.end(), FieldId::chkShowPaths);
        auto debug = std::find(v.begin(), v.end(), FieldId::chkBotDebugNodes);
        // The two are neighbours, at 52 and 53, so exchanging them moves nothing else: the keys
        // run "camon", "botdebug", "shwpth", "botopt". With other fields between them, the swap
        // would also change their order relative to those.
        std::iter_swap(paths, debug);
        return v;
    }();
    return ids;
}

// The boxes that LaunchController::flags() adds up, in order of rising bit value. It has to name
// the same fields as the rows with a bit value other than 0: the controller recognises a flag box
// by that value but sums over this list, so a box missing here would start a recount and still not
// be counted. With all boxes set the total is 983039, which is every bit below 1048576 except
// 65536, and fits an int.
std::span<const FieldId> dmflagFields()
{
    // The size is written out by hand. One entry too many does not compile, but one too few does:
    // the remaining place is filled with the FieldId of value 0, which is the first row of the
    // table and no flag. dmflags_6 stands after dmflags_16384 because of its bit, 32768, although
    // it is read between dmflags_4 and dmflags_8.
    static const std::array<FieldId, 19> ids = {
        FieldId::dmflags_1,    FieldId::dmflags_2,    FieldId::dmflags_4,    FieldId::dmflags_8,
        FieldId::dmflags_16,   FieldId::dmflags_32,   FieldId::dmflags_64,   FieldId::dmflags_128,
        FieldId::dmflags_256,  FieldId::dmflags_512,  FieldId::dmflags_1024, FieldId::dmflags_2048,
        FieldId::dmflags_4096, FieldId::dmflags_8192, FieldId::dmflags_16384, FieldId::dmflags_6,
        FieldId::dmflags_70,   FieldId::dmflags_71,   FieldId::dmflags_72};
    return ids;
}

} // namespace kzm
