/*
 * Stands in for starting processes by appending each request to one list and returning a preset
 * result. The two listing methods filter that list by kind, so the order between commands and
 * batches shows only in calls().
 */
#include "RecordingProcessLauncher.h"

namespace kzm::test {

bool RecordingProcessLauncher::start(const LaunchCommand &command, WindowState state)
{
    // Recorded whatever the result, so a start told to fail is listed too.
    m_calls.append({Kind::CommandLine, commandLineOf(command), command.workingDirectory, state, command});
    return m_succeeds;
}

bool RecordingProcessLauncher::startBatch(const QString &batchPath, const QString &workingDirectory)
{
    m_calls.append({Kind::Batch, batchPath, workingDirectory, WindowState::Hidden, {}});
    return m_succeeds;
}

QStringList RecordingProcessLauncher::commandLines() const
{
    QStringList out;
    for (const Call &call : m_calls)
        if (call.kind == Kind::CommandLine)
            out << call.text;
    return out;
}

QStringList RecordingProcessLauncher::batches() const
{
    QStringList out;
    for (const Call &call : m_calls)
        if (call.kind == Kind::Batch)
            out << call.text;
    return out;
}

} // namespace kzm::test
