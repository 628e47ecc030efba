#include "maps/MapInfoView.h"

#include "launch/LaunchSettings.h"
#include "maps/MapFiles.h"
#include "maps/MapTables.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

#include <QDir>
#include <QFileInfo>

namespace kzm {

namespace {
// Modification times of coarse file systems tick every two seconds; a
// listing taken within that span of a change may miss it, so it is not kept.
constexpr qint64 kTimeGranularityMs = 2000;

const QString kFound = QStringLiteral("Route File Found");
const QString kNotFound = QStringLiteral("No Route File Found");
} // namespace

bool RouteFileFinder::exists(const QString &gameDirectory, const QString &modDirectory,
                             const QString &mapName)
{
    const QChar sep = m_flavour.separator;
    const QString directory = gameDirectory + sep + modDirectory + sep + QStringLiteral("routes");
    const QString rtz = mapName + QStringLiteral(".rtz");
    const QString rt3 = mapName + QStringLiteral(".rt3");
    if (m_flavour.caseInsensitiveFileSystem)
        return FileExists(directory + sep + rtz) || FileExists(directory + sep + rt3);

    QFileInfo info(directory);
    if (!info.isDir()) {
        info = QFileInfo(resolveForRead(directory, m_flavour));
        if (!info.isDir())
            return false;
    }
    const QString listed = info.filePath();
    const QDateTime modified = info.lastModified();
    if (listed != m_listedDirectory || modified != m_listedModified) {
        m_entries.clear();
        // Files as the links lead: without QDir::System, a dangling link
        // (and a socket or pipe) is not listed, and a link to a directory is
        // a directory.
        const QStringList names = QDir(listed).entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
        for (const QString &name : names)
            m_entries[name.toCaseFolded()] << name;
        // A listing taken within a tick of the last change may miss it: use
        // it for this test only.
        const bool settled = modified.msecsTo(QDateTime::currentDateTime()) > kTimeGranularityMs;
        m_listedDirectory = settled ? listed : QString();
        m_listedModified = modified;
    }
    // Any change to the directory's entries moves its modification time, so
    // the listing answers for the exact spellings as well.
    return m_entries.contains(rtz.toCaseFolded()) || m_entries.contains(rt3.toCaseFolded());
}

MapInfoView::MapInfoView(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour,
                         QObject *parent)
    : QObject(parent), m_settings(settings), m_location(location), m_flavour(flavour), m_routeFiles(flavour)
{
    connect(&m_settings, &LaunchSettings::changed, this, [this](FieldId id) {
        if (id == FieldId::cmbMap)
            mapSelected();
        else if (id == FieldId::cmbGameDir)
            Routes();
    });
}

void MapInfoView::mapSelected()
{
    ShowMapNames();
    CheckCTFMap();
    Routes();
}

void MapInfoView::setMapFiles(MapFiles *files)
{
    if (m_files)
        disconnect(m_files, nullptr, this, nullptr);
    m_files = files;
    if (m_files)
        connect(m_files, &MapFiles::titleArrived, this, [this](const QString &mapName) {
            if (mapName == m_settings.text(FieldId::cmbMap))
                ShowMapNames();
        });
}

void MapInfoView::ShowMapNames()
{
    const QString map = m_settings.text(FieldId::cmbMap);
    // The table wins; a map outside it shows its file's title, blank lines
    // while that is read and where there is none.
    QString title1 = QStringLiteral(" ");
    QString title2 = title1;
    if (const MapTitleRow *row = findMapTitle(map)) {
        title1 = row->title;
        title2 = row->second;
    } else if (m_files && !map.isEmpty()) {
        const MapFiles::Lookup lookup = m_files->title(map);
        if (lookup.title) {
            title1 = lookup.title->title;
            title2 = lookup.title->second;
        }
    }
    if (title1 == m_title1 && title2 == m_title2)
        return;
    m_title1 = title1;
    m_title2 = title2;
    emit changed();
}

void MapInfoView::CheckCTFMap()
{
    const bool visible = isKnownCtfMap(m_settings.text(FieldId::cmbMap));
    if (visible == m_ctfVisible)
        return;
    m_ctfVisible = visible;
    emit changed();
}

void MapInfoView::Routes()
{
    const bool found = m_routeFiles.exists(m_location.directory(), m_settings.text(FieldId::cmbGameDir),
                                           m_settings.text(FieldId::cmbMap));
    const QString &caption = found ? kFound : kNotFound;
    const quint32 colour = found ? Green : Red;
    if (caption == m_routesCaption && colour == m_routesColour)
        return;
    m_routesCaption = caption;
    m_routesColour = colour;
    emit changed();
}

void MapInfoView::routesMouseMoved()
{
    QString tip = m_routesToolTip;
    if (m_routesCaption == kNotFound)
        tip = QStringLiteral("Dynamic node creation will be turned on when Tarvex starts.");
    else if (m_routesCaption == kFound)
        tip = QStringLiteral("The route file for this map was located. However, it may not be fully routed.");
    if (tip == m_routesToolTip)
        return;
    m_routesToolTip = tip;
    emit changed();
}

} // namespace kzm
