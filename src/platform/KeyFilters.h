#pragma once

#include <QChar>

namespace kzm {

// Numeric fields: key codes 0 to 26 pass, otherwise only "0123456789+-.".
inline bool NumericKeyFilter(QChar key)
{
    const char16_t c = key.unicode();
    if (c <= 26)
        return true;
    switch (c) {
    case u'0': case u'1': case u'2': case u'3': case u'4': case u'5': case u'6': case u'7': case u'8':
    case u'9': case u'+': case u'-': case u'.':
        return true;
    default:
        return false;
    }
}

// Names that become file names: drops the nine characters " * / : < > ? \ |.
inline bool FileNameKeyFilter(QChar key)
{
    switch (key.unicode()) {
    case u'"': case u'*': case u'/': case u':': case u'<': case u'>': case u'?': case u'\\': case u'|':
        return false;
    default:
        return true;
    }
}

} // namespace kzm
