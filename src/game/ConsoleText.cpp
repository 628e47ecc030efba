/*
 * Scans a name once, giving up at the first character that quoting cannot protect and otherwise
 * noting whether quotes are needed.
 */
#include "game/ConsoleText.h"

namespace kzm {

std::optional<QString> consoleName(const QString &name)
{
    bool needsQuotes = name.startsWith(QLatin1String("//"));
    for (QChar c : name) {
        switch (c.unicode()) {
        case u'"':
        case u'\r':
        case u'\n':
            return std::nullopt;
        case u' ':
        case u'\t':
        case u';':
        case u'$':
            needsQuotes = true;
            break;
        default:
            break;
        }
    }
    if (!needsQuotes)
        return name;
    // The result is two characters longer than the name; composeCommandInto() detects quoting by
    // that difference.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace kzm
