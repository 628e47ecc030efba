#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

namespace kzm {

// The order of sorted offered lists: QString::compare with Qt::CaseInsensitive.
// Runs of ASCII are folded inline; the first differing unit outside ASCII hands
// the whole comparison to Qt, so the result is always Qt's (some non-ASCII
// letters fold to ASCII ones, which a local rule would miss).
inline int compareOfferedNames(QStringView a, QStringView b) noexcept
{
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = pa[i];
        char16_t y = pb[i];
        if (x == y)
            continue;
        if ((x | y) >= 0x80)
            return QtPrivate::compareStrings(a, b, Qt::CaseInsensitive);
        if (char16_t(x - u'A') < 26)
            x = char16_t(x + 32);
        if (char16_t(y - u'A') < 26)
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool offeredNameBefore(QStringView a, QStringView b) noexcept
{
    return compareOfferedNames(a, b) < 0;
}

} // namespace kzm
