/*
 * Converts between the text of a bot setting and its number. leadingNumber does the lenient
 * reading that BotSetting::value builds on, while text and printed go the other way. Each
 * BotSetting method first asks which form is held, because the same bytes mean different things in
 * each.
 */
#include "bots/BotsCfgFormat.h"

#include "bots/BotsCfgNumbers.h"

#include <QByteArray>

#include <cmath>
#include <limits>
#include <string>

namespace kzm {

namespace botscfg {

// Reads a number from the very start and ignores what follows it: "12abc" gives 12, but " 12"
// gives 0 as blanks are not skipped. Only a number too large for a double gives nullopt.
std::optional<double> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        number += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            number += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        qsizetype expDigits = 0;
        while (j < n && isAsciiDigit(text[j]) && expDigits < 6) {
            exponent += char(text[j++].unicode());
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = QByteArray::fromStdString(number).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shortestDecimal(double value)
{
    // Also catches negative zero, which would otherwise print with a sign in the general format.
    if (value == 0)
        return QStringLiteral("0");
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

} // namespace botscfg

using botscfg::leadingNumber;
using botscfg::putPrintedInteger;

QString BotSetting::text() const
{
    if (isInteger())
        return QString::number(value());
    return isOnHeap() ? *heapText() : heldText().toString();
}

qint16 BotSetting::value() const
{
    if (isInteger())
        return qint16(m_units[1]);
    // The limits are tested before the cast because converting a double outside the range is
    // undefined. "40000" gives 32767 and "-2.7" gives -2, while "1e999" has no finite value and
    // gives 0.
    const double v = leadingNumber(heldText()).value_or(0.0);
    if (v >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (v <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(std::trunc(v));
}

QString BotSetting::printed() const
{
    if (!isInteger())
        return text();
    char digits[8];
    char *end = digits;
    putPrintedInteger(end, value());
    return QString::fromLatin1(digits, end - digits);
}

bool BotSetting::operator==(const BotSetting &other) const
{
    // An integer 3 and a text "3" are unequal, as they print differently; two texts compare by
    // characters, so "3" and "03" differ too.
    if (isInteger() || other.isInteger())
        return isInteger() == other.isInteger() && value() == other.value();
    return heldText() == other.heldText();
}

} // namespace kzm
