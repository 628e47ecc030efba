#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

// The POSIX invocation of a launch batch: /bin/sh with the script.
ProcessInvocation BatchInvocation(const QString &batchPath);

// Starts real processes, detached: the program never waits for the game.
class SystemProcessLauncher final : public ProcessLauncher
{
public:
    // On Windows the command goes to the system as one line; on POSIX it is
    // started without a shell, an .exe through wine when wine is on the PATH.
    bool start(const LaunchCommand &command, WindowState state) override;
    // Windows: the batch through cmd.exe, its window hidden. POSIX: /bin/sh
    // with the script, no terminal.
    bool startBatch(const QString &batchPath, const QString &workingDirectory) override;
};

} // namespace kzm
