#include "bots/BotsCfgNames.h"

namespace kzm {

bool fitsBotsCfg(const QString &name, BotsCfgField field)
{
    for (const QChar c : name) {
        switch (c.unicode()) {
        case u'"':
        case u'#':
        case u'\\':
        case u'*':
        case u'\t':
        case u'\r':
        case u'\n':
            return false;
        case u'[':
            if (field != BotsCfgField::BotName)
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

QString botsCfgRefusedNameText(BotsCfgField field)
{
    const QString what = field == BotsCfgField::BotName    ? QStringLiteral("A bot name")
                         : field == BotsCfgField::TeamName ? QStringLiteral("A team name")
                                                           : QStringLiteral("A team abbreviation");
    const QString characters =
        field == BotsCfgField::BotName ? QStringLiteral("\" # \\ *") : QStringLiteral("\" # \\ * [");
    return what + QStringLiteral(" cannot hold a tab or any of the characters ") + characters +
           QStringLiteral(", because the bots.cfg file could not be read back.");
}

qsizetype botsCfgCharacterCount(QStringView text)
{
    qsizetype count = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate())
            --count;
    return count;
}

} // namespace kzm
