#pragma once

// The bots file's rules for numbers, shared by its reader, its writer and
// BotSetting.

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace kzm::botscfg {

// Items of a bot line start at columns of this many characters.
inline constexpr int PrintZone = 14;

inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// An integer setting as the writer prints it: " 3 " or "-3 ".
inline void putPrintedInteger(char *&p, qint16 value)
{
    *p++ = value < 0 ? '-' : ' ';
    char digits[8];
    int count = 0;
    for (int v = qAbs(int(value)); count == 0 || v != 0; v /= 10)
        digits[count++] = char('0' + v % 10);
    while (count > 0)
        *p++ = digits[--count];
    *p++ = ' ';
}

// The leading number of a text: sign, digits, a fraction and an exponent.
// Nothing there gives 0; nullopt when it is beyond any number.
std::optional<double> leadingNumber(QStringView text);

// The shortest decimal text of a number: integers without a fraction.
QString shortestDecimal(double value);

} // namespace kzm::botscfg
