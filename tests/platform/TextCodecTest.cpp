/*
 * Checks how the bytes of a file become text and come back unchanged. The encoding is picked from
 * the bytes, by a POSIX or a Windows rule; one table holds the answers for both, and the decoding
 * test uses the column of the system it runs on. Further tests cover what counts as valid UTF-8,
 * which characters an encoding cannot hold, and cutting text by characters. The last one shows
 * name bytes that are not UTF-8 as escapes.
 */
#include "platform/TextCodec.h"
#include "platform/UnreadableNames.h"

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// Byte 0x80 follows 0x7f here, a continuation with nothing to continue, so the whole cannot be
// UTF-8. The counter is an int because a byte would wrap around before reaching 256.
QByteArray everyByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}

struct EncodingRow
{
    const char *what;
    // Made from a literal, it ends at the first zero byte; data with a zero inside has to be built
    // as everyByte() does.
    QByteArray bytes;
    TextEncoding posix;   // the encoding each rule reads the file in
    TextEncoding windows;
    QString posixText;    // the text as POSIX reads it
};

// Valid UTF-8 is read as UTF-8, except that the Windows rule takes plain ASCII as the code page.
// Anything else is Latin-1 on POSIX and the code page on Windows: in "Ren\xe9" the last byte opens
// a three-byte sequence that never comes. Literals such as "\xbf" "a" are split because the escape
// would otherwise take the a as a further hex digit.
const EncodingRow kEncodingRows[] = {
    {.what = "ASCII: new text takes the platform's 8-bit encoding on Windows",
     .bytes = "[bots]\r\n", .posix = TextEncoding::Utf8, .windows = TextEncoding::CodePage,
     .posixText = QStringLiteral("[bots]\r\n")},
    {.what = "UTF-8, as Notepad saves it", .bytes = "Ren\xc3\xa9", .posix = TextEncoding::Utf8,
     .windows = TextEncoding::Utf8, .posixText = QString::fromUtf8("Ren\u00e9")},
    {.what = "four-byte UTF-8", .bytes = "\xf0\x9f\x98\x80", .posix = TextEncoding::Utf8,
     .windows = TextEncoding::Utf8, .posixText = QString::fromUtf8("\U0001F600")},
    {.what = "a byte-order mark is a character like any other", .bytes = "\xef\xbb\xbf" "a",
     .posix = TextEncoding::Utf8, .windows = TextEncoding::Utf8, .posixText = QChar(0xfeff) + QStringLiteral("a")},
    {.what = "and so is a second one", .bytes = "\xef\xbb\xbf\xef\xbb\xbf" "a", .posix = TextEncoding::Utf8,
     .windows = TextEncoding::Utf8, .posixText = QString(2, QChar(0xfeff)) + QStringLiteral("a")},
    {.what = "made on Windows", .bytes = "Ren\xe9", .posix = TextEncoding::Latin1,
     .windows = TextEncoding::CodePage, .posixText = QString::fromUtf8("Ren\u00e9")},
    {.what = "one stray byte makes the whole file 8-bit", .bytes = "caf\xc3\xa9 \xff",
     .posix = TextEncoding::Latin1, .windows = TextEncoding::CodePage,
     .posixText = QString::fromUtf8("caf\u00c3\u00a9 \u00ff")},
    {.what = "a three-byte sequence whose last byte continues nothing", .bytes = "\xe2\x82\x79 \xe2\x82\xac",
     .posix = TextEncoding::Latin1, .windows = TextEncoding::CodePage,
     .posixText = QString::fromUtf8("\u00e2\u0082y \u00e2\u0082\u00ac")},
    {.what = "every byte value", .bytes = everyByte(), .posix = TextEncoding::Latin1,
     .windows = TextEncoding::CodePage, .posixText = [] {
         // Latin-1 gives each byte the character of the same number, so the expected text simply
         // counts from 0 to 255.
         QString all;
         for (int b = 0; b < 256; ++b)
             all.append(QChar(b));
         return all;
     }()},
};

} // namespace

