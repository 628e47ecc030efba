#pragma once

#include <QString>

namespace kzm {

struct PlatformFlavour;

// Where kzm.ini, the saved sets and the temp bots file live: the executable's
// directory on Windows, and on POSIX too when it already holds kzm.ini (a
// portable install); otherwise the per-user config directory, created on demand.
QString programDirectory();

// The same choice for a given executable directory and flavour. The per-user
// directory is "kzm" under QStandardPaths' generic config location
// ($XDG_CONFIG_HOME/kzm), so QStandardPaths' test mode keeps tests off the
// real one.
QString programDirectory(const QString &executableDirectory, const PlatformFlavour &flavour);

// The per-user directory, created when missing.
QString userProgramDirectory();

} // namespace kzm
