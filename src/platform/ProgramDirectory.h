#pragma once

#include <QString>

namespace kzm {

// Where kzm.ini, the saved sets and the temp bots file live: the executable's
// directory on Windows, and on POSIX too when it already holds kzm.ini (a
// portable install); otherwise the per-user config directory, created on demand.
QString programDirectory();

} // namespace kzm
