#pragma once

#include "maps/MapPackages.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace kzm {

class GameSearchPath;
struct PlatformFlavour;

// The picture of every map: its levelshot where the game has one
// (levelshots/<map>.png, .jpg, .tga or .pcx in that order, each looked for
// through the game's search path, loose or packaged), else a plan drawn from the map file. Made on a thread
// of low priority, never the caller's, and only when first asked for: the
// start pays nothing. Kept for the run, and in the user's cache folder keyed
// by the files' paths, sizes and times, so a changed map is drawn again.
class MapPictures final : public QObject
{
    Q_OBJECT

public:
    // The catalogue's listing: the packages and the directories the game searches.
    struct Where
    {
        QString gameDirectory;
        QString modDirectory;
        std::shared_ptr<const MapPackageIndex> packages;
        MapPlaces places;
    };

    struct Picture
    {
        QByteArray png; // empty: the map has no file to draw, and no levelshot
        QSize size;
        bool drawn = false; // a plan, not a levelshot
    };

    MapPictures(const PlatformFlavour &flavour, std::function<Where()> where, QObject *parent = nullptr);
    // Waits for the picture being made.
    ~MapPictures() override;

    // The picture, or nullptr while it is being made (pictureReady follows).
    const Picture *picture(const QString &mapName);
    // Forgets what was made for the run (the maps or the game have changed);
    // the disk cache stays, as its keys change with the files.
    void forget();

    // The folder of the disk cache.
    static QString cacheDirectory();
    // Makes one picture on the calling thread; what the pool runs.
    static Picture make(const QString &mapName, const Where &where, const GameSearchPath &search,
                        const PlatformFlavour &flavour);

signals:
    void pictureReady(const QString &mapName);

private:
    void arrived(quint64 generation, const QString &key, const QString &mapName, const Picture &picture);

    const PlatformFlavour &m_flavour;
    std::function<Where()> m_where;
    QHash<QString, Picture> m_pictures;
    QSet<QString> m_making;
    quint64 m_generation = 0;
    // The search path of the game, made by the pool's thread for its first
    // picture of a generation and kept for the next.
    struct SearchCache
    {
        QMutex mutex;
        quint64 generation = ~quint64(0);
        QString key;
        std::shared_ptr<const GameSearchPath> search;
    };
    std::shared_ptr<SearchCache> m_search = std::make_shared<SearchCache>();
    QThreadPool m_pool;
};

} // namespace kzm