TEST(TextCodec, EachRuleReadsAFileInTheEncodingItsBytesCallFor)
{
    for (const EncodingRow &row : kEncodingRows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(encodingOf(row.bytes, TextRule::Posix), row.posix);
        EXPECT_EQ(encodingOf(row.bytes, TextRule::Windows), row.windows);
    }
    // An empty file holds nothing beyond ASCII and is answered like it.
    EXPECT_EQ(encodingOf("", TextRule::Windows), TextEncoding::CodePage);
}

TEST(TextCodec, ReadsEachFileByThisPlatformsRuleAndGivesTheBytesBack)
{
    const bool windows = hostTextRule() == TextRule::Windows;
    for (const EncodingRow &row : kEncodingRows) {
        SCOPED_TRACE(row.what);
        const TextEncoding expected = windows ? row.windows : row.posix;
        // Without a rule given, the platform's own applies.
        EXPECT_EQ(encodingOf(row.bytes), expected);
        const DecodedText decoded = decodeFile(row.bytes);
        EXPECT_EQ(decoded.encoding, expected);
        // The code page's characters are the system's own; the other
        // encodings read the same everywhere.
        if (expected != TextEncoding::CodePage) {
            EXPECT_EQ(decoded.text, row.posixText);
        }
        EXPECT_TRUE(canHold(decoded.text, decoded.encoding));
        // Byte for byte, so saving a file does not alter what nobody touched. "caf\xc3\xa9 \xff"
        // read as Latin-1 is seven characters for seven bytes, and each goes back to its own byte.
        EXPECT_EQ(encodeText(decoded.text, decoded.encoding), row.bytes);
    }
    // A file with no bytes gives no hint of its encoding and is treated like a new one.
    EXPECT_EQ(decodeFile("").encoding, newFileEncoding());
    EXPECT_EQ(newFileEncoding(), windows ? TextEncoding::CodePage : TextEncoding::Utf8);
}

TEST(TextCodec, TakesOnlyStrictUtf8AsUtf8)
{
    // Many cases stand on either side of a limit. "\xe0\xa0\x80" is U+0800, the first character
    // that needs three bytes; "\xe0\x9f\xbf" would be U+07FF, which fits in two, and so is
    // overlong.
    const struct
    {
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"\x7f", true},
        {"\xc2\x80", true},
        {"\xdf\xbf", true},
        {"\xe0\xa0\x80", true},
        {"\xed\x9f\xbf", true},           // the last before the surrogates
        {"\xef\xbf\xbf", true},           // U+FFFF
        {"\xf0\x90\x80\x80", true},       // U+10000
        {"\xf4\x8f\xbf\xbf", true},       // U+10FFFF
        {"\x80", false},                  // a continuation alone
        {"\xc0\x80", false},              // overlong NUL
        {"\xc1\xbf", false},              // overlong
        {"\xe0\x9f\xbf", false},          // overlong three bytes
        {"\xed\xa0\x80", false},          // a surrogate
        {"\xf0\x8f\xbf\xbf", false},      // overlong four bytes
        {"\xf4\x90\x80\x80", false},      // above U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"\xe2\x82", false},              // cut short
        {"\xf0\xbe\x93", false},          // cut short
        {"\xc3\x28", false},              // a second byte that continues nothing
        {"\xe2\x82\x79", false},          // a third byte that continues nothing
        {"\xe2\x82\xac", true},           // the euro sign
        {"\xf0\x9f\x98\x28", false},      // a fourth byte that continues nothing
    };
    // Printed in hex, since many of these bytes could not be shown as text.
    for (const auto &c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << QByteArray(c.bytes).toHex(' ').toStdString();
}

