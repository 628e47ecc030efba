/*
 * Supplies map pictures without holding up the window. picture() answers from m_pictures or queues
 * a job; the job gets the search path, runs make() and posts the result to arrived(), which stores
 * it and emits pictureReady. The hash, the set of pictures in the making and the generation belong
 * to the object's thread and have no lock, while the SearchCache is shared with the pool and
 * guarded by its mutex. forget() raises the generation, by which results still on their way are
 * recognised as stale.
 */
#include "maps/ui/MapPictures.h"

#include "maps/GameFileSource.h"
#include "maps/MapPackages.h"
#include "maps/ui/MapPicturePainter.h"
#include "platform/BackgroundPriority.h"
#include "platform/FileSystem.h"
#include "platform/ReadOnlyFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QMetaObject>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QThread>

namespace kzm {

namespace {

// Raised whenever the pictures drawn change, so older cached ones are drawn again.
constexpr int PictureVersion = 1;
// 8 MiB; a cached file above this is not read, and the picture is made again.
constexpr qint64 MaxCachedBytes = qint64(8) << 20;
const char *const LevelshotExtensions[] = {"png", "jpg", "tga", "pcx"};

// An image that cannot be saved leaves the bytes empty, which readers of a Picture take as no
// picture.
QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

MapPictures::Picture pictureOf(const QImage &image, bool drawn)
{
    return MapPictures::Picture{pngOf(image), image.size(), drawn};
}

} // namespace

MapPictures::MapPictures(const PlatformFlavour &flavour, std::function<Where()> where, QObject *parent)
    : QObject(parent), m_flavour(flavour), m_where(std::move(where))
{
    // One picture at a time, below the window's priority: the window never waits for it.
    m_pool.setMaxThreadCount(1);
}

// Jobs not yet begun are dropped, and the running one is waited for because it still uses this
// object and the flavour.
MapPictures::~MapPictures()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QString MapPictures::cacheDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-pictures");
}

const MapPictures::Picture *MapPictures::picture(const QString &mapName)
{
    const Where where = m_where();
    // The null character cannot occur in a path, so the joined parts stay distinct: "a", "bc" and
    // "ab", "c" give different keys.
    const QString key = where.places.directories.join(QChar(u'\0')) + QChar(u'\0') + mapName;
    const auto known = m_pictures.constFind(key);
    // The pointer leads into the hash and holds only until that next changes, so callers should
    // use it at once and not keep it.
    if (known != m_pictures.cend())
        return &*known;
    // Already queued: the one pictureReady to come serves this request too.
    if (m_making.contains(key))
        return nullptr;
    m_making.insert(key);
    // The image format plugins are looked up here, on the GUI thread, once:
    // a Windows library first loaded by a pool thread that has since ended
    // keeps the process from exiting under Wine.
    static const bool formatsKnown = [] {
        QImageReader::supportedImageFormats();
        QImageWriter::supportedImageFormats();
        return true;
    }();
    Q_UNUSED(formatsKnown);
    // The job takes copies of the key, the listing and the generation, so it never reads members
    // that forget() may be changing. The flavour is held by reference and must outlive the job.
    m_pool.start([this, generation = m_generation, key, mapName, where, search = m_search,
                  &flavour = m_flavour] {
        // QThread's own levels do nothing for an ordinary thread on Linux.
        lowerThisThreadsPriority();
        std::shared_ptr<const GameSearchPath> path;
        {
            const QString searchKey = where.places.directories.join(QChar(u'\0'));
            QMutexLocker lock(&search->mutex);
            // Built anew for the first job, after forget(), or when the directories differ;
            // otherwise the earlier search path serves again.
            if (search->generation != generation || search->key != searchKey || !search->search) {
                search->search = std::make_shared<GameSearchPath>(where.places, flavour,
                                                                  QStringList{QStringLiteral("levelshots")});
                search->generation = generation;
                search->key = searchKey;
            }
            // This share keeps the search path alive once the lock is released, so the slow work
            // in make() runs without it.
            path = search->search;
        }
        const Picture picture = make(mapName, where, *path, flavour);
        // Queued to the object's thread, where the hash may be changed without a lock.
        QMetaObject::invokeMethod(
            this, [this, generation, key, mapName, picture] { arrived(generation, key, mapName, picture); },
            Qt::QueuedConnection);
    });
    return nullptr;
}

