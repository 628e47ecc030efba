#pragma once

#include "platform/ProcessLauncher.h"

#include <QList>
#include <QString>

namespace kzm::test {

// Records what would have been started, and starts nothing. Every start
// succeeds unless told otherwise.
class RecordingProcessLauncher final : public ProcessLauncher
{
public:
    enum class Kind { CommandLine, Batch };

    struct Call
    {
        Kind kind;
        QString text; // the command as one line (commandLineOf), or the batch path
        QString workingDirectory;
        WindowState state;     // Hidden for batches
        LaunchCommand command; // the command started; empty for batches
    };

    bool start(const LaunchCommand &command, WindowState state) override;
    bool startBatch(const QString &batchPath, const QString &workingDirectory) override;

    void setSucceeds(bool succeeds) { m_succeeds = succeeds; }
    const QList<Call> &calls() const { return m_calls; }
    QStringList commandLines() const;
    QStringList batches() const;
    void clear() { m_calls.clear(); }

private:
    QList<Call> m_calls;
    bool m_succeeds = true;
};

} // namespace kzm::test
