#pragma once

#include <QByteArray>
#include <QString>

namespace kzm::test {

// A character that a file made on Windows, one byte a character, cannot
// hold. On POSIX such a file is read as Latin-1, which has no euro sign; on
// Windows as the ANSI code page, which may have one, and then another
// character stands in that it has not.
QString unheldByAnEightBitFile();

// Whether this platform's new text files can hold the text: on POSIX a UTF-8
// file holds any; on Windows the ANSI code page holds what it has.
bool filesCanHold(const QString &text);

// The text that bytes of a file read as on this platform: on POSIX as UTF-8
// where the whole file is UTF-8 and otherwise one byte a character
// (Latin-1); on Windows as UTF-8 where the file is UTF-8 holding a byte above
// ASCII, and otherwise in the ANSI code page.
QString readOnThisPlatform(const QByteArray &bytes, bool fileIsUtf8);

// The bytes text is written as into a file that is (or becomes) UTF-8 on
// POSIX; on Windows, in the ANSI code page.
QByteArray writtenOnThisPlatform(const QString &text);

} // namespace kzm::test
