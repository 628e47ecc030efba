/*
 * Shows the state of the map info view in four labels and passes mouse events on them back to the
 * view. show() runs once at construction and then at each changed signal, while eventFilter() only
 * calls the view and leaves the labels alone.
 */
#include "maps/ui/MapInfoLabels.h"

#include "maps/MapInfoView.h"
#include "platform/ui/ReadableColours.h"
#include "platform/ui/WholeCaption.h"

#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QPalette>

namespace kzm {

namespace {
const QString kMapNamesToolTip = QStringLiteral("Name of the map in the map drop down box.");

void setTextColour(QLabel *label, quint32 rgb)
{
    // The status colours, made readable on the desktop's background.
    setReadableColour(label, QPalette::WindowText, QPalette::Window, QColor::fromRgb(rgb));
}
} // namespace

MapInfoLabels::MapInfoLabels(MapInfoView &view, QLabel *mapNames, QLabel *mapNames2, QLabel *ctf,
                             QLabel *routes, QObject *parent)
    : QObject(parent), m_view(view), m_mapNames(mapNames), m_mapNames2(mapNames2), m_ctf(ctf),
      m_routes(routes)
{
    for (QLabel *label : {m_mapNames, m_mapNames2, m_ctf, m_routes})
        label->setTextFormat(Qt::PlainText); // titles are shown as written
    m_mapNames->setToolTip(kMapNamesToolTip);
    m_ctf->setText(QStringLiteral("  CTF Map!"));
    m_ctf->setToolTip(QStringLiteral("The map currently listed in the map box is a known CTF map."));
    setTextColour(m_ctf, MapInfoView::Red);
    // Without tracking, a widget gets move events only while a button is held, and plain hovering
    // would never reach eventFilter().
    m_routes->setMouseTracking(true);
    m_mapNames->installEventFilter(this);
    m_mapNames2->installEventFilter(this);
    m_routes->installEventFilter(this);

    connect(&m_view, &MapInfoView::changed, this, &MapInfoLabels::show);
    // The signal tells only of later changes, so the present state is shown here.
    show();
}

void MapInfoLabels::show()
{
    // Titles come from the table and the user's maps: any length.
    setTitleCaptions(m_mapNames, m_mapNames2, m_view.title1(), m_view.title2(), kMapNamesToolTip);
    m_ctf->setVisible(m_view.ctfVisible());
    m_routes->setText(m_view.routesCaption());
    setTextColour(m_routes, m_view.routesColour());
    // An empty tip is not passed on; the label keeps the one it had.
    if (!m_view.routesToolTip().isEmpty())
        m_routes->setToolTip(m_view.routesToolTip());
}

bool MapInfoLabels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_mapNames || watched == m_mapNames2))
        m_view.ShowMapNames();
    else if (event->type() == QEvent::MouseMove && watched == m_routes)
        m_view.routesMouseMoved();
    // The base class returns false, so the labels still handle the events themselves.
    return QObject::eventFilter(watched, event);
}

} // namespace kzm
