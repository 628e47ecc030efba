#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace kzm {

// How the bytes of one text file stand for characters. The game's and the
// program's files are 8-bit text, often made on Windows years ago, or UTF-8
// from a modern editor. Per file: one that is valid UTF-8 is UTF-8 (on
// Windows only when it holds a byte above ASCII, as an all-ASCII file takes
// new text in the ANSI code page there); any other file is the platform's
// 8-bit encoding: the ANSI code page on Windows, and elsewhere byte for byte
// (Latin-1: each byte the character of the same number), so no byte is ever
// lost. A file is written back in the encoding it was read in; a new file is
// UTF-8 on POSIX and the ANSI code page on Windows.
enum class TextEncoding : quint8 {
    Utf8,
    Latin1,
    CodePage, // the system's ANSI code page (Windows)
    // The console's OEM code page, which cmd reads batch files in (Windows;
    // elsewhere, where no console reads it, one byte a character).
    ConsoleCodePage,
};

// Which platform's rule picks a file's encoding; tests pick either.
enum class TextRule : quint8 { Posix, Windows };
TextRule hostTextRule();
TextEncoding encodingOf(QByteArrayView bytes, TextRule rule);
// The rule this process reads and makes files by: the host's, unless a test
// or fuzzer sets the other. Away from Windows the ANSI code page of the
// Windows rule is one byte a character, as the system has none.
TextRule textRule();
void setTextRule(TextRule rule);

// The encoding this system (textRule()) reads a file of these bytes in.
TextEncoding encodingOf(QByteArrayView bytes);
// The encoding of a file the program makes afresh, by textRule().
TextEncoding newFileEncoding();

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(QByteArrayView bytes);

// Exact inverses of each other for every text the encoding can hold; a
// UTF-8 byte-order mark is a character like any other here (U+FEFF), so it
// comes back too.
QString decodeText(QByteArrayView bytes, TextEncoding encoding);
QByteArray encodeText(QStringView text, TextEncoding encoding);

// The first character of the text that the encoding cannot hold (as text:
// one or two UTF-16 units), nullopt when it holds them all.
std::optional<QString> firstUnheldCharacter(QStringView text, TextEncoding encoding);
inline bool canHold(QStringView text, TextEncoding encoding)
{
    // Nearly every text is ASCII, which every encoding holds: one pass over
    // the units (the compiler does several at a step) before a closer look.
    char16_t any = 0;
    const char16_t *const units = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        any |= units[i];
    return any < 0x80 || !firstUnheldCharacter(text, encoding).has_value();
}

// Characters as the user sees them: one outside the Basic Multilingual Plane
// is one character (two UTF-16 units), never cut in half.
qsizetype characterCount(QStringView text);
// The first count characters of the text.
QString firstCharacters(const QString &text, qsizetype count);

// The line (without its line end) that holds the first character the
// encoding cannot hold: what a message names for a text of many lines.
std::optional<QString> firstUnheldLine(QStringView text, TextEncoding encoding);

// A file's text with the encoding it was read in.
struct DecodedText
{
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};
// The text of a file's bytes; an empty file takes the encoding of a new one.
DecodedText decodeFile(QByteArrayView bytes);

// How the user is told that a text was refused: the text, the file and what
// the file cannot hold, e.g. The text "Zoë €" cannot be written to kzm.ini,
// whose text is one byte a character (Latin-1) and has no "€".
QString unheldTextMessage(const QString &text, const QString &fileName, TextEncoding encoding);
QString encodingName(TextEncoding encoding);

} // namespace kzm
