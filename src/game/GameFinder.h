#pragma once

#include "game/GameInstallations.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

namespace kzm {

// The search for installed copies of the game, run on a thread of its own at
// low priority, so that no window waits on a slow or strange disk: each copy
// is told as it is found. The object lives on the thread that started it and
// deletes itself once the search has ended; stop() asks it to end early and
// tells nothing more. Make it with new, connect to it, then start() it; hold
// it in a QPointer.
class GameFinder final : public QObject
{
    Q_OBJECT

public:
    using Found = std::function<void(const InstalledGame &game)>;
    using Search = std::function<void(const Found &found, const std::function<bool()> &stopped)>;

    explicit GameFinder(Search search) : m_search(std::move(search)) {}

    void start();
    void stop() { m_stopped = true; }

signals:
    // One installation found: its executable's full path and whether it
    // holds the bot mod.
    void gameFound(const kzm::InstalledGame &game);
    void finished();

private:
    Search m_search;
    std::atomic<bool> m_stopped{false};
};

} // namespace kzm
