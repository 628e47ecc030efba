/*
 * Filters the whole application's events from construction until release(). Input for the window
 * is copied into m_held and stopped, shortcuts and drags are stopped without a copy, and the rest
 * passes.
 */
#include "app/ui/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace kzm {

InputHold::InputHold(QWidget *window) : m_window(window)
{
    // On the application: a platform hands input to the window's QWindow,
    // a test or a nested loop straight to a widget; both are seen here.
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    release();
}

void InputHold::release()
{
    // The destructor calls this again after an explicit release, which must then do nothing.
    if (!m_holding)
        return;
    m_holding = false;
    // Comes off before the events are posted, or they would be caught again.
    QCoreApplication::instance()->removeEventFilter(this);
    // A receiver destroyed meanwhile reads as null, and its event is freed by clear(). postEvent()
    // takes ownership of the others.
    for (auto &[receiver, event] : m_held)
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    m_held.clear();
}

bool InputHold::isInWindow(QObject *object) const
{
    if (!m_window)
        return false;
    if (object->isWindowType())
        return object == m_window->windowHandle();
    // A widget, or what hangs from one (an action, a shortcut).
    for (QObject *o = object; o; o = o->parent())
        if (o->isWidgetType())
            return static_cast<QWidget *>(o)->window() == m_window;
    return false;
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        if (!isInWindow(watched))
            return false;
        // Qt keeps the original only for this delivery, hence the clone. Input stopped at the
        // QWindow never reaches a widget, so it is held once.
        m_held.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
        return true;
    case QEvent::Shortcut:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (!isInWindow(watched))
            return false;
        event->ignore();
        return true;
    default:
        return false;
    }
}

} // namespace kzm
