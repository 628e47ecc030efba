#include "maps/MapInfoView.h"

#include "launch/LaunchSettings.h"
#include "maps/MapTables.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"

namespace kzm {

namespace {
const QString kFound = QStringLiteral("Route File Found");
const QString kNotFound = QStringLiteral("No Route File Found");
} // namespace

MapInfoView::MapInfoView(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour,
                         QObject *parent)
    : QObject(parent), m_settings(settings), m_location(location), m_flavour(flavour)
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

void MapInfoView::ShowMapNames()
{
    const MapTitleRow *row = findMapTitle(m_settings.text(FieldId::cmbMap));
    const QString title1 = row ? row->title : QStringLiteral(" ");
    const QString title2 = row ? row->second : QStringLiteral(" ");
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

bool MapInfoView::routeFileExists(const QString &gameDirectory, const QString &modDirectory, const QString &mapName,
                                  const PlatformFlavour &flavour)
{
    const QChar sep = flavour.separator;
    const QString stem = gameDirectory + sep + modDirectory + sep + QStringLiteral("routes") + sep + mapName;
    return FileExists(resolveForRead(stem + QStringLiteral(".rtz"), flavour)) ||
           FileExists(resolveForRead(stem + QStringLiteral(".rt3"), flavour));
}

void MapInfoView::Routes()
{
    const bool found = routeFileExists(m_location.directory(), m_settings.text(FieldId::cmbGameDir),
                                       m_settings.text(FieldId::cmbMap), m_flavour);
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
