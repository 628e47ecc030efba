#include "bots/BotsCfgFormat.h"

#include "bots/BotsCfgNumbers.h"

#include <QByteArray>

#include <cmath>
#include <limits>
#include <string>

namespace kzm {

namespace botscfg {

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
    if (value == 0)
        return QStringLiteral("0");
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

} // namespace botscfg

using botscfg::leadingNumber;
using botscfg::putPrintedInteger;

BotSetting BotSetting::fromText(const QString &text)
{
    BotSetting s;
    s.m_kind = Kind::Text;
    s.m_text = text;
    return s;
}

BotSetting BotSetting::fromInteger(qint16 value)
{
    BotSetting s;
    s.m_kind = Kind::Integer;
    s.m_value = value;
    return s;
}

QString BotSetting::text() const
{
    return m_kind == Kind::Text ? m_text : QString::number(m_value);
}

qint16 BotSetting::value() const
{
    if (m_kind == Kind::Integer)
        return m_value;
    const double v = leadingNumber(m_text).value_or(0.0);
    if (v >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (v <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(std::trunc(v));
}

QString BotSetting::printed() const
{
    if (m_kind == Kind::Text)
        return m_text;
    char digits[8];
    char *end = digits;
    putPrintedInteger(end, m_value);
    return QString::fromLatin1(digits, end - digits);
}

} // namespace kzm