TEST(TextCodec, NamesTheFirstCharacterAnEncodingCannotHold)
{
    const QString emoji = QString::fromUtf8("\U0001F600");
    // Latin-1 ends at U+00FF, so the first row fits. Where two characters do not fit, the first is
    // named, the euro sign before U+0100. The emoji is two UTF-16 units and is reported whole;
    // half of such a pair fits not even UTF-8.
    const struct
    {
        QString text;
        TextEncoding encoding;
        std::optional<QString> unheld;
    } cases[] = {
        {QString::fromUtf8("Ren\u00e9 \u00ff"), TextEncoding::Latin1, std::nullopt},
        {QString::fromUtf8("5 \u20ac and \u0100"), TextEncoding::Latin1, QString::fromUtf8("\u20ac")},
        {QStringLiteral("a") + emoji, TextEncoding::Latin1, emoji},
        {QStringLiteral("a") + emoji, TextEncoding::Utf8, std::nullopt},
        {QStringLiteral("half ") + QChar(0xd83d), TextEncoding::Utf8, QString(QChar(0xd83d))},
        {QChar(0xde00) + QStringLiteral(" low"), TextEncoding::Utf8, QString(QChar(0xde00))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(firstUnheldCharacter(c.text, c.encoding), c.unheld) << c.text.toStdString();
        // Both functions must agree: text can be held exactly when no character is named.
        EXPECT_EQ(canHold(c.text, c.encoding), !c.unheld.has_value());
    }
    // The line comes back without its CR LF, ready to be put in a message.
    EXPECT_EQ(firstUnheldLine(QString::fromUtf8("ok\r\nbad \u20ac\r\nok"), TextEncoding::Latin1),
              std::optional<QString>(QString::fromUtf8("bad \u20ac")));
    const QString message =
        unheldTextMessage(QString::fromUtf8("bad \u20ac"), QStringLiteral("bots.cfg"), TextEncoding::Latin1);
    EXPECT_TRUE(message.contains(QString::fromUtf8("\"bad \u20ac\""))) << message.toStdString();
    // The quoted line alone does not satisfy this check, as a blank and not a quote stands before
    // its euro sign. The character must be named separately.
    EXPECT_TRUE(message.contains(QString::fromUtf8("\"\u20ac\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("bots.cfg")));
}

TEST(TextCodec, CountsAndCutsCharactersNotUtf16Units)
{
    const QString emoji = QString::fromUtf8("\U0001F600");
    // Three characters in four UTF-16 units, since the emoji takes two.
    const QString text = QStringLiteral("a") + emoji + QStringLiteral("z");
    EXPECT_EQ(characterCount(text), 3);
    EXPECT_EQ(firstCharacters(text, 0), QString());
    EXPECT_EQ(firstCharacters(text, 1), QStringLiteral("a"));
    // Two characters are three units here; cutting after two units would leave half an emoji.
    EXPECT_EQ(firstCharacters(text, 2), QStringLiteral("a") + emoji);
    // Asking for more than there is gives the whole text.
    EXPECT_EQ(firstCharacters(text, 9), text);
    // A lone half counts as a character of its own.
    EXPECT_EQ(characterCount(QString(QChar(0xd83d)) + QStringLiteral("a")), 2);
}

TEST(UnreadableNames, ShowsBytesThatAreNotUtf8AsEscapes)
{
    // The literal is split so that the b of "bad" is not read as part of the escape before it.
    EXPECT_EQ(UnreadableNames::shown("\xff\xfe" "bad.bsp"), QStringLiteral("\\xFF\\xFEbad.bsp"));
    // The valid pair stays a letter, and only the lone byte after it is escaped.
    EXPECT_EQ(UnreadableNames::shown("caf\xc3\xa9\xe9"), QString::fromUtf8("caf\u00e9\\xE9"));
    // A sequence cut short is shown byte by byte, so nothing of the name is lost.
    EXPECT_EQ(UnreadableNames::shown("\xe2\x82"), QStringLiteral("\\xE2\\x82"));
}
