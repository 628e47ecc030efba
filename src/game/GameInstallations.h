#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace kzm {

class SystemRegistry;
struct PlatformFlavour;

// What the search for installed copies of the game is given besides the
// flavour's places.
struct GameSearch
{
    QString home; // where places starting with "~/" are
    // The value of an environment variable, for places starting with
    // "%NAME%"; empty when it is unset.
    std::function<QString(const QString &name)> environment;
    // On Windows: Steam's folder and GOG's entries for the game. None: not read.
    const SystemRegistry *registry = nullptr;
    // The absolute places are looked for under this folder (a fixture tree;
    // a drive "C:" becomes a folder "C"); empty for the system's own root.
    QString root;
};

// One installed copy of the game.
struct InstalledGame
{
    QString executable; // its full path, in the flavour's separators
    // Its "tarvex" folder (any case) holds the bot mod's game library: without
    // it the copy starts, but KZM has no bot mod to drive.
    bool modInstalled = false;

    bool operator==(const InstalledGame &) const = default;
};

// The installed copies of the game in the known places, and only there: the
// Steam libraries (Steam's own folders, the folder the registry names on
// Windows, and the libraries their steamapps/libraryfolders.vdf lists), each
// at steamapps/common/Quake 2; the folder GOG's registry entry for the game
// names; and the flavour's game folders. A folder counts only when it holds
// the game's baseq2 folder (any case) and an executable the flavour's
// file-open filter offers (a regular file; on POSIX one with its run bit, or
// an .exe): the game's own (quake2, or quake2.exe, in any case) when it is
// there, else another engine the filter names (quake2*, q2pro*), else any
// other by name, never an installer or uninstaller. One full path of an
// executable per installation (a folder reached twice, through a link, counts
// once), in the flavour's separators, in the order the places are looked at.
// A relative library in Steam's list is relative to that Steam folder. Only
// regular files are read, and the work is bounded: at most 64 libraries of
// one list, 256 places in all.
QList<InstalledGame> findGameInstallations(const PlatformFlavour &flavour, const GameSearch &search);

// The same, telling each installation as it is found; it ends early once
// stopped() says so. For a thread of its own: it waits on the disk.
using FoundGame = std::function<void(const InstalledGame &game)>;
void findGameInstallations(const PlatformFlavour &flavour, const GameSearch &search, const FoundGame &found,
                           const std::function<bool()> &stopped = {});

} // namespace kzm
