/*
 * Adds map pictures to the tool tips of watched widgets. The event filter asks the widget's mapAt
 * for the map under the mouse, and show() puts up the picture if MapPictures has it. Otherwise the
 * plain tip appears and the widget and map are noted, until pictureReady() finds the mouse still
 * on that map. Only one wait is held, the latest.
 */
#include "maps/ui/MapPictureTips.h"

#include "maps/ui/MapPictures.h"

#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace kzm {

MapPictureTips::MapPictureTips(MapPictures &pictures, QObject *parent) : QObject(parent), m_pictures(pictures)
{
    connect(&m_pictures, &MapPictures::pictureReady, this, &MapPictureTips::pictureReady);
}

void MapPictureTips::watch(QWidget *widget, MapAt mapAt)
{
    if (!widget)
        return;
    // Watching a widget again replaces its mapAt.
    m_watched.insert(widget, std::move(mapAt));
    widget->installEventFilter(this);
    // The key is a bare pointer, so the entry must go with the widget.
    connect(widget, &QObject::destroyed, this, [this, widget] { m_watched.remove(widget); });
}

QString MapPictureTips::tipText(const QByteArray &png, QSize size, const QString &ownTip)
{
    // Base64 contains no percent sign, so the later arg() calls cannot hit anything inside the
    // picture's data.
    QString text = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%3\">")
                       .arg(QString::fromLatin1(png.toBase64()))
                       .arg(size.width())
                       .arg(size.height());
    // The widget's tip is escaped to show as written, since the whole text is now rich text.
    if (!ownTip.isEmpty())
        text += QStringLiteral("<br>") + ownTip.toHtmlEscaped();
    return text;
}

bool MapPictureTips::show(QWidget *widget, const QString &mapName, QPoint globalPos)
{
    const MapPictures::Picture *picture = m_pictures.picture(mapName);
    // Null means still being made; returning false lets the event go on to the plain tip.
    if (!picture) {
        m_waitingWidget = widget;
        m_waitingMap = mapName;
        return false;
    }
    // The map has no picture at all, so there is nothing to wait for.
    if (picture->png.isEmpty())
        return false;
    m_waitingWidget = nullptr;
    QToolTip::showText(globalPos, tipText(picture->png, picture->size, widget->toolTip()), widget);
    return true;
}

bool MapPictureTips::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto it = m_watched.constFind(watched);
        if (it != m_watched.cend()) {
            auto *help = static_cast<QHelpEvent *>(event);
            auto *widget = static_cast<QWidget *>(watched);
            const QString mapName = (*it)(help->pos());
            if (!mapName.isEmpty() && show(widget, mapName, help->globalPos()))
                return true;
        }
    } else if (event->type() == QEvent::Leave && watched == m_waitingWidget) {
        // The mouse has left, so a picture arriving later must not open a tip.
        m_waitingWidget = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void MapPictureTips::pictureReady(const QString &mapName)
{
    QWidget *widget = m_waitingWidget;
    if (!widget || mapName != m_waitingMap || !widget->underMouse())
        return;
    const auto it = m_watched.constFind(widget);
    // The mouse may have moved to another row of the same widget meanwhile, so the map under it is
    // looked up afresh.
    if (it == m_watched.cend() || (*it)(widget->mapFromGlobal(QCursor::pos())) != mapName)
        return;
    show(widget, mapName, QCursor::pos());
}

} // namespace kzm
