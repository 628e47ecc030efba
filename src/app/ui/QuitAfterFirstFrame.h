#pragma once

// For start-up measurements (KZM_QUIT_WHEN_SHOWN): ends the program once the
// first frame of its window is painted. Qt paints a widget window while it
// delivers the window's first expose with a visible area, so the program
// ends right after that delivery, not at show(), when nothing is painted yet.
// Header only, so the bare program of bench_startup ends the same way.
// With KZM_FIRST_FRAME_STAMP naming a file, the steady clock's reading at the
// painted frame is written there (nanoseconds), so a measurement can stop at
// the frame rather than at the end of the program's tear-down.

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <chrono>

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
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    stampFrame();
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

    // Writes the steady clock's reading now to KZM_FIRST_FRAME_STAMP, if set:
    // at the painted frame, or for KZM_QUIT_WHEN_LOADED once everything is read.
    static void stampFrame()
    {
        const QString path = qEnvironmentVariable("KZM_FIRST_FRAME_STAMP");
        if (path.isEmpty())
            return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QFile stamp(path);
        if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            stamp.write(QByteArray::number(qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())));
    }

private:
    QWidget *m_window;
};

} // namespace kzm
