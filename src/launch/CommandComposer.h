#pragma once

#include <QString>
#include <QStringList>

namespace kzm {

class LaunchSettings;
struct PlatformFlavour;

// The three texts built from the launch options.
struct CommandTexts
{
    QString comLine;    // txtComLine: the whole launch as one command line, for reading
    QString commander;  // txtCommander: the command that starts the game
    QString configLine; // txtConfigLine: the console lines of kzm.cfg, each ended by CR LF
    // Map and config-file names that the console cannot carry even quoted
    // (consoleFit) and that were left out of the texts; the launch tells the user.
    QStringList omittedNames;
};

// What the texts are built from besides the launch options.
struct CommandInputs
{
    int dmFlagsTotal = 0;
    QString gameDirectory;
    QString executable;
    QChar separator = QLatin1Char('\\'); // put between directory and executable as is
};

CommandInputs commandInputs(int dmFlagsTotal, const QString &gameDirectory, const QString &executable,
                            const PlatformFlavour &flavour);

// Builds the three texts. Runs on every keystroke in an option field, so the
// texts are appended into reserved strings, and composeCommandInto() reuses
// the buffers of a previous result that nobody else holds.
CommandTexts composeCommand(const LaunchSettings &settings, const CommandInputs &inputs);
void composeCommandInto(CommandTexts &out, const LaunchSettings &settings, const CommandInputs &inputs);

} // namespace kzm
