/*
 * Converts text to and from the bytes of this platform's text files, and finds out which
 * characters survive the trip. On Windows the work goes through the system code page; elsewhere
 * the answers are fixed by Latin-1 and UTF-8.
 */
#include "support/EightBitText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kzm::test {

QString unheldByAnEightBitFile()
{
#ifdef Q_OS_WIN
    for (const char16_t *candidate : {u"\u20ac", u"\u0100", u"\u0416", u"\u4e2d"}) {
        const QString c = QString::fromUtf16(candidate);
        // Made anew for each candidate, because a converter keeps its error state and one failure
        // would carry over to the next.
        QStringEncoder encode(QStringEncoder::System);
        QStringDecoder decode(QStringDecoder::System);
        const QByteArray bytes = encode(c);
        // The character must also come back equal, so a lookalike put in its place counts as
        // unheld even without a reported error.
        if (encode.hasError() || QString(decode(bytes)) != c)
            return c;
    }
    return QString::fromUtf16(u"\U0001f600");
#else
    return QString::fromUtf16(u"\u20ac");
#endif
}

bool filesCanHold(const QString &text)
{
#ifdef Q_OS_WIN
    QStringEncoder encode(QStringEncoder::System);
    QStringDecoder decode(QStringDecoder::System);
    const QByteArray bytes = encode(text);
    return !encode.hasError() && QString(decode(bytes)) == text;
#else
    Q_UNUSED(text);
    return true;
#endif
}

QString readOnThisPlatform(const QByteArray &bytes, bool fileIsUtf8)
{
#ifdef Q_OS_WIN
    // UTF-8 only where it holds a byte above ASCII; ASCII reads the same either way.
    return fileIsUtf8 ? QString::fromUtf8(bytes) : QString::fromLocal8Bit(bytes);
#else
    return fileIsUtf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
#endif
}

QByteArray writtenOnThisPlatform(const QString &text)
{
#ifdef Q_OS_WIN
    return text.toLocal8Bit();
#else
    return text.toUtf8();
#endif
}

} // namespace kzm::test