// A job under way runs on, but its result will carry the old generation. Clearing m_making lets
// the same map be asked for again at once. Pointers given out by picture() are void after this.
void MapPictures::forget()
{
    ++m_generation;
    m_pictures.clear();
    m_making.clear();
}

void MapPictures::arrived(quint64 generation, const QString &key, const QString &mapName,
                          const Picture &picture)
{
    if (generation != m_generation)
        return; // made for maps since changed
    m_making.remove(key);
    // Stored before the signal, since a listener may call picture() straight away. An empty result
    // is stored too, so a map without a picture is not tried again until forget().
    m_pictures.insert(key, picture);
    emit pictureReady(mapName);
}

// Uses nothing but its arguments and the disk, which lets it run on any thread. It looks for the
// source files, then the cached picture, then a usable levelshot, and draws the plan last.
MapPictures::Picture MapPictures::make(const QString &mapName, const Where &where,
                                       const GameSearchPath &search, const PlatformFlavour &flavour)
{
    QStringList names;
    for (const char *extension : LevelshotExtensions)
        names << QStringLiteral("levelshots/") + mapName + QLatin1Char('.') + QLatin1String(extension);
    const std::vector<GameFileSource> levelshots = search.findAll(names);
    std::optional<GameFileSource> map;
    if (where.packages)
        if (const std::optional<MapSource> loads =
                whichFileLoads(*where.packages, where.places, mapName, flavour))
            map = sourceOf(*loads);
    if (levelshots.empty() && !map)
        return {};

    // The cache is keyed by every file the picture could come from.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(PictureVersion));
    // The line break ends each identity, so that neighbours cannot run together into the same
    // hash.
    for (const GameFileSource &source : levelshots)
        hash.addData(source.identity().toUtf8() + '\n');
    if (map)
        hash.addData(map->identity().toUtf8());
    const QString cached = cacheDirectory() + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex()) +
                           QStringLiteral(".png");
    {
        ReadOnlyFile file(cached);
        if (file.isOpen() && file.size() <= MaxCachedBytes) {
            const QByteArray png = file.readAt(0, file.size());
            QImage image;
            // A cached file is decoded and measured before use; a damaged or too large one falls
            // through and is made again.
            if (image.loadFromData(png, "PNG") && !image.isNull() &&
                std::max(image.width(), image.height()) <= mappicture::LongSide)
                return Picture{png, image.size(), levelshots.empty()};
        }
    }

    std::optional<Picture> made;
    // The first levelshot that can be read and decoded wins; one that fails gives way to the next.
    for (const GameFileSource &source : levelshots) {
        // A packaged file is named by its entry, a loose one by its path; the text after the last
        // dot is the extension.
        const QString name = QString::fromUtf8(source.entry.isEmpty() ? source.path.toUtf8() : source.entry);
        const QString extension = name.section(QLatin1Char('.'), -1);
        const std::optional<QByteArray> bytes = readGameFile(source, mappicture::MaxLevelshotBytes);
        if (!bytes)
            continue;
        if (const auto image = mappicture::decodeLevelshot(*bytes, extension)) {
            made = pictureOf(*image, false);
            break;
        }
    }
    if (!made && map)
        if (const auto plan = readMapPlanOf(*map))
            made = pictureOf(mappicture::drawPlan(*plan), true);
    // A failure is not written to the cache, so the next run tries again.
    if (!made)
        return {};
    // A cache that cannot be written only costs drawing the picture again.
    if (QDir().mkpath(cacheDirectory()))
        writeFileAtomically(cached, made->png);
    return *made;
}

} // namespace kzm
