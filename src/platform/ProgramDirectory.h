#pragma once

#include <QString>

#include <functional>

namespace kzm {

struct PlatformFlavour;

// Where kzm.ini, the saved sets and the temp bots file live.
// Windows: the executable's directory where the program can write there and
// it holds a kzm.ini, or holds none and the user has no settings of their own
// yet (a portable install); otherwise the user's roaming application data
// folder, %APPDATA%\KZM. Whether the folder can be written is tried, never
// guessed from its name: Program Files refuses a program run without
// elevation. A kzm.ini beside the program that cannot be written is carried
// over to the user's folder, with the saved sets beside it, when the user has
// none yet.
// POSIX: the executable's directory when it already holds kzm.ini (a portable
// install); otherwise the per-user config directory, $XDG_CONFIG_HOME/kzm.
// The per-user directories come from QStandardPaths, whose test mode keeps
// tests off the real ones, and are created on demand.
QString programDirectory();

// The same choice for a given executable directory and flavour.
QString programDirectory(const QString &executableDirectory, const PlatformFlavour &flavour);

struct ProgramPlace
{
    QString directory;
    // What the user is told once: settings were carried over to the user's
    // folder. Empty otherwise.
    QString notice;
};
ProgramPlace chooseProgramDirectory(const QString &executableDirectory, const PlatformFlavour &flavour);
// The same with the user's directory given (made on demand: it is asked for
// only when it is used).
ProgramPlace chooseProgramDirectory(const QString &executableDirectory, const PlatformFlavour &flavour,
                                    const std::function<QString()> &userDirectory);

// What programDirectory() has to tell the user, once; empty when nothing.
QString takeProgramDirectoryNotice();
QString settingsMovedMessage(const QString &from, const QString &to);

// The per-user directory, created when missing.
QString userProgramDirectory(const PlatformFlavour &flavour);
QString userProgramDirectory();

} // namespace kzm
