#include "game/GameFinder.h"

#include "platform/BackgroundPriority.h"

#include <QThread>

namespace kzm {

void GameFinder::start()
{
    GameFinder *finder = this;
    // The thread only ever uses the finder, which lives until it has ended.
    QThread *thread = QThread::create([finder, search = m_search] {
        // Below the window's priority: QThread's own levels do nothing for an
        // ordinary thread on Linux.
        lowerThisThreadsPriority();
        search(
            [finder](const InstalledGame &game) {
                if (!finder->m_stopped)
                    emit finder->gameFound(game);
            },
            [finder] { return finder->m_stopped.load(); });
    });
    connect(thread, &QThread::finished, finder, [finder, thread] {
        if (!finder->m_stopped)
            emit finder->finished();
        thread->deleteLater();
        finder->deleteLater();
    });
    thread->start();
}

} // namespace kzm
