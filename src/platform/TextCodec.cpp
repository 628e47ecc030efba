/*
 * Decides which encoding a file's bytes are in, decodes and encodes text by it, and finds the
 * characters an encoding cannot hold. A process-wide rule, starting as the host's and replaceable,
 * steers the choice for files read and for new ones. A decoded file carries its encoding along, so
 * the text can be written back the same way. Encoding itself reports no loss, so the check for
 * unheld characters has to come before it.
 */
#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kzm {

namespace {

bool isContinuation(uchar c)
{
    return (c & 0xc0) == 0x80;
}

} // namespace

// Strict check: overlong forms, surrogates, values above U+10FFFF and sequences cut off at the end
// all fail. Empty input is valid.
bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const auto *const end = p + bytes.size();
    while (p != end) {
        // Game files are nearly all ASCII: eight bytes a step through it.
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            // The mask tests the top bit of all eight bytes at once, so byte order does not
            // matter. On a hit p stays at the start of the block, and the code below steps to the
            // byte itself.
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        qsizetype length = 0;
        uchar low = 0x80; // the least and most the second byte may be
        uchar high = 0xbf;
        // 0xc0 and 0xc1 could only begin overlong forms, so two-byte sequences start at 0xc2. A
        // stray continuation byte, or anything from 0xf5 up, falls to the last branch.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            if (c == 0xe0)
                low = 0xa0; // overlong below
            else if (c == 0xed)
                high = 0x9f; // surrogates
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            if (c == 0xf0)
                low = 0x90;
            else if (c == 0xf4)
                high = 0x8f; // above U+10FFFF
        } else {
            return false;
        }
        // The length is tested first, so p[1] is not read past the end. E0 80 80 fails here
        // because 0x80 is below the low bound of 0xa0.
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        // Starts at the third byte: the range test above has already covered the second.
        for (qsizetype i = 2; i < length; ++i)
            if (!isContinuation(p[i]))
                return false;
        p += length;
    }
    return true;
}

TextRule hostTextRule()
{
#ifdef Q_OS_WIN
    return TextRule::Windows;
#else
    return TextRule::Posix;
#endif
}

// Plain ASCII counts as UTF-8 under the Posix rule but as the code page under the Windows rule,
// which takes UTF-8 only on the evidence of a valid sequence above ASCII. The bytes C3 A9 are
// UTF-8 under both; a lone E9 is Latin-1 or the code page.
TextEncoding encodingOf(QByteArrayView bytes, TextRule rule)
{
    if (rule == TextRule::Posix)
        return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Latin1;
    const bool aboveAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    return aboveAscii && isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

namespace {
// Held in a function so that it is set up on first use, even from another file's static
// initializer.
std::atomic<TextRule> &ruleInUse()
{
    static std::atomic<TextRule> rule{hostTextRule()};
    return rule;
}
} // namespace

TextRule textRule()
{
    return ruleInUse().load(std::memory_order_relaxed);
}

void setTextRule(TextRule rule)
{
    // Relaxed order is enough: the rule is a single value and no other data is published with it.
    ruleInUse().store(rule, std::memory_order_relaxed);
}

TextEncoding encodingOf(QByteArrayView bytes)
{
    return encodingOf(bytes, textRule());
}

TextEncoding newFileEncoding()
{
    return textRule() == TextRule::Windows ? TextEncoding::CodePage : TextEncoding::Utf8;
}

namespace {

#ifdef Q_OS_WIN
QString fromConsoleCodePage(QByteArrayView bytes)
{
    // The system call treats a length of 0 as an error, so empty input is answered here.
    if (bytes.isEmpty())
        return {};
    const int size = int(bytes.size());
    // The first call, given no buffer, only measures; the second fills the text. The cast holds
    // because wchar_t is 16 bits wide on Windows, like QChar.
    QString text(MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, nullptr, 0), Qt::Uninitialized);
    MultiByteToWideChar(CP_OEMCP, 0, bytes.data(), size, reinterpret_cast<wchar_t *>(text.data()),
                        int(text.size()));
    return text;
}

QByteArray toConsoleCodePage(QStringView text)
{
    if (text.isEmpty())
        return {};
    const auto *units = reinterpret_cast<const wchar_t *>(text.utf16());
    const int size = int(text.size());
    // No best fit: a character the code page has not is told, never
    // written as a look-alike that names another file.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    QByteArray bytes(WideCharToMultiByte(CP_OEMCP, flags, units, size, nullptr, 0, nullptr, nullptr),
                     Qt::Uninitialized);
    WideCharToMultiByte(CP_OEMCP, flags, units, size, bytes.data(), int(bytes.size()), nullptr, nullptr);
    return bytes;
}
#else
QString fromConsoleCodePage(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray toConsoleCodePage(QStringView text)
{
    return text.toLatin1();
}
#endif

} // namespace

