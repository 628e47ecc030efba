#include "maps/MapFiles.h"

#include "platform/BackgroundPriority.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>

namespace kzm {

// m_index starts as a default index, never null, so packages() and title() can use it before
// listPackages() has run.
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
    endPrefetch();
    m_pool.waitForDone();
}

namespace {

// A mod directory the game takes as a folder of its own beside baseq2.
bool isModFolder(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String("baseq2") && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

} // namespace

MapPlaces MapFiles::placesFor(const QString &modDirectory) const
{
    MapPlaces places;
    QStringList folders;
    if (isModFolder(modDirectory))
        folders << modDirectory;
    folders << QStringLiteral("baseq2");
    // As the game opens them: spelled as they are, not looked up ignoring case.
    for (const QString &folder : folders)
        places.directories << m_location.pathUnderGame({folder});
    return places;
}

std::shared_ptr<const MapPackageIndex> MapFiles::readPackages(const MapPlaces &places,
                                                              const PlatformFlavour &flavour)
{
    auto index = std::make_shared<MapPackageIndex>();
    for (int place = 0; place < int(places.directories.size()); ++place) {
        const QString &directory = places.directories[place];
        const QStringList names = listEntriesAsSpelled(directory, QStringLiteral("*"), EntryKind::File);
        for (const PackageFile &package : packagesTheGameReads(names, flavour))
            index->addPackage(flavour.join({directory, package.name}), package.kind, flavour, place);
    }
    return index;
}

void MapFiles::prefetchPackages(const QString &modDirectory)
{
    const MapPlaces places = placesFor(modDirectory);
    m_prefetch.start(places.directories,
                     [places, &flavour = m_flavour] { return readPackages(places, flavour); });
}

void MapFiles::endPrefetch()
{
    m_prefetch.drop();
}

void MapFiles::listPackages(const QString &modDirectory)
{
    MapPlaces places = placesFor(modDirectory);
    std::shared_ptr<const MapPackageIndex> index = m_prefetch.take(places.directories).value_or(nullptr);
    m_index = index ? std::move(index) : readPackages(places, m_flavour);
    m_places = std::move(places);
    ++m_generation;
    // Titles read or being read may now come from other copies: those asked
    // for are told, to be asked for again.
    QSet<QString> asked;
    for (auto it = m_titles.cbegin(); it != m_titles.cend(); ++it)
        asked.insert(it.key().section(QChar(u'\0'), 1));
    for (const QString &key : std::as_const(m_reading))
        asked.insert(key.section(QChar(u'\0'), 1));
    m_titles.clear();
    m_reading.clear();
    for (const QString &mapName : std::as_const(asked))
        emit titleArrived(mapName);
}

std::optional<MapSource> MapFiles::whichFileLoads(const QString &mapName) const
{
    return kzm::whichFileLoads(*m_index, m_places, mapName, m_flavour);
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

    m_pool.start([this, generation = m_generation, key, mapName, index = m_index, places = m_places,
                  &flavour = m_flavour] {
        // Reading a deflated map to its entities takes a core for a while.
        lowerThisThreadsPriority();
        std::optional<bsp::MapTitle> title;
        if (const std::optional<MapSource> source = kzm::whichFileLoads(*index, places, mapName, flavour))
            title = readMapTitle(*index, *source);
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
    // Stored before the signal, so a slot that calls title() again gets the ready answer.
    m_reading.remove(key);
    m_titles.insert(key, title);
    emit titleArrived(mapName);
}

} // namespace kzm
