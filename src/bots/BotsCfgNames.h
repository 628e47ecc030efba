#pragma once

#include "platform/TextCodec.h"

#include <QString>
#include <QStringView>

namespace kzm {

// Where a name lands in bots.cfg: typed by the user (bot, team, abbreviation)
// or taken from the players folder (model folder, skin, a view-weapons model).
enum class BotsCfgField { BotName, TeamName, TeamAbbrev, Model, Skin, VWepModel };

// Whether a name survives being written to bots.cfg and read back. A double
// quote ends the field, "#", "\" and "*" cut the line when it is read, a
// line break ends the line and a TAB is dropped. "[" starts a team's member
// list early, so a team's name, abbreviation, model or skin cannot hold it.
// "/" parts a model from its skin, so a model cannot hold it, and a bot name
// neither: as the member of a team without a model, the first "/" after the
// fourth quote would be taken for the team's model and skin.
// Such a name would make the file unreadable at the next start, or read back
// as another name, so it is refused or not offered.
bool fitsBotsCfg(QStringView name, BotsCfgField field);
// As above, and the encoding the file is written in holds the name too.
bool fitsBotsCfg(QStringView name, BotsCfgField field, TextEncoding encoding);

// The message that refuses such a name.
QString botsCfgRefusedNameText(BotsCfgField field);

} // namespace kzm
