#pragma once

#include <QString>
#include <QStringView>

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

// The characters of a text as the bots file counts them (its skips, its
// one-character settings, the columns of its print zones): a character
// outside the Basic Multilingual Plane is one character, not its two halves.
qsizetype botsCfgCharacterCount(QStringView text);

} // namespace kzm
