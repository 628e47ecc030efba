#pragma once

#include <QString>

#include <optional>

namespace kzm {

// A name from a file or a folder (bot, team, map, config file) made safe for a
// console line: the console splits at ";" outside quotes, expands "$", starts a
// comment at "//" and splits words at blanks, so such names are quoted. A name
// holding a double quote or a line break cannot be quoted: nothing comes back,
// and the caller leaves it out and tells the user. Other names pass unchanged.
std::optional<QString> consoleName(const QString &name);

} // namespace kzm
