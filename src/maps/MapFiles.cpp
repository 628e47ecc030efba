#include "maps/MapFiles.h"

#include "launch/OfferedOrder.h"
#include "platform/BackgroundPriority.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace kzm {

MapFiles::MapFiles(GameLocation &location, const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_location(location), m_flavour(flavour), m_index(std::make_shared<MapPackageIndex>())
{
    // A read is a few small reads, or a compressed map read through to its
    // entity lump: two at a time keep up with a user stepping through the
    // box, and a core is always left to the window.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 2));
}

MapFiles::~MapFiles()
{
    m_pool.waitForDone();
}

void MapFiles::listPackages()
{
    auto index = std::make_shared<MapPackageIndex>();
    for (const QString &directoryName : {QStringLiteral("baseq2"), QStringLiteral("tarvex")}) {
        const QString directory = resolveForRead(m_location.pathUnderGame({directoryName}), m_flavour);
        QStringList names = listEntries(directory, QStringLiteral("*.pak"), m_flavour);
        names += listEntries(directory, QStringLiteral("*.pk3"), m_flavour);
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            const int c = compareOfferedNames(a, b);
            return c < 0 || (c == 0 && a < b);
        });
        for (const QString &name : names) {
            const PackageKind kind = name.endsWith(QLatin1String(".pak"), Qt::CaseInsensitive)
                                         ? PackageKind::Pak
                                         : PackageKind::Pk3;
            index->addPackage(directory + m_flavour.separator + name, kind);
        }
    }
    m_index = std::move(index);
    ++m_generation;
    m_titles.clear();
    m_reading.clear();
}

MapFiles::Lookup MapFiles::title(const QString &mapName)
{
    const QString directory = m_location.directory();
    const QString key = directory + QChar(u'\0') + mapName;
    const auto known = m_titles.constFind(key);
    if (known != m_titles.cend())
        return Lookup{true, *known};
    if (m_reading.contains(key))
        return {};
    m_reading.insert(key);

    const QString loose = m_location.pathUnderGame(
        {QStringLiteral("baseq2"), QStringLiteral("maps"), mapName + QStringLiteral(".bsp")});
    m_pool.start(
        [this, generation = m_generation, key, mapName, loose, index = m_index, &flavour = m_flavour] {
            // Reading a deflated map to its entities takes a core for a while.
            lowerThisThreadsPriority();
            std::optional<bsp::MapTitle> title;
            const QString path = resolveForRead(loose, flavour);
            if (FileExists(path))
                title = readLooseMapTitle(path);
            else if (const PackagedMap *map = index->find(mapName))
                title = readPackagedMapTitle(*index, *map);
            QMetaObject::invokeMethod(
                this, [this, generation, key, mapName, title] { arrived(generation, key, mapName, title); },
                Qt::QueuedConnection);
        });
    return {};
}

void MapFiles::arrived(quint64 generation, const QString &key, const QString &mapName,
                       const std::optional<bsp::MapTitle> &title)
{
    if (generation != m_generation)
        return; // read from packages listed before
    m_reading.remove(key);
    m_titles.insert(key, title);
    emit titleArrived(mapName);
}

} // namespace kzm
