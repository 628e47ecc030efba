#include "game/GameInstallations.h"

#include "game/SteamLibraryFolders.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/SystemRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace kzm {

namespace {

const QString kSteamGame = QStringLiteral("steamapps/common/Quake 2");
const QString kLibraryList = QStringLiteral("steamapps/libraryfolders.vdf");
// Steam's list is a few kilobytes; more is not a list Steam wrote.
constexpr qint64 kLongestLibraryList = qint64(1) << 20;
// Steam users have a handful of libraries. A list of thousands is none Steam
// wrote, and each library looked at costs a few look-ups of folders that may
// be large or slow: the work stays bounded per list and in all.
constexpr int kMostLibrariesPerList = 64;
constexpr int kMostPlaces = 256;

// The engines the POSIX file filter names, after the game's own executable.
const QString kEngines[] = {QStringLiteral("quake2"), QStringLiteral("q2pro")};
// Installers and uninstallers beside a game (DXSETUP.exe, Uninstall.exe,
// GOGUninstaller.exe, unins000.exe) are never the game.
const QString kNotTheGame[] = {QStringLiteral("setup"), QStringLiteral("install"), QStringLiteral("unins"),
                               QStringLiteral("redist")};

const QString kSteamKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam");
// GOG's installers write their entries in the 32-bit view of the registry;
// each game is a sub-key named by its product number.
const QString kGogKeys[] = {QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games"),
                            QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\GOG.com\\Games")};
const QString kGogGameName = QStringLiteral("Quake II");

class Finder final
{
public:
    Finder(const PlatformFlavour &flavour, const GameSearch &search, const FoundGame &found,
           const std::function<bool()> &stopped)
        : m_flavour(flavour), m_search(search), m_foundGame(found), m_stopped(stopped)
    {
    }

    void run()
    {
        for (const QString &place : m_flavour.steamFolders)
            steam(expand(place));
        if (m_search.registry) {
            steam(normalised(m_search.registry->value(kSteamKey, QStringLiteral("SteamPath"))));
            for (const QString &games : kGogKeys) {
                for (const QString &product : m_search.registry->subKeys(games)) {
                    const QString key = games + QLatin1Char('\\') + product;
                    if (m_search.registry->value(key, QStringLiteral("gameName")).startsWith(kGogGameName, Qt::CaseInsensitive))
                        consider(normalised(m_search.registry->value(key, QStringLiteral("path"))));
                }
            }
        }
        for (const QString &place : m_flavour.gameFolders)
            consider(expand(place));
    }

private:
    // Paths are built with "/", which Qt takes on Windows too, and shown in
    // the flavour's separators.
    QString normalised(QString path) const
    {
        if (m_flavour.isWindows())
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
            path.chop(1);
        return path;
    }

    QString shown(QString path) const
    {
        if (m_flavour.isWindows())
            path.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return path;
    }

    // A place of the flavour as a folder here; empty when it names none.
    QString expand(const QString &place) const
    {
        const QString p = normalised(place);
        if (p.startsWith(QLatin1String("~/")))
            return m_search.home.isEmpty() ? QString() : normalised(m_search.home) + p.mid(1);
        if (p.startsWith(QLatin1Char('%'))) {
            const qsizetype end = p.indexOf(QLatin1Char('%'), 1);
            const QString value =
                end > 1 && m_search.environment ? m_search.environment(p.mid(1, end - 1)) : QString();
            return value.isEmpty() ? QString() : normalised(value) + p.mid(end + 1);
        }
        if (m_search.root.isEmpty())
            return p;
        // Under a given root "C:/quake2" is "<root>/C/quake2", a name any
        // system can hold.
        QString under = p.startsWith(QLatin1Char('/')) ? p.mid(1) : p;
        if (under.size() >= 2 && under[1] == QLatin1Char(':'))
            under.remove(1, 1);
        return normalised(m_search.root) + QLatin1Char('/') + under;
    }

    QString resolved(const QString &path) const
    {
        return resolveForRead(path, m_flavour);
    }

    // A Steam folder: a library itself, and the list of the others.
    void steam(const QString &folder)
    {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return;
        library(folder);
        // Only a regular file: a pipe or a device there would never end.
        ReadOnlyFile list(resolved(folder + QLatin1Char('/') + kLibraryList));
        if (!list.isOpen())
            return;
        const QByteArray bytes = list.readAt(0, kLongestLibraryList);
        int libraries = 0;
        for (const QString &listed : steamLibraryFolders(bytes)) {
            if (libraries++ == kMostLibrariesPerList)
                break;
            // A relative path is relative to the Steam folder, never to
            // wherever the program runs.
            const QString other = normalised(listed);
            library(QDir::isAbsolutePath(other) ? other : QDir::cleanPath(folder + QLatin1Char('/') + other));
        }
    }

    // The library itself as listed first: a folder that is not there costs one
    // look-up, not a search ignoring case through its parent.
    void library(const QString &folder)
    {
        if (QFileInfo(folder).isDir())
            consider(folder + QLatin1Char('/') + kSteamGame);
    }

    void consider(const QString &place)
    {
        if (place.isEmpty() || m_places++ >= kMostPlaces || (m_stopped && m_stopped()))
            return;
        const QString folder = resolved(place);
        const QFileInfo info(folder);
        if (!info.isDir())
            return;
        if (listEntriesAsSpelled(folder, QStringLiteral("baseq2"), EntryKind::VisibleDirectory).isEmpty())
            return;
        const QString executable = executableIn(folder);
        if (executable.isEmpty())
            return;
        const QString identity = info.canonicalFilePath();
        if (m_seen.contains(identity))
            return;
        m_seen.insert(identity);
        m_foundGame(InstalledGame{shown(folder + QLatin1Char('/') + executable), modInstalled(folder)});
    }

    bool modInstalled(const QString &folder) const
    {
        const QString tarvex = resolveForRead(folder + QStringLiteral("/tarvex"), m_flavour);
        for (const QString &library : m_flavour.modLibraryNames)
            if (FileExists(resolveForRead(tarvex + QLatin1Char('/') + library, m_flavour)))
                return true;
        return false;
    }

    // How much a name looks like the game's own executable: 0 for quake2 or
    // quake2.exe in any case, then the other engines by the order above, then
    // any other; -1 for an installer or uninstaller.
    static int rank(const QString &name)
    {
        for (const QString &word : kNotTheGame)
            if (name.contains(word, Qt::CaseInsensitive))
                return -1;
        const QString stem =
            name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? name.chopped(4) : name;
        if (stem.compare(kEngines[0], Qt::CaseInsensitive) == 0)
            return 0;
        int r = 1;
        for (const QString &engine : kEngines) {
            if (stem.startsWith(engine, Qt::CaseInsensitive))
                return r;
            ++r;
        }
        return r;
    }

    // The program's own listing: the flavour's wildcards ignoring case, names
    // it cannot pass on left out, and no QDir name filters. The best by rank,
    // the first by name among equals.
    QString executableIn(const QString &folder) const
    {
        QStringList names;
        for (const QString &pattern : m_flavour.executableFilterPatterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            names += listEntriesAsSpelled(folder, pattern, EntryKind::File);
        names.sort();
        names.removeDuplicates();
        QString best;
        int bestRank = -1;
        for (const QString &name : std::as_const(names)) {
            const int r = rank(name);
            if (r < 0 || (bestRank >= 0 && r >= bestRank))
                continue;
            const QFileInfo file(folder + QLatin1Char('/') + name);
            const bool startable = m_flavour.isWindows() || file.isExecutable() ||
                                   file.suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
            if (!startable)
                continue;
            best = name;
            bestRank = r;
        }
        return best;
    }

    const PlatformFlavour &m_flavour;
    const GameSearch &m_search;
    const FoundGame &m_foundGame;
    const std::function<bool()> &m_stopped;
    QSet<QString> m_seen;
    int m_places = 0;
};

} // namespace

void findGameInstallations(const PlatformFlavour &flavour, const GameSearch &search, const FoundGame &found,
                           const std::function<bool()> &stopped)
{
    Finder(flavour, search, found, stopped).run();
}

QList<InstalledGame> findGameInstallations(const PlatformFlavour &flavour, const GameSearch &search)
{
    QList<InstalledGame> all;
    findGameInstallations(flavour, search, [&all](const InstalledGame &game) { all << game; });
    return all;
}

} // namespace kzm
