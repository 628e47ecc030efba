#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace kzm {

// Every launch option of the main window, one per control.
enum class FieldId {
    // General tab
    cmbMap, cmbFragL, cmbTimeL, cmbCaptureL, chkRandMaps, cmbConfigFiles, cmbMaxCli, cmbSetBotFreCli, txtCliLag,
    // Bots/Teams tab
    cmbBotSkill, chkAutoSkill, cmbBotNum, chkTeamPlay, cmbPPT, cmbCtfNum, cmbSpecialTeams, chkHumanOnly,
    chkPlayerid, chkAdvGrap, dmflags_70, dmflags_71, dmflags_72,
    // DM Flags tab
    dmflags_1, dmflags_2, dmflags_4, dmflags_8, dmflags_16, dmflags_32, dmflags_64, dmflags_128, dmflags_256,
    dmflags_512, dmflags_1024, dmflags_2048, dmflags_4096, dmflags_8192, dmflags_16384, dmflags_6,
    // Options tab
    chkVWep, chkAllowClient, chkAlCheat, chkBotChat, chkShowConnect, chkCalcNodes, chkConsoleLog, chkDedServ,
    // Advanced tab
    chkCalcNodes2, chkShowPaths, chkBotDebugNodes, txtBotOptimize, chkCamMode, optCamNormal, optCamFollow,
    cmbGameDir, chkEditCom, txtExtraCom,
    // Outside the tabs
    optDM, optCTF, chkAddBatch, chkClose, chkShowCom,
    Count
};

constexpr int FieldCount = static_cast<int>(FieldId::Count);

enum class FieldKind {
    EditableList, // any text; the list only offers values
    FixedList,    // one of the listed values, or empty
    Check,        // 0, 1 or 2 (2 counts as clear)
    Choice,       // one option of a group
    Text,         // free text
};

enum class Tab { General, BotsTeams, DMFlags, Options, Advanced, Outside };

// One launch field. A row of the table names each value it gives; what it
// leaves out takes the default here.
struct FieldDef
{
    FieldId id;
    const char *name;  // the control's name, also its objectName
    FieldKind kind;
    Tab tab;
    const char *label; // caption in the window (frame caption for lists)
    // Fixed values offered, in list order.
    QStringList offered = {};
    // The list keeps itself sorted, ignoring case.
    bool sorted = false;
    // Typed keys pass the numeric key filter.
    bool numericKeys = false;
    // 0: no limit.
    int maxLength = 0;
    // The value when the window is created ("0"/"1" for checks, "1" = selected).
    QString initial = QStringLiteral("");
    // The profile key in section "Save"; nullptr: not stored.
    const char *key = nullptr;
    // The default when the key is missing.
    QString readDefault = QStringLiteral("");
    // Characters kept on reading.
    int readLimit = 49;
    // 1-based position in the read order; 0: not stored.
    int readOrder = 0;
    // Choice fields: 1 game type, 2 camera mode.
    int choiceGroup = 0;
    // The dmflags boxes: the value in the dmflags word.
    int bitValue = 0;
};

// The whole table, in FieldId order.
std::span<const FieldDef> launchFields();
const FieldDef &fieldDef(FieldId id);
// The stored fields in the order the settings reader reads them.
std::span<const FieldId> fieldReadOrder();
// The same fields in the order the writer writes them ("botdebug" before "shwpth").
std::span<const FieldId> fieldWriteOrder();
// The nineteen deathmatch-flag boxes.
std::span<const FieldId> dmflagFields();

inline int index(FieldId id) { return static_cast<int>(id); }

} // namespace kzm