QString decodeText(QByteArrayView bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return QString::fromLatin1(bytes);
    case TextEncoding::ConsoleCodePage:
        return fromConsoleCodePage(bytes);
    case TextEncoding::Utf8: {
        // Qt's plain decoding drops a leading byte-order mark; it is kept
        // here, so writing the text back gives the bytes read.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(bytes);
    }
    // Leaves the switch for the part that depends on the platform: the system's converter on
    // Windows, Latin-1 elsewhere.
    case TextEncoding::CodePage:
        break;
    }
#ifdef Q_OS_WIN
    QStringDecoder decoder(QStringConverter::System, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
#else
    return QString::fromLatin1(bytes);
#endif
}

// A character the encoding lacks is not reported here but lost or replaced. Ask
// firstUnheldCharacter first where that matters.
QByteArray encodeText(QStringView text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        return text.toLatin1();
    case TextEncoding::ConsoleCodePage:
        return toConsoleCodePage(text);
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::CodePage:
        break;
    }
#ifdef Q_OS_WIN
    QStringEncoder encoder(QStringConverter::System);
    return encoder.encode(text);
#else
    return text.toLatin1();
#endif
}

// Returns the whole character, both halves of a surrogate pair, so that a message can show it. In
// Latin-1, U+00E9 is held and U+20AC is returned. ASCII is taken as held in every encoding.
std::optional<QString> firstUnheldCharacter(QStringView text, TextEncoding encoding)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80)
            continue;
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QStringView one = text.sliced(i, pair ? 2 : 1);
        bool held = false;
        switch (encoding) {
        case TextEncoding::Latin1:
            held = c.unicode() <= 0xff;
            break;
        case TextEncoding::Utf8:
            held = !c.isSurrogate() || pair; // a lone half has no UTF-8 form
            break;
        case TextEncoding::CodePage:
        case TextEncoding::ConsoleCodePage:
            held = !c.isSurrogate() || pair;
            // No table of the code page is at hand, so the character is sent there and back; a
            // substitute returns as something else and fails the comparison.
            held = held && decodeText(encodeText(one, encoding), encoding) == one;
            break;
        }
        if (!held)
            return one.toString();
        // The low half was judged with its high half; looked at alone it would count as unheld.
        if (pair)
            ++i;
    }
    return std::nullopt;
}

std::optional<QString> firstUnheldLine(QStringView text, TextEncoding encoding)
{
    qsizetype start = 0;
    // The bound includes the size itself, so an empty last line is visited too, and slicing there
    // is still valid. In "a\r\nb" the lines start at 0, 2 and 3: the pair of line ends only adds
    // an empty line between.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(start, end - start);
        if (!canHold(line, encoding))
            return line.toString();
        start = end + 1;
    }
    return std::nullopt;
}

namespace {
// The position must lie inside the text. A lone surrogate half counts as one character, so callers
// always move forward.
qsizetype unitsOfCharacter(QStringView text, qsizetype at)
{
    return text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
}
} // namespace

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsOfCharacter(text, i))
        ++count;
    return count;
}

// Cuts between characters, never inside a surrogate pair. A count beyond the text gives all of it,
// and zero or less gives none.
QString firstCharacters(const QString &text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype kept = 0; kept < count && units < text.size(); ++kept)
        units += unitsOfCharacter(text, units);
    return text.first(units);
}

DecodedText decodeFile(QByteArrayView bytes)
{
    const TextEncoding encoding = bytes.isEmpty() ? newFileEncoding() : encodingOf(bytes);
    return {decodeText(bytes, encoding), encoding};
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Latin1:
        return QStringLiteral("one byte a character (Latin-1)");
    case TextEncoding::ConsoleCodePage:
        return QStringLiteral("the console's code page (what cmd reads)");
    case TextEncoding::CodePage:
        break;
    }
    return QStringLiteral("the system's code page");
}

QString unheldTextMessage(const QString &text, const QString &fileName, TextEncoding encoding)
{
    const QString missing = firstUnheldCharacter(text, encoding).value_or(QString());
    // All four values go in with one arg call, so a "%2" inside the user's text is not itself
    // replaced.
    return QStringLiteral("The text \"%1\" cannot be written to %2, whose text is %3 and has no \"%4\".")
        .arg(text, fileName, encodingName(encoding), missing);
}

} // namespace kzm
