#pragma once

#include <QString>

namespace kzm {

// Where a typed name lands in bots.cfg.
enum class BotsCfgField { BotName, TeamName, TeamAbbrev };

// Whether a typed name survives being written to bots.cfg and read back. A
// double quote ends the field, "#", "\" and "*" cut the line when it is read,
// a line break ends the line and a TAB is dropped; in a team's name or
// abbreviation "[" would start the member list early. Such a name would make
// the file unreadable at the next start, so the editors refuse it.
bool fitsBotsCfg(const QString &name, BotsCfgField field);

// The message that refuses such a name.
QString botsCfgRefusedNameText(BotsCfgField field);

} // namespace kzm
