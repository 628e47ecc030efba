#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kzm {

struct PlatformFlavour;

// Installing maps from files a player drops on the window: a .bsp goes to
// baseq2/maps, a .pak or .pk3 to baseq2, and of a .zip its maps/*.bsp
// entries and its packages (the rest of the archive is listed and left). The
// plan is made and shown before anything is written; a file refused is
// refused with its reason before then. All of it is hostile input.
namespace mapinstall {

// No file or entry larger than this is installed: far beyond any map or package.
constexpr qint64 MaxFileBytes = qint64(256) << 20;

struct Step
{
    enum class Kind { Map, Package };
    Kind kind = Kind::Map;
    QString source;      // the dropped file
    QByteArray entry;    // the entry of a dropped .zip; empty for the whole file
    QString shownSource; // "dm9.bsp", or "maps.zip: maps/dm9.bsp"
    QString target;      // the file written
    QString shownTarget; // "baseq2/maps/dm9.bsp"
    QString mapName;     // a map's name as the game takes it
    // A file of the same name, in any letter case, that stands there now: the
    // one replaced (and kept as its .bak) when replace is set, else the step
    // is skipped. target is always the name as the game opens it.
    QString existing;
    bool replace = false;
};

struct Plan
{
    std::vector<Step> steps;
    QStringList refused;        // "<file>: <reason>", nothing of that file is written
    QStringList leftInArchives; // "<archive>: <entry>"
};

// The plan for the dropped files. gameDirectory is the game's folder, as
// spelled on disk.
Plan plan(const QStringList &files, const QString &gameDirectory, const PlatformFlavour &flavour);

struct Result
{
    QStringList written;  // shown targets
    QStringList skipped;  // shown targets left as they were
    QStringList failed;   // "<shown target>: <reason>"
    QStringList mapNames; // the loose maps written, in order
    QStringList packages; // the package files written, in order
};

// Carries the plan out: each file written atomically, a replaced one first
// kept as "<name>.bak". Each source is checked again as it is read.
Result run(const Plan &plan, const PlatformFlavour &flavour);

// Why a map of this name cannot be installed, or nullopt when it can: a
// character no file name may hold, or a name the game cannot load
// (whyTheGameCannotLoad).
std::optional<QString> mapNameRefusal(const QString &name, const PlatformFlavour &flavour);

} // namespace mapinstall

} // namespace kzm
