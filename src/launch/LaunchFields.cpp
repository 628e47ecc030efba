/*
 * Holds the fixed description of the launch options as one table and serves it whole, by id, or as
 * ordered lists of ids. fieldDef() indexes the rows by the numeric value of FieldId, so a row's
 * position is part of its meaning. The read order comes from sorting the rows on readOrder, and
 * the write order is the read order with one exchange; the dmflag list is written by hand and has
 * to agree with the bitValue column. The table and lists are built on first use, not changed
 * afterwards and handed out by reference or span, so results stay valid until program exit.
 */
#include "launch/LaunchFields.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kzm {
namespace {

// Decimal texts from one bound up to the other, for offers with an even step. The upper bound is
// included only when a step lands on it: steps(0, 120, 10) ends in "120" after 13 entries, while
// steps(0, 25, 10) would end in "20".
QStringList steps(int from, int to, int step)
{
    QStringList out;
    // The step must be positive: with zero the loop would not end once it is entered. With from
    // above to, the body is not entered and the list stays empty.
    for (int v = from; v <= to; v += step)
        out << QString::number(v);
    return out;
}

// For offers that no even step produces, such as the client counts 0, 2, 4 and so on to 12, then
// 16, 24, 32 and 64. The order given is the order kept.
QStringList list(std::initializer_list<const char *> values)
{
    QStringList out;
    // The entries are decoded as Latin-1, one byte to one character, so a UTF-8 literal with
    // characters beyond ASCII would come out garbled.
    for (const char *v : values)
        out << QString::fromLatin1(v);
    return out;
}

// One row per control.
const std::vector<FieldDef> &table()
{
    // Rows must stand in the order of the FieldId enumerators, because fieldDef() uses the id as
    // the index; a row inserted or moved alone makes other ids return a neighbour's data. The
    // readOrder numbers run from 1 to 60, each used once. chkCalcNodes2 has neither key nor
    // readOrder, as it only mirrors chkCalcNodes. The initial and readDefault columns are
    // independent: chkAutoSkill has 1 and 0, optDM has 0 and 1. A bitValue cannot be deduced from
    // the name: dmflags_6 carries 32768, and dmflags_70 carries 131072.
    static const std::vector<FieldDef> rows = {
        // clang-format off
        {.id = FieldId::cmbMap, .name = "cmbMap", .kind = FieldKind::FixedList, .tab = Tab::General, .label = "Map", .sorted = true, .key = "map", .readDefault = QStringLiteral("base1"), .readOrder = 38},
        {.id = FieldId::cmbFragL, .name = "cmbFragL", .kind = FieldKind::EditableList, .tab = Tab::General, .label = "Frag Limit", .offered = steps(0, 100, 10), .numericKeys = true, .key = "fragl", .readDefault = QStringLiteral("0"), .readOrder = 41},
        {.id = FieldId::cmbTimeL, .name = "cmbTimeL", .kind = FieldKind::EditableList, .tab = Tab::General, .label = "Time Limit", .offered = steps(0, 120, 10), .numericKeys = true, .key = "timel", .readDefault = QStringLiteral("0"), .readOrder = 40},
        {.id = FieldId::cmbCaptureL, .name = "cmbCaptureL", .kind = FieldKind::EditableList, .tab = Tab::General, .label = "Capture Limit", .offered = steps(0, 100, 10), .numericKeys = true, .key = "captl", .readDefault = QStringLiteral("0"), .readOrder = 42},
        {.id = FieldId::chkRandMaps, .name = "chkRandMaps", .kind = FieldKind::Check, .tab = Tab::General, .label = "Random Map Progression", .initial = QStringLiteral("0"), .key = "randmaps", .readDefault = QStringLiteral("0"), .readOrder = 14},
        {.id = FieldId::cmbConfigFiles, .name = "cmbConfigFiles", .kind = FieldKind::EditableList, .tab = Tab::General, .label = "Add a config file", .sorted = true, .key = "cfg", .readOrder = 50},
        {.id = FieldId::cmbMaxCli, .name = "cmbMaxCli", .kind = FieldKind::EditableList, .tab = Tab::General, .label = "Max Clients", .offered = list({"0", "2", "4", "6", "8", "10", "12", "16", "24", "32", "64"}), .numericKeys = true, .key = "maxcli", .readDefault = QStringLiteral("24"), .readOrder = 48},
        {.id = FieldId::cmbSetBotFreCli, .name = "cmbSetBotFreCli", .kind = FieldKind::EditableList, .tab = Tab::General, .label = "Free Clients", .offered = steps(0, 6, 1), .numericKeys = true, .key = "setbotfrecli", .readDefault = QStringLiteral("1"), .readOrder = 43},
        {.id = FieldId::txtCliLag, .name = "txtCliLag", .kind = FieldKind::Text, .tab = Tab::General, .label = "Client Side Lag 1-1000", .numericKeys = true, .maxLength = 4, .key = "lag", .readOrder = 55},
        {.id = FieldId::cmbBotSkill, .name = "cmbBotSkill", .kind = FieldKind::FixedList, .tab = Tab::BotsTeams, .label = "Bot Skill", .offered = steps(0, 3, 1), .key = "botskill", .readDefault = QStringLiteral("1"), .readOrder = 45},
        {.id = FieldId::chkAutoSkill, .name = "chkAutoSkill", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Auto Skill", .initial = QStringLiteral("1"), .key = "autoskill", .readDefault = QStringLiteral("0"), .readOrder = 9},
        {.id = FieldId::cmbBotNum, .name = "cmbBotNum", .kind = FieldKind::EditableList, .tab = Tab::BotsTeams, .label = "Spawn Random Bots", .offered = steps(0, 30, 1), .numericKeys = true, .key = "botnum", .readOrder = 44},
        {.id = FieldId::chkTeamPlay, .name = "chkTeamPlay", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Teamplay", .initial = QStringLiteral("1"), .key = "teamplay", .readDefault = QStringLiteral("1"), .readOrder = 10},
        {.id = FieldId::cmbPPT, .name = "cmbPPT", .kind = FieldKind::EditableList, .tab = Tab::BotsTeams, .label = "Players per Team", .offered = steps(0, 12, 1), .key = "ppt", .readOrder = 49},
        {.id = FieldId::cmbCtfNum, .name = "cmbCtfNum", .kind = FieldKind::EditableList, .tab = Tab::BotsTeams, .label = "CTF Auto Teams", .offered = list({"0", "1", "2", "3", "4", "5", "6", "7", "8", "10", "12", "14", "16", "18", "20", "25", "30"}), .numericKeys = true, .key = "ctfnum", .readOrder = 46},
        {.id = FieldId::cmbSpecialTeams, .name = "cmbSpecialTeams", .kind = FieldKind::EditableList, .tab = Tab::BotsTeams, .label = "Special Teams", .offered = steps(0, 20, 1), .numericKeys = true, .key = "steams", .readOrder = 47},
        {.id = FieldId::chkHumanOnly, .name = "chkHumanOnly", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Human Only Teams", .initial = QStringLiteral("0"), .key = "honly", .readDefault = QStringLiteral("0"), .readOrder = 18},
        {.id = FieldId::chkPlayerid, .name = "chkPlayerid", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Activate player id display", .initial = QStringLiteral("0"), .key = "playerid", .readDefault = QStringLiteral("0"), .readOrder = 13},
        {.id = FieldId::chkAdvGrap, .name = "chkAdvGrap", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Advanced Grapple ", .initial = QStringLiteral("0"), .key = "advgrap", .readDefault = QStringLiteral("0"), .readOrder = 12},
        {.id = FieldId::dmflags_70, .name = "dmflags_70", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Forced Join", .initial = QStringLiteral("0"), .key = "70", .readDefault = QStringLiteral("0"), .readOrder = 19, .bitValue = 131072},
        {.id = FieldId::dmflags_71, .name = "dmflags_71", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "Armor Protect", .initial = QStringLiteral("0"), .key = "71", .readDefault = QStringLiteral("0"), .readOrder = 20, .bitValue = 262144},
        {.id = FieldId::dmflags_72, .name = "dmflags_72", .kind = FieldKind::Check, .tab = Tab::BotsTeams, .label = "No Tech Powerups", .initial = QStringLiteral("0"), .key = "72", .readDefault = QStringLiteral("0"), .readOrder = 21, .bitValue = 524288},
        {.id = FieldId::dmflags_1, .name = "dmflags_1", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "No Health", .initial = QStringLiteral("0"), .key = "1", .readDefault = QStringLiteral("0"), .readOrder = 22, .bitValue = 1},
        {.id = FieldId::dmflags_2, .name = "dmflags_2", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "No Powerups", .initial = QStringLiteral("0"), .key = "2", .readDefault = QStringLiteral("0"), .readOrder = 23, .bitValue = 2},
        {.id = FieldId::dmflags_4, .name = "dmflags_4", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Weapons Stay", .initial = QStringLiteral("0"), .key = "4", .readDefault = QStringLiteral("0"), .readOrder = 24, .bitValue = 4},
        {.id = FieldId::dmflags_8, .name = "dmflags_8", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "No Falling Damage", .initial = QStringLiteral("0"), .key = "8", .readDefault = QStringLiteral("0"), .readOrder = 26, .bitValue = 8},
        {.id = FieldId::dmflags_16, .name = "dmflags_16", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Instant Items", .initial = QStringLiteral("0"), .key = "16", .readDefault = QStringLiteral("0"), .readOrder = 27, .bitValue = 16},
        {.id = FieldId::dmflags_32, .name = "dmflags_32", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Same Map", .initial = QStringLiteral("0"), .key = "32", .readDefault = QStringLiteral("0"), .readOrder = 28, .bitValue = 32},
        {.id = FieldId::dmflags_64, .name = "dmflags_64", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Teams By Skin", .initial = QStringLiteral("0"), .key = "64", .readDefault = QStringLiteral("0"), .readOrder = 29, .bitValue = 64},
        {.id = FieldId::dmflags_128, .name = "dmflags_128", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Teams by Model", .initial = QStringLiteral("0"), .key = "128", .readDefault = QStringLiteral("0"), .readOrder = 30, .bitValue = 128},
        {.id = FieldId::dmflags_256, .name = "dmflags_256", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "No Friendly Fire", .initial = QStringLiteral("0"), .key = "256", .readDefault = QStringLiteral("0"), .readOrder = 31, .bitValue = 256},
        {.id = FieldId::dmflags_512, .name = "dmflags_512", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Spawn Farthest", .initial = QStringLiteral("0"), .key = "512", .readDefault = QStringLiteral("0"), .readOrder = 32, .bitValue = 512},
        {.id = FieldId::dmflags_1024, .name = "dmflags_1024", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Force Respawn", .initial = QStringLiteral("0"), .key = "1024", .readDefault = QStringLiteral("0"), .readOrder = 33, .bitValue = 1024},
        {.id = FieldId::dmflags_2048, .name = "dmflags_2048", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "No Armor", .initial = QStringLiteral("0"), .key = "2048", .readDefault = QStringLiteral("0"), .readOrder = 34, .bitValue = 2048},
        {.id = FieldId::dmflags_4096, .name = "dmflags_4096", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Allow Exit", .initial = QStringLiteral("0"), .key = "4096", .readDefault = QStringLiteral("0"), .readOrder = 35, .bitValue = 4096},
        {.id = FieldId::dmflags_8192, .name = "dmflags_8192", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Infinite Ammo", .initial = QStringLiteral("0"), .key = "8192", .readDefault = QStringLiteral("0"), .readOrder = 36, .bitValue = 8192},
        {.id = FieldId::dmflags_16384, .name = "dmflags_16384", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Quad Drop", .initial = QStringLiteral("0"), .key = "16384", .readDefault = QStringLiteral("0"), .readOrder = 37, .bitValue = 16384},
        {.id = FieldId::dmflags_6, .name = "dmflags_6", .kind = FieldKind::Check, .tab = Tab::DMFlags, .label = "Fixed FOV", .initial = QStringLiteral("0"), .key = "6", .readDefault = QStringLiteral("0"), .readOrder = 25, .bitValue = 32768},
        {.id = FieldId::chkVWep, .name = "chkVWep", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Viewable Weapons (VWep must be installed)", .initial = QStringLiteral("0"), .key = "vwep", .readDefault = QStringLiteral("0"), .readOrder = 1},
        {.id = FieldId::chkAllowClient, .name = "chkAllowClient", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Allow Client Commands", .initial = QStringLiteral("0"), .key = "allowclient", .readDefault = QStringLiteral("0"), .readOrder = 4},
        {.id = FieldId::chkAlCheat, .name = "chkAlCheat", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Allow Cheats", .initial = QStringLiteral("0"), .key = "alcheat", .readDefault = QStringLiteral("0"), .readOrder = 5},
        {.id = FieldId::chkBotChat, .name = "chkBotChat", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Bot Chatting", .initial = QStringLiteral("1"), .key = "botchat", .readDefault = QStringLiteral("1"), .readOrder = 7},
        {.id = FieldId::chkShowConnect, .name = "chkShowConnect", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Show Bot Connect Info", .initial = QStringLiteral("1"), .key = "showconnect", .readDefault = QStringLiteral("1"), .readOrder = 8},
        {.id = FieldId::chkCalcNodes, .name = "chkCalcNodes", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Dynamic Node Creation", .initial = QStringLiteral("0"), .key = "calcnodes", .readDefault = QStringLiteral("0"), .readOrder = 6},
        {.id = FieldId::chkConsoleLog, .name = "chkConsoleLog", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Make a Console Log", .initial = QStringLiteral("0"), .key = "consolelog", .readDefault = QStringLiteral("0"), .readOrder = 15},
        {.id = FieldId::chkDedServ, .name = "chkDedServ", .kind = FieldKind::Check, .tab = Tab::Options, .label = "Dedicated Server", .initial = QStringLiteral("0"), .key = "dedserv", .readDefault = QStringLiteral("0"), .readOrder = 11},
        {.id = FieldId::chkCalcNodes2, .name = "chkCalcNodes2", .kind = FieldKind::Check, .tab = Tab::Advanced, .label = "Dynamic Node Creation", .initial = QStringLiteral("0")},
        {.id = FieldId::chkShowPaths, .name = "chkShowPaths", .kind = FieldKind::Check, .tab = Tab::Advanced, .label = "Show Paths", .initial = QStringLiteral("0"), .key = "shwpth", .readDefault = QStringLiteral("0"), .readOrder = 52},
        {.id = FieldId::chkBotDebugNodes, .name = "chkBotDebugNodes", .kind = FieldKind::Check, .tab = Tab::Advanced, .label = "Debug Nodes", .initial = QStringLiteral("0"), .key = "botdebug", .readDefault = QStringLiteral("0"), .readOrder = 53},
        {.id = FieldId::txtBotOptimize, .name = "txtBotOptimize", .kind = FieldKind::Text, .tab = Tab::Advanced, .label = "Bot Optimize (default 1200)", .numericKeys = true, .key = "botopt", .readOrder = 54},
        {.id = FieldId::chkCamMode, .name = "chkCamMode", .kind = FieldKind::Check, .tab = Tab::Advanced, .label = "Camera", .initial = QStringLiteral("0"), .key = "camon", .readDefault = QStringLiteral("0"), .readOrder = 51},
        {.id = FieldId::optCamNormal, .name = "optCamNormal", .kind = FieldKind::Choice, .tab = Tab::Advanced, .label = "Normal Mode", .initial = QStringLiteral("1"), .key = "cammoden", .readDefault = QStringLiteral("1"), .readOrder = 59, .choiceGroup = 2},
        {.id = FieldId::optCamFollow, .name = "optCamFollow", .kind = FieldKind::Choice, .tab = Tab::Advanced, .label = "Follow Mode", .initial = QStringLiteral("0"), .key = "cammodef", .readDefault = QStringLiteral("0"), .readOrder = 60, .choiceGroup = 2},
        {.id = FieldId::cmbGameDir, .name = "cmbGameDir", .kind = FieldKind::EditableList, .tab = Tab::Advanced, .label = "Mod/Game Directory", .offered = list({"tarvex"}), .sorted = true, .key = "gamedir", .readDefault = QStringLiteral("tarvex"), .readOrder = 39},
        {.id = FieldId::chkEditCom, .name = "chkEditCom", .kind = FieldKind::Check, .tab = Tab::Advanced, .label = "Edit Command Line After Launch!", .initial = QStringLiteral("0"), .key = "editcom", .readDefault = QStringLiteral("0"), .readOrder = 17},
        {.id = FieldId::txtExtraCom, .name = "txtExtraCom", .kind = FieldKind::Text, .tab = Tab::Advanced, .label = "Enter extra command line settings here. ( +set in_initjoy 0 )", .key = "xtracom", .readLimit = 99, .readOrder = 56},
        {.id = FieldId::optDM, .name = "optDM", .kind = FieldKind::Choice, .tab = Tab::Outside, .label = "DM", .initial = QStringLiteral("0"), .key = "dm", .readDefault = QStringLiteral("1"), .readOrder = 57, .choiceGroup = 1},
        {.id = FieldId::optCTF, .name = "optCTF", .kind = FieldKind::Choice, .tab = Tab::Outside, .label = "CTF", .initial = QStringLiteral("0"), .key = "ctf", .readDefault = QStringLiteral("0"), .readOrder = 58, .choiceGroup = 1},
        {.id = FieldId::chkAddBatch, .name = "chkAddBatch", .kind = FieldKind::Check, .tab = Tab::Outside, .label = "Run Batch ", .initial = QStringLiteral("0"), .key = "addbatch", .readDefault = QStringLiteral("0"), .readOrder = 16},
        {.id = FieldId::chkClose, .name = "chkClose", .kind = FieldKind::Check, .tab = Tab::Outside, .label = "Close on Launch", .initial = QStringLiteral("1"), .key = "close", .readDefault = QStringLiteral("1"), .readOrder = 3},
        {.id = FieldId::chkShowCom, .name = "chkShowCom", .kind = FieldKind::Check, .tab = Tab::Outside, .label = "Show Command Line", .initial = QStringLiteral("0"), .key = "showcom", .readDefault = QStringLiteral("0"), .readOrder = 2},
        // clang-format on
    };
    // The local static is filled on the first call, so the table can be used even from another
    // file's static initialiser. Callers hold references and spans into it, so it must stay
    // unmodified: a growing vector could move its rows.
    return rows;
}

// The ids that take part in reading and writing the profile, sorted by readOrder. The table's own
// order is quite different: cmbMap is its first row but has number 38, while chkVWep, far down the
// table, has number 1.
std::vector<FieldId> storedInReadOrder()
{
    std::vector<FieldId> ids;
    // Rows without a positive readOrder are skipped, so giving a row a number is what brings it
    // into both the read and the write order.
    for (const FieldDef &f : table())
        if (f.readOrder > 0)
            ids.push_back(f.id);
    // std::sort does not keep equal elements in their former order, so two rows sharing a
    // readOrder would have no defined sequence between them. Gaps do no harm, since only the
    // comparison counts: a new field can take 61 and comes last.
    std::sort(ids.begin(), ids.end(),
              [](FieldId a, FieldId b) { return fieldDef(a).readOrder < fieldDef(b).readOrder; });
    return ids;
}

} // namespace

// The rows in table order, where each tab forms one unbroken run: General, BotsTeams, DMFlags,
// Options, Advanced, then Outside. The span refers to the static vector and owns nothing.
std::span<const FieldDef> launchFields()
{
    return table();
}

// Finds the row by position, without a search. The id must be an enumerator that has a row, since
// operator[] does no range check; the reference can be kept, because the table does not change.
const FieldDef &fieldDef(FieldId id)
{
    return table()[static_cast<size_t>(id)];
}

// The game type choices have the numbers 57 and 58, above those of the options that
// LaunchController::captureSet() parks, clears and restores. A reader that sets the fields in this
// sequence therefore has those options loaded before the game type reacts; a new option of that
// kind needs a number below 57 too.
std::span<const FieldId> fieldReadOrder()
{
    // Sorted once; later calls return a view of the same vector.
    static const std::vector<FieldId> ids = storedInReadOrder();
    return ids;
}

std::span<const FieldId> fieldWriteOrder()
{
    // The writer puts "botdebug" before "shwpth"; otherwise it follows the read order.
    static const std::vector<FieldId> ids = [] {
        // storedInReadOrder() returns a new vector, so the exchange below leaves the read order as
        // it is.
        std::vector<FieldId> v = storedInReadOrder();
        auto paths = std::find(v.begin(), v.end(), FieldId::chkShowPaths);
        auto debug = std::find(v.begin(), v.end(), FieldId::chkBotDebugNodes);
        // Both ids have to be present: find() gives end() for a row without a readOrder, and
        // iter_swap must not dereference that. The two are neighbours (52 and 53), so the exchange
        // turns camon, shwpth, botdebug, botopt into camon, botdebug, shwpth, botopt. Were another
        // number to come between them, that field would keep its place while these two crossed
        // over it.
        std::iter_swap(paths, debug);
        // Building and adjusting the vector inside the lambda lets the static itself be const.
        return v;
    }();
    return ids;
}

// The boxes that make up the dmflags word, in ascending bit value. LaunchController::flags() adds
// up the ids named here, while its isDmFlag() test goes by a non-zero bitValue. A new flag
// therefore needs both a row with a bit and an entry here; with the row alone, its change would
// start a recount that leaves it out.
std::span<const FieldId> dmflagFields()
{
    // Distinct powers of two let the sum act as a bit word: the first sixteen run from 1 to 32768
    // and add up to 65535, the last three add 917504, and all nineteen give 983039, well within
    // int. No row uses 65536. The size is written out and has to follow the list: too many ids do
    // not compile, while too few leave entries of value 0 at the end, which is the index of the
    // table's first row.
    static const std::array<FieldId, 19> ids = {
        FieldId::dmflags_1,    FieldId::dmflags_2,    FieldId::dmflags_4,    FieldId::dmflags_8,
        FieldId::dmflags_16,   FieldId::dmflags_32,   FieldId::dmflags_64,   FieldId::dmflags_128,
        FieldId::dmflags_256,  FieldId::dmflags_512,  FieldId::dmflags_1024, FieldId::dmflags_2048,
        FieldId::dmflags_4096, FieldId::dmflags_8192, FieldId::dmflags_16384, FieldId::dmflags_6,
        FieldId::dmflags_70,   FieldId::dmflags_71,   FieldId::dmflags_72};
    return ids;
}

} // namespace kzm
