#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <span>

namespace kzm {

// The five map packs of other mods, in the order their switches are read.
enum class MapPack { AllStar2, LMCTF, TW2, Strogg, Arena };
constexpr int MapPackCount = 5;
// Which packs are switched on, by MapPack.
using PackSwitches = std::array<bool, MapPackCount>;

struct MapPackDef
{
    MapPack pack;
    const char *key;       // switch in profile section "Maps"
    const char *checkBox;  // objectName of the dialog's check box
    const char *caption;   // check box caption
    const char *procedure; // name of the procedure that appends the names
    QStringList names;     // appended to the catalogue, in order
    const char *offTitle;  // box shown when the switch goes off
    const char *offText;
    const char *address; // the check box's tool tip: where the pack comes from
};

// In switch read order: allstar2, lmctf, tw2, strogg, arena.
std::span<const MapPackDef> mapPacks();
const MapPackDef &mapPackDef(MapPack pack);

// The maps every installation knows of, in the order they are added.
const QStringList &builtInMapNames();

// One row of the title table; most rows have one key, one row has two.
struct MapTitleRow
{
    QStringList keys; // exact, case-sensitive map names
    QString title;    // first label line
    QString second;   // second label line: a credit, or " "
};

std::span<const MapTitleRow> mapTitleRows();
// The first row holding the exact name, or nullptr.
const MapTitleRow *findMapTitle(const QString &mapName);

// The 40 CTF maps known by name, in order.
const QStringList &knownCtfMapNames();
// A listed name, or any name holding the lower-case letters "ctf".
bool isKnownCtfMap(const QString &mapName);

} // namespace kzm
