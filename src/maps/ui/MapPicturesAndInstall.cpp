/*
 * Ties map pictures and map installing to the widgets of windows created elsewhere. The
 * constructor makes the picture maker, the tips that show its pictures and the installer, and
 * joins them by signals. The attach methods then hand widgets to the tips and the installer, with
 * a callback that names the map under the mouse. The first paint of the map box, seen by the event
 * filter, switches on the making of pictures ahead.
 */
#include "maps/ui/MapPicturesAndInstall.h"

#include "launch/LaunchSettings.h"
#include "maps/MapCatalogue.h"
#include "maps/ui/MapInstaller.h"
#include "maps/ui/MapPictureTips.h"
#include "maps/ui/MapPictures.h"
#include "profile/GameLocation.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace kzm {

MapPicturesAndInstall::MapPicturesAndInstall(MapCatalogue &catalogue, GameLocation &location, UserSeam &user,
                                             const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_catalogue(catalogue)
{
    m_pictures = new MapPictures(
        flavour,
        [&catalogue, &location] {
            // Looked up afresh on each call, so a changed game directory setting is seen. The
            // catalogue and the location are held by reference and must outlive m_pictures.
            return MapPictures::Where{location.directory(), catalogue.settings().text(FieldId::cmbGameDir),
                                      catalogue.files().sharedPackages(), catalogue.files().places()};
        },
        this);
    m_tips = new MapPictureTips(*m_pictures, this);
    m_installer = new MapInstaller(catalogue, location, user, flavour, this);
    connect(m_installer, &MapInstaller::installed, m_pictures, &MapPictures::forget);
    connect(&catalogue.settings(), &LaunchSettings::valueChanged, this, [this](FieldId id) {
        if (id == FieldId::cmbMap && m_armed)
            m_pictures->picture(m_catalogue.settings().text(FieldId::cmbMap));
    });
}

MapPicturesAndInstall::~MapPicturesAndInstall() = default;

void MapPicturesAndInstall::attachMainWindow(QWidget *window, QComboBox *mapBox,
                                             const QList<QWidget *> &titleLabels)
{
    m_installer->acceptDrops(window);
    // The position is ignored: the whole widget stands for the one chosen map.
    const auto chosen = [this](QPoint) { return m_catalogue.settings().text(FieldId::cmbMap).trimmed(); };
    m_tips->watch(mapBox, chosen);
    for (QWidget *label : titleLabels)
        m_tips->watch(label, chosen);
    m_mapBox = mapBox;
    if (mapBox)
        mapBox->installEventFilter(this);
}

void MapPicturesAndInstall::attachMapList(QWidget *dialog, QListWidget *userMaps)
{
    m_installer->acceptDrops(dialog);
    if (!userMaps)
        return;
    // itemAt takes viewport coordinates, so the viewport is watched and not the list. A point
    // below the last entry has no item and gives an empty name.
    m_tips->watch(userMaps->viewport(), [userMaps](QPoint at) {
        const QListWidgetItem *item = userMaps->itemAt(at);
        return item ? item->text().trimmed() : QString();
    });
}

QAction *MapPicturesAndInstall::addInstallItem(QMenu *menu, QAction *before)
{
    auto *item = new QAction(QStringLiteral("&Install Maps..."), menu);
    item->setObjectName(QStringLiteral("mnuInstallMaps"));
    item->setToolTip(QStringLiteral("Install maps, packages or a .zip of maps into the game"));
    menu->insertAction(before, item);
    connect(item, &QAction::triggered, m_installer, &MapInstaller::chooseAndInstall);
    return item;
}

bool MapPicturesAndInstall::eventFilter(QObject *watched, QEvent *event)
{
    // The filter runs before the box paints itself; the zero timer puts the arming off until the
    // event loop turns again.
    if (!m_armed && watched == m_mapBox && event->type() == QEvent::Paint)
        QTimer::singleShot(0, this, [this] { m_armed = true; });
    return QObject::eventFilter(watched, event);
}

} // namespace kzm
