#pragma once

// For start-up measurements (KZM_QUIT_WHEN_SHOWN): ends the program once the
// first frame of its window is painted. Qt paints a widget window while it
// delivers the window's first expose with a visible area, so the program
// ends right after that delivery, not at show(), when nothing is painted yet.
// Header only, so the bare program of bench_startup ends the same way.

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <QWindow>

namespace kzm {

class QuitAfterFirstFrame final : public QObject
{
public:
    // Watches the application, so the expose is seen however early the
    // platform delivers it; install before window->show().
    explicit QuitAfterFirstFrame(QWidget *window) : QObject(QCoreApplication::instance()), m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window is exposed, when its expose event is sent, exactly when
        // the exposed area is not empty.
        if (event->type() == QEvent::Expose && watched == m_window->windowHandle() &&
            static_cast<QWindow *>(watched)->isExposed()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so the expose is delivered and the frame painted first.
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace kzm
