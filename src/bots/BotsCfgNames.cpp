/*
 * Decides whether a name can stand in a given field of bots.cfg and words the refusal when it
 * cannot. Two small predicates hold the rules that vary by field, and both the check and the
 * message use them, so the characters named to the user match those refused.
 */
#include "bots/BotsCfgNames.h"

namespace kzm {

namespace {

bool refusesBracket(BotsCfgField field)
{
    return field != BotsCfgField::BotName && field != BotsCfgField::VWepModel;
}

bool refusesSlash(BotsCfgField field)
{
    return field == BotsCfgField::BotName || field == BotsCfgField::Model;
}

} // namespace

bool fitsBotsCfg(QStringView name, BotsCfgField field)
{
    for (const QChar c : name) {
        switch (c.unicode()) {
        // Refused in every field: the quote delimits names, "#", "\" and "*" cut a line short when
        // it is read, tabs are removed, and CR or LF would break up the line. An empty name
        // passes.
        case u'"':
        case u'#':
        case u'\\':
        case u'*':
        case u'\t':
        case u'\r':
        case u'\n':
            return false;
        case u'[':
            if (refusesBracket(field))
                return false;
            break;
        case u'/':
            if (refusesSlash(field))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

bool fitsBotsCfg(QStringView name, BotsCfgField field, TextEncoding encoding)
{
    // The characters are checked first; a name without forbidden ones still fails if the encoding
    // cannot represent it.
    return fitsBotsCfg(name, field) && canHold(name, encoding);
}

QString botsCfgRefusedNameText(BotsCfgField field)
{
    QString what;
    switch (field) {
    case BotsCfgField::BotName:
        what = QStringLiteral("A bot name");
        break;
    case BotsCfgField::TeamName:
        what = QStringLiteral("A team name");
        break;
    case BotsCfgField::TeamAbbrev:
        what = QStringLiteral("A team abbreviation");
        break;
    case BotsCfgField::Model:
        what = QStringLiteral("A model name");
        break;
    case BotsCfgField::Skin:
        what = QStringLiteral("A skin name");
        break;
    case BotsCfgField::VWepModel:
        what = QStringLiteral("A view-weapons model name");
        break;
    }
    // A model name gets both additions, a skin only "[", a bot name only "/", and a view-weapons
    // model neither.
    QString characters = QStringLiteral("\" # \\ *");
    if (refusesBracket(field))
        characters += QStringLiteral(" [");
    if (refusesSlash(field))
        characters += QStringLiteral(" /");
    return what + QStringLiteral(" cannot hold a tab, a line break or any of the characters ") + characters +
           QStringLiteral(", because the bots.cfg file could not be read back.");
}

} // namespace kzm
