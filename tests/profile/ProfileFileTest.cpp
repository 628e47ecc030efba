/*
 * Checks how single values are read from and written to an ini-style file, and how batches and
 * read scopes group such writes and reads. Most tests put exact bytes into a file, make one call
 * and compare the returned text or the bytes left on disk, because line ends, quotes and encodings
 * all count. The larger tables also reach each answer by a second route: a read scope, the
 * in-memory profile::withValue, or a batch set against single writes. Every test makes its own
 * temporary directory, so none depends on what another left behind.
 */
#include "profile/ProfileFile.h"

#include "support/EightBitText.h"
#include "support/ReadOnlyDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace kzm;

namespace {

// Returns void because the ASSERT macros need it. A failed assertion leaves this helper but not
// the calling test, which goes on and reports its own mismatches too.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // Truncating matters because the table tests reuse one path: without it the tail of a longer
    // earlier file would stay behind a shorter one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << f.errorString().toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A marker instead of an empty array, so that a file which cannot be opened is not mistaken
    // for an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Spells out CR, LF and TAB, so that a failure message shows which line end differs. Other bytes
// pass through as they are, including those that are not UTF-8.
std::string shown(const QByteArray &bytes)
{
    std::string out;
    for (char c : bytes) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// A macro and not a function, so that a failure is reported at the line of the test that used it.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(shown(actual), shown(expected))

// One file, one lookup in it and the text that must come back.
struct ReadCase
{
    const char *what;
    QByteArray file;
    // Decoded as UTF-8, while key and defaultValue are taken as Latin-1, because one row looks up
    // a section with an accented name.
    const char *section;
    const char *key;
    // Not owned: the text pointed to must live as long as the table does.
    const char *defaultValue;
    int maxLength;
    QString expected;
};

QByteArray repeated(char c, int n)
{
    return QByteArray(n, c);
}

} // namespace

TEST(ProfileRead, FindsValuesTheWayHandEditedFilesHoldThem)
{
    // The expected text of the rows with long values is cut from these two with left(), to 49 and
    // 99 characters.
    const QString sixty = QString(QByteArray(60, 'm'));
    const QString hundredTwenty = QString(QByteArray(120, 'x'));
    // Kept for the whole test: the table holds a pointer into it.
    const QByteArray longDefault = repeated('d', 60);
    // The rows fix an order of steps: blanks around the value go first, then one matching pair of
    // quotes, so a value of blank, quote, blank, a, blank, quote, blank reads as " a " with its
    // inner blanks. A key that is present but empty differs from a missing one: "Map3=" gives an
    // empty string, not "dflt". Only the first section of a given name is searched, even when the
    // key stands in a second one. The limit applies to the default as well, so a default of 60
    // characters comes back as 49.
    const std::vector<ReadCase> cases = {
        {"missing section gives the default", "[Other]\r\nmap=q2dm1\r\n", "Save", "map", "base1", 49,
         "base1"},
        {"missing key gives the default", "[Save]\r\nfragl=10\r\n", "Save", "map", "base1", 49, "base1"},
        {"empty file gives the default", "", "Save", "map", "base1", 49, "base1"},
        {"empty value is present", "[MapList]\r\nMap3=\r\n", "MapList", "Map3", "dflt", 49, ""},
        {"value is everything after the first =", "[Save]\r\nxtracom=+set a=b\r\n", "Save", "xtracom", "", 99,
         "+set a=b"},
        {"long value cut to 49", "[Save]\r\nmap=" + repeated('m', 60) + "\r\n", "Save", "map", "", 49,
         sixty.left(49)},
        {"long value cut to 99", "[Save]\r\nxtracom=" + repeated('x', 120) + "\r\n", "Save", "xtracom", "",
         99, hundredTwenty.left(99)},
        {"value of exactly the limit kept", "[Save]\r\nmap=" + repeated('m', 49) + "\r\n", "Save", "map", "",
         49, sixty.left(49)},
        {"long default cut too", "", "Save", "map", longDefault.constData(), 49,
         QString(repeated('d', 49))},
        {"section and key ignore case", "[sAVE]\r\nMAP=q2dm1\r\n", "Save", "map", "", 49, "q2dm1"},
        {"first of two same-named sections wins", "[Save]\r\nmap=first\r\n[SAVE]\r\nmap=second\r\n", "Save",
         "map", "", 49, "first"},
        {"key only in the second same-named section is not read", "[Save]\r\nx=1\r\n[save]\r\nmap=second\r\n",
         "Save", "map", "dflt", 49, "dflt"},
        {"first matching key in the section wins", "[Save]\r\nmap=one\r\nMap=two\r\n", "Save", "map", "", 49,
         "one"},
        {"key of the next section is not read", "[Save]\r\nx=1\r\n[Path]\r\nmap=q2dm1\r\n", "Save", "map",
         "dflt", 49, "dflt"},
        {"entries before any section belong to none", "map=loose\r\n[Save]\r\n", "Save", "map", "dflt", 49,
         "dflt"},
        {"blanks and TABs around names and values", " \t[ Save\t]  \r\n\t map \t=  q2dm1 \t\r\n", "Save",
         "map", "", 49, "q2dm1"},
        {"blanks inside a value stay", "[Save]\r\nxtracom= +set a  1 \r\n", "Save", "xtracom", "", 99,
         "+set a  1"},
        {"double quotes around a value dropped", "[Save]\r\nmap=\"q2 dm1\"\r\n", "Save", "map", "", 49,
         "q2 dm1"},
        {"single quotes around a value dropped", "[Save]\r\nmap='q2dm1'\r\n", "Save", "map", "", 49, "q2dm1"},
        {"blanks inside quotes kept", "[Save]\r\nmap= \" a \" \r\n", "Save", "map", "", 49, " a "},
        {"lone quote kept", "[Save]\r\nmap=\"q2dm1\r\n", "Save", "map", "", 49, "\"q2dm1"},
        {"single quote character kept", "[Save]\r\nmap=\"\r\n", "Save", "map", "", 49, "\""},
        {"mismatched quotes kept", "[Save]\r\nmap=\"q2dm1'\r\n", "Save", "map", "", 49, "\"q2dm1'"},
        {"only one pair of quotes removed", "[Save]\r\nmap=\"\"x\"\"\r\n", "Save", "map", "", 49, "\"x\""},
        {"empty quotes give an empty value", "[Save]\r\nmap=\"\"\r\n", "Save", "map", "dflt", 49, ""},
        {"LF line ends", "[Path]\nexec=quake2\npth=/games/q2\n", "Path", "pth", "", 49, "/games/q2"},
        {"lone CR line ends", "[Path]\rexec=quake2\rpth=/games/q2\r", "Path", "pth", "", 49, "/games/q2"},
        {"mixed line ends", "[Path]\r\nexec=quake2\rpth=/games/q2\n[Save]\r", "Path", "pth", "", 49,
         "/games/q2"},
        {"unterminated last line", "[Path]\r\npth=/games/q2", "Path", "pth", "", 49, "/games/q2"},
        {"comment lines ignored", "[Save]\r\n;map=commented\r\n  ; map=too\r\nmap=real\r\n", "Save", "map",
         "", 49, "real"},
        {"lines of another shape ignored", "junk\r\n[Save\r\nmap\r\n=x\r\nmap=real\r\n", "Other", "map",
         "dflt", 49, "dflt"},
        {"a header without its bracket does not open a section", "[Save]\r\n[Other\r\nmap=real\r\n", "Save",
         "map", "", 49, "real"},
        {"text after the header's bracket ignored", "[Save] ; settings\r\nmap=real\r\n", "Save", "map", "",
         49, "real"},
        // Windows reads a file that is not UTF-8 in its ANSI code page.
        {"a file that is UTF-8 reads as UTF-8", "[Save]\r\nmap=caf\xc3\xa9\r\n", "Save", "map", "", 49,
         test::readOnThisPlatform("caf\xc3\xa9", true)},
        {"a file made on Windows reads byte for byte", "[Save]\r\nmap=caf\xe9\r\n", "Save", "map", "", 49,
         test::readOnThisPlatform("caf\xe9", false)},
        {"one byte that is not UTF-8 makes the whole file byte for byte",
         "[Save]\r\nname=Ren\xe9\r\nmap=caf\xc3\xa9\r\n", "Save", "map", "", 49,
         test::readOnThisPlatform("caf\xc3\xa9", false)},
        {"a section named in Latin-1", "[\xc9quipe]\r\nmap=x\xff\r\n", "\xc3\x89quipe", "map", "", 49,
         test::readOnThisPlatform("x\xff", false)},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    for (const ReadCase &c : cases) {
        // Names the row in any failure message, as all rows share the assertions below.
        SCOPED_TRACE(c.what);
        putFile(path, c.file);
        // One lambda for both reads, so the two differ in nothing but the scope around the second.
        const auto read = [&] {
            return ReadProfileValue(path, QString::fromUtf8(c.section), QString::fromLatin1(c.key),
                                    QString::fromLatin1(c.defaultValue), c.maxLength)
                .toStdString();
        };
        // Has to come before the scope is opened, or both reads would run inside it. The scope
        // closes at the end of each pass, so a kept copy cannot hide the file that the next row
        // puts at the same path.
        EXPECT_EQ(read(), c.expected.toStdString());
        // Read from the copy a read scope keeps, the answer is the same.
        const ProfileReadScope scope;
        EXPECT_EQ(read(), c.expected.toStdString()) << "in a read scope";
    }
}

TEST(ProfileRead, MissingOrUnreadableFileGivesTheDefault)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Nothing has been created at this path yet, so this is the case of the missing file.
    EXPECT_EQ(ReadProfileValue(dir.filePath(QStringLiteral("kzm.ini")), QStringLiteral("Save"),
                               QStringLiteral("map"), QStringLiteral("base1"), 49),
              QStringLiteral("base1"));
    // A directory under the file's name exists but cannot be read as a file, and this fails the
    // same way for every user, root included.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("isdir.ini")));
    EXPECT_EQ(ReadProfileValue(dir.filePath(QStringLiteral("isdir.ini")), QStringLiteral("Save"),
                               QStringLiteral("map"), QStringLiteral("base1"), 49),
              QStringLiteral("base1"));
    // An empty path counts as a file that cannot be read.
    EXPECT_EQ(
        ReadProfileValue(QString(), QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("x"), 49),
        QStringLiteral("x"));
}

// The limit counts characters, not UTF-16 units or bytes. The first value is three characters in
// four UTF-16 units, so a limit of 2 returns three units: "a" and the whole surrogate pair.
// Counting units would have split the pair there.
TEST(ProfileRead, CutsAtCharactersNeverHalfOfOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    const struct
    {
        // Raw bytes as they stand in the file; their encoding is part of what each row tries.
        QByteArray value;
        int limit;
        // The null QString of the first row compares equal to an empty one, so either would do as
        // the answer for limit 0.
        QString read;
    } cases[] = {
        // "a", a character outside the basic plane (two UTF-16 units), "z".
        {"a\xf0\x9f\x98\x80z", 0, QString()},
        {"a\xf0\x9f\x98\x80z", 1, QStringLiteral("a")},
        {"a\xf0\x9f\x98\x80z", 2, QString::fromUtf8("a\xf0\x9f\x98\x80")},
        {"a\xf0\x9f\x98\x80z", 3, QString::fromUtf8("a\xf0\x9f\x98\x80z")},
        // Two bytes of UTF-8 are one character.
        {"caf\xc3\xa9s", 4, QString::fromUtf8("caf\u00e9")},
        // A file made on Windows: one byte, one character.
        {"caf\xe9s", 4, QString::fromUtf8("caf\u00e9")},
    };
    for (const auto &c : cases) {
        putFile(path, "[s]\r\nk=" + c.value + "\r\n");
        // Read as UTF-8 where the file is, on Windows too; "caf\xe9s" reads
        // alike as Latin-1 and as the Western code page.
        const QString read = c.read;
        EXPECT_EQ(ReadProfileValue(path, QStringLiteral("s"), QStringLiteral("k"), QString(), c.limit), read)
            << c.value.toStdString() << " cut at " << c.limit;
    }
}

namespace {

// One write and the complete file expected after it.
struct WriteCase
{
    const char *what;
    std::optional<QByteArray> before; // nullopt: no file yet
    const char *section;
    const char *key;
    // A QString and not a byte pointer like the names, since some rows write characters that the
    // test has to give as Unicode.
    QString value;
    // The whole file, so that a change to any other line shows up as well.
    QByteArray after;
};

} // namespace

// A replaced line is rewritten completely as key=value with CR LF, in the spelling of the key
// passed in: under "[SAVE]" the line "  MAP = "base1" " becomes "map=q2dm1", while the header
// keeps its capitals. A new key goes after the last entry of the first section with that name,
// ahead of trailing blank lines and comments. Line breaks are taken out of a value, as a "[Path]"
// on a line of its own would otherwise open a section.
TEST(ProfileWrite, ChangesOnlyTheLineItWasAskedToChange)
{
    // The encoding rows rest on how the finished file will be read next time. Replacing "Ren\xe9"
    // removes the one byte that was not UTF-8, so the new text U+00C3 U+00A9 has to be written as
    // c3 83 c2 a9. Written one byte a character it would be c3 a9, which is valid UTF-8 and would
    // read back as a single different character. While "Ren\xe9" stays in the file, a new value
    // takes one byte a character too, as "Zo\xeb" does.
    const std::vector<WriteCase> cases = {
        {"missing file created", std::nullopt, "Path", "pth", "c:\\quake2", "[Path]\r\npth=c:\\quake2\r\n"},
        {"empty file", QByteArray(""), "Path", "pth", "c:\\quake2", "[Path]\r\npth=c:\\quake2\r\n"},
        {"existing key replaced in place", "[Save]\r\nmap=base1\r\nfragl=10\r\n", "Save", "map", "q2dm1",
         "[Save]\r\nmap=q2dm1\r\nfragl=10\r\n"},
        {"replaced line gets CR LF, the others keep their LF", "[Save]\nmap=base1\nfragl=10\n", "Save", "map",
         "q2dm1", "[Save]\nmap=q2dm1\r\nfragl=10\n"},
        {"replaced line of another spelling becomes key=value", "[SAVE]\r\n  MAP = \"base1\" \r\n", "Save",
         "map", "q2dm1", "[SAVE]\r\nmap=q2dm1\r\n"},
        {"new key goes into its section, not to the end of the file",
         "[Save]\r\nmap=base1\r\n\r\n[Path]\r\npth=c:\\quake2\r\n", "Save", "fragl", "10",
         "[Save]\r\nmap=base1\r\nfragl=10\r\n\r\n[Path]\r\npth=c:\\quake2\r\n"},
        {"new key goes after the section's last entry, before trailing comments",
         "[Save]\r\nmap=base1\r\n; keep me\r\n\r\n[Path]\r\n", "Save", "fragl", "10",
         "[Save]\r\nmap=base1\r\nfragl=10\r\n; keep me\r\n\r\n[Path]\r\n"},
        {"new key into a section without entries goes under its header", "[Save]\r\n[Path]\r\n", "Save",
         "map", "base1", "[Save]\r\nmap=base1\r\n[Path]\r\n"},
        {"new section appended at the end", "[Path]\r\npth=c:\\quake2\r\n", "Save", "map", "base1",
         "[Path]\r\npth=c:\\quake2\r\n[Save]\r\nmap=base1\r\n"},
        {"unterminated last line ended before a new section", "[Path]\r\npth=c:\\quake2", "Save", "map",
         "base1", "[Path]\r\npth=c:\\quake2\r\n[Save]\r\nmap=base1\r\n"},
        {"unterminated last line ended before a new key", "[Path]\r\npth=c:\\quake2", "Path", "exec",
         "quake2.exe", "[Path]\r\npth=c:\\quake2\r\nexec=quake2.exe\r\n"},
        {"unterminated header line ended before a new key", "[Path]", "Path", "exec", "quake2.exe",
         "[Path]\r\nexec=quake2.exe\r\n"},
        {"unterminated replaced line gets CR LF", "[Path]\r\npth=old", "Path", "pth", "new",
         "[Path]\r\npth=new\r\n"},
        {"unknown lines kept byte for byte",
         "junk before\n[Save]\r\n \tno equals sign\r\n;map=comment\n[broken\rmap=base1\r\n=nokey\n", "Save",
         "map", "q2dm1",
         "junk before\n[Save]\r\n \tno equals sign\r\n;map=comment\n[broken\rmap=q2dm1\r\n=nokey\n"},
        {"lone CR endings of other lines kept", "[Save]\rmap=base1\rfragl=10\r", "Save", "map", "q2dm1",
         "[Save]\rmap=q2dm1\r\nfragl=10\r"},
        {"a new key after a lone CR line", "[Save]\rmap=base1\r[Path]\r", "Save", "fragl", "5",
         "[Save]\rmap=base1\rfragl=5\r\n[Path]\r"},
        {"write goes to the first of two same-named sections", "[Save]\r\nx=1\r\n[save]\r\nmap=base1\r\n",
         "Save", "map", "q2dm1", "[Save]\r\nx=1\r\nmap=q2dm1\r\n[save]\r\nmap=base1\r\n"},
        {"only the first of two same keys replaced", "[Save]\r\nmap=a\r\nmap=b\r\n", "Save", "map", "c",
         "[Save]\r\nmap=c\r\nmap=b\r\n"},
        {"line breaks removed from the value", "[Save]\r\n", "Save", "xtracom",
         "+set a 1\r\n[Path]\npth=x\ry", "[Save]\r\nxtracom=+set a 1[Path]pth=xy\r\n"},
        {"empty value ends the line with =", "[MapList]\r\nMap1=q2dm1\r\n", "MapList", "Map1", "",
         "[MapList]\r\nMap1=\r\n"},
        {"value written as passed, without quoting", "", "Save", "xtracom", " \"+set a 1\" ",
         "[Save]\r\nxtracom= \"+set a 1\" \r\n"},
        // On Windows a new file is in the ANSI code page.
        {"a new file is UTF-8", "", "Save", "map", QString::fromUtf8("caf\xc3\xa9"),
         "[Save]\r\nmap=" + test::writtenOnThisPlatform(QString::fromUtf8("caf\xc3\xa9")) + "\r\n"},
        {"a UTF-8 file stays UTF-8", "[Save]\r\nname=Ren\xc3\xa9\r\n", "Save", "map",
         QString::fromUtf8("Zo\u00eb"), "[Save]\r\nname=Ren\xc3\xa9\r\nmap=Zo\xc3\xab\r\n"},
        {"a file made on Windows keeps its bytes and takes the new text in its encoding",
         "[Save]\r\nname=Ren\xe9\r\nmap=base1\r\n", "Save", "map", QString::fromUtf8("Zo\u00eb"),
         "[Save]\r\nname=Ren\xe9\r\nmap=Zo\xeb\r\n"},
        {"a write that leaves no byte that is not UTF-8 writes its text in UTF-8, read so next time",
         "[Save]\r\nname=Ren\xe9\r\n", "Save", "name", QString::fromUtf8("\u00c3\u00a9"),
         "[Save]\r\nname=\xc3\x83\xc2\xa9\r\n"},
        {"a byte order mark and stray bytes elsewhere come back", "\xef\xbb\xbf; \x80\x81\r\n[Save]\r\nmap=a\r\n",
         "Save", "map", "b", "\xef\xbb\xbf; \x80\x81\r\n[Save]\r\nmap=b\r\n"},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous row's file, so that a row without a "before" really starts with
        // none. The result is ignored because on the first pass there is nothing to remove.
        QFile::remove(path);
        if (c.before)
            putFile(path, *c.before);
        EXPECT_TRUE(
            WriteProfileValue(path, QString::fromLatin1(c.section), QString::fromLatin1(c.key), c.value));
        EXPECT_BYTES(fileBytes(path), c.after);
        // The same change made on bytes in memory, without a file. A missing file is passed as an
        // empty array, as both must lead to the same content.
        EXPECT_BYTES(profile::withValue(c.before.value_or(QByteArray()), QString::fromLatin1(c.section),
                                        QString::fromLatin1(c.key), c.value),
                     c.after);
    }
}

// Each name here would be read back as something else. As a value starts after the first "=",
// writing x under the key "a=b" would give "a=b=x", which reads as key "a" with value "b=x". Such
// a write must fail, explain itself and leave the disk as it was.
TEST(ProfileWrite, RefusesNamesThatWouldBreakTheFile)
{
    struct Names
    {
        const char *what;
        QString section;
        QString key;
    };
    // Leading blanks are skipped when a line is read, which is why " ;map" would still turn into a
    // comment and a key made of blanks counts as empty.
    const std::vector<Names> cases = {
        {"empty key", QStringLiteral("Save"), QString()},
        {"blank key", QStringLiteral("Save"), QStringLiteral(" \t")},
        {"empty section", QString(), QStringLiteral("map")},
        {"key holding =", QStringLiteral("Save"), QStringLiteral("a=b")},
        {"key read as a comment", QStringLiteral("Save"), QStringLiteral(" ;map")},
        {"key read as a header", QStringLiteral("Save"), QStringLiteral("[map]")},
        {"key holding a line break", QStringLiteral("Save"), QStringLiteral("map\r\n[Path]")},
        {"section holding a line break", QStringLiteral("Sa\nve"), QStringLiteral("map")},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    // Stays absent throughout, to show that a refused write does not create the file either.
    const QString missing = dir.filePath(QStringLiteral("missing.ini"));
    const QByteArray before = "[Save]\r\nmap=base1\r\n";
    putFile(path, before);
    for (const Names &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared anew for each row, so that a message left from an earlier row cannot satisfy
        // the check below.
        QString error;
        EXPECT_FALSE(WriteProfileValue(path, c.section, c.key, QStringLiteral("x"), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_BYTES(fileBytes(path), before);
        // Called without the error argument, which may be left out.
        EXPECT_FALSE(WriteProfileValue(missing, c.section, c.key, QStringLiteral("x")));
        EXPECT_FALSE(QFileInfo::exists(missing));
        // The in-memory form has no way to report a refusal here, so it hands back the bytes it
        // was given.
        EXPECT_BYTES(profile::withValue(before, c.section, c.key, QStringLiteral("x")), before);
    }
}

// The existing \xe9 is not valid UTF-8, so the file is held to one byte a character and the new
// value has to fit that encoding. Switching the file to UTF-8 would change bytes that nobody asked
// to change.
TEST(ProfileWrite, RefusesTextTheFilesEncodingCannotHoldBeforeWritingAnything)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    // Made on Windows: one byte a character, which has no emoji and lacks
    // other characters too.
    const QByteArray before = "[Save]\r\nname=Ren\xe9\r\nmap=base1\r\n";
    const struct
    {
        QString value;
        // The single character that the message must point out; the rest of the value could have
        // been stored.
        QString named;
    } cases[] = {
        {QStringLiteral("5 ") + test::unheldByAnEightBitFile(), test::unheldByAnEightBitFile()},
        {QString::fromUtf8("a\xf0\x9f\x98\x80"), QString::fromUtf8("\xf0\x9f\x98\x80")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Restored for each row, so that every pass starts from the same bytes.
        putFile(path, before);
        QString error;
        EXPECT_FALSE(WriteProfileValue(path, QStringLiteral("Save"), QStringLiteral("map"), c.value, &error));
        // The message has to quote the full value, name the file and quote the offending
        // character, which lets a user find what to remove.
        EXPECT_TRUE(error.contains(QLatin1Char('"') + c.value + QLatin1Char('"'))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("kzm.ini"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1Char('"') + c.named + QLatin1Char('"'))) << error.toStdString();
        EXPECT_BYTES(fileBytes(path), before);

        // In a batch, the other writes are not made either.
        ProfileBatch batch(path);
        // This write would succeed alone. Its absence after commit() shows that text which cannot
        // be encoded stops the whole batch, unlike a refused name, which leaves the batch's other
        // writes in place.
        batch.write(QStringLiteral("Save"), QStringLiteral("fragl"), QStringLiteral("10"));
        batch.write(QStringLiteral("Save"), QStringLiteral("map"), c.value);
        EXPECT_FALSE(batch.commit(&error));
        EXPECT_BYTES(fileBytes(path), before);
    }
    // A lone half of a surrogate pair has no form in any file.
    QFile::remove(path);
    // 0xd83d is the first half of a pair and has no UTF-8 form on its own. With the file removed
    // just before, this also shows that a new file is not created for text that cannot be stored.
    EXPECT_FALSE(WriteProfileValue(path, QStringLiteral("Save"), QStringLiteral("map"), QString(QChar(0xd83d))));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ProfileWrite, ReadsBackWhatWasWrittenWithNothingCached)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    // The default is a marker that no step writes, so an absent key can be told from one stored
    // with an empty value, as "ppt" is.
    const auto read = [&](const QString &section, const QString &key) {
        return ReadProfileValue(path, section, key, QStringLiteral("<default>"), 99);
    };
    const QString save = QStringLiteral("Save");
    // Read before the first write, while there is no file; the next read of this key must find the
    // new value.
    EXPECT_EQ(read(save, QStringLiteral("teamplay")), QStringLiteral("<default>"));
    struct Step
    {
        QString section;
        QString key;
        QString value;
        // What comes back, which differs from the value passed in when line breaks, outer blanks
        // or quotes are lost.
        QString readsAs;
    };
    // Values are written as passed apart from line breaks; blanks and quotes go when they are
    // read, so "  spaced  " returns as "spaced". The last literal is split because "\xb6d" would
    // be taken as one hex escape.
    const std::vector<Step> steps = {
        {save, QStringLiteral("teamplay"), QStringLiteral("1"), QStringLiteral("1")},
        {save, QStringLiteral("teamplay"), QStringLiteral("0"), QStringLiteral("0")},
        {save, QStringLiteral("ppt"), QString(), QString()},
        {QStringLiteral("MapList"), QStringLiteral("Map1"), QStringLiteral("q2dm1"), QStringLiteral("q2dm1")},
        {save, QStringLiteral("xtracom"), QStringLiteral("+set a 1\r\n+set b 2"),
         QStringLiteral("+set a 1+set b 2")},
        {save, QStringLiteral("map"), QStringLiteral("  spaced  "), QStringLiteral("spaced")},
        {save, QStringLiteral("cfg"), QStringLiteral("'quoted'"), QStringLiteral("quoted")},
        {QStringLiteral("GameDir"), QStringLiteral("Mod1"),
         QString::fromUtf8("m\xc3\xb6"
                           "d"),
         QString::fromUtf8("m\xc3\xb6"
                           "d")},
    };
    // All steps go into the same file and build on each other: "teamplay" is set to 1 and then to
    // 0, and the check after the loop relies on that order.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.key.toStdString() + "=" + s.value.toStdString());
        ASSERT_TRUE(WriteProfileValue(path, s.section, s.key, s.value));
        EXPECT_EQ(read(s.section, s.key), s.readsAs);
        // Looks the key up in the bytes on disk. The optional holds an empty string for "ppt",
        // since an empty value still counts as found.
        EXPECT_EQ(profile::lookup(fileBytes(path), s.section, s.key), std::optional<QString>(s.readsAs));
    }
    // Earlier keys survive the later writes.
    EXPECT_EQ(read(save, QStringLiteral("teamplay")), QStringLiteral("0"));
    // Section and key are spelled in another case than they were written in, and still match.
    EXPECT_EQ(read(QStringLiteral("maplist"), QStringLiteral("MAP1")), QStringLiteral("q2dm1"));
}

TEST(ProfileWrite, FailedWriteReturnsFalseAndKeepsWhatWasThere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // A directory standing where the file should be.
    const QString blocked = dir.filePath(QStringLiteral("kzm.ini"));
    // The inner directory gives the test something to look for afterwards, so it can tell that the
    // blocking directory was neither emptied nor replaced.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("kzm.ini/inside")));
    QString error;
    EXPECT_FALSE(WriteProfileValue(blocked, QStringLiteral("Save"), QStringLiteral("map"),
                                   QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/inside")).isDir());

    // A path under a directory that does not exist.
    const QString nowhere = dir.filePath(QStringLiteral("no/such/dir/kzm.ini"));
    EXPECT_FALSE(
        WriteProfileValue(nowhere, QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("x")));
    // The first missing level is checked, as a write must not create parent directories on its way
    // to failing.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));

    // Queuing a write to a bad path goes ahead as usual; the failure comes out as the result of
    // commit().
    ProfileBatch batch(nowhere);
    batch.write(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("x"));
    EXPECT_FALSE(batch.commit());
}

TEST(ProfileWrite, FileInReadOnlyDirectoryStaysWholeWhenTheWriteFails)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory of its own below the temporary one, so the outer directory stays writable.
    const QString sub = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString path = sub + QStringLiteral("/kzm.ini");
    const QByteArray before = "[Save]\r\nmap=base1\r\n";
    // Has to happen before the directory is made read-only, as the file could not be created in it
    // afterwards.
    putFile(path, before);
    // Real for root too; the output says how.
    test::ReadOnlyDirectory readOnly(sub);
    // Skips instead of failing: where the directory stays writable, the write below would succeed
    // and prove nothing.
    if (!readOnly.holds())
        GTEST_SKIP() << "the directory cannot be made read-only for this user: "
                     << readOnly.how().toStdString();
    test::tellHowReadOnly(readOnly);
    EXPECT_FALSE(
        WriteProfileValue(path, QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("q2dm1")));
    EXPECT_BYTES(fileBytes(path), before);
}

#ifdef Q_OS_UNIX
// Holds new files to a few bytes for its lifetime. Unlike permissions, the
// limit holds for root too, so the failed write is exercised on every machine.
class FileSizeLimit final
{
public:
    // Changes two settings of the whole process, the file size limit and the handling of SIGXFSZ,
    // and keeps the old ones for the destructor. Check ok() before relying on the limit.
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_ok = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With
        // the signal ignored, the write call returns an error instead, and that is the failure the
        // test needs.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        // Lowers just the soft limit. The hard limit stays as it was, since a process without
        // privileges could not raise that one again.
        lower.rlim_cur = bytes;
        // The && keeps the new limit from being set when the old one could not be read.
        m_ok = m_ok && setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    // Puts the limit back first and the signal handler second, so that SIGXFSZ stays ignored for
    // as long as the low limit is in force.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

TEST(ProfileWrite, ExistingFileStaysWholeWhenTheNewContentCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    const QByteArray before = "[Save]\r\nmap=base1\r\nfragl=10\r\ntimel=20\r\n";
    putFile(path, before);
    // Both start as true, the wrong answer, so the checks below cannot pass unless the calls
    // really returned false.
    bool written = true;
    bool batchWritten = true;
    {
        // The new content would be 39 bytes for the single write and 55 for the batch, both well
        // over 16. The block ends before any result is checked, because the limit covers the whole
        // process and would also hit test output sent to a file.
        FileSizeLimit limit(16);
        // If this fails, the test returns from inside the block and the destructor still restores
        // the old limit.
        ASSERT_TRUE(limit.ok());
        written =
            WriteProfileValue(path, QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("q2dm1"));
        ProfileBatch batch(path);
        batch.write(QStringLiteral("Save"), QStringLiteral("fragl"), QStringLiteral("5"));
        batch.write(QStringLiteral("Path"), QStringLiteral("pth"), QStringLiteral("/q2"));
        batchWritten = batch.commit();
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(batchWritten);
    EXPECT_BYTES(fileBytes(path), before);
    // Hidden files are listed too, so that a half-written temporary file left beside the original
    // would be noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kzm.ini")});
}
#endif

namespace {

struct BatchWrite
{
    const char *section;
    // Not owned, like section: generated key names must be kept by the caller for as long as this
    // entry is used.
    const char *key;
    QString value;
};

struct BatchCase
{
    const char *what;
    // No value means that neither of the two files exists at the start.
    std::optional<QByteArray> before;
    std::vector<BatchWrite> writes;
};

} // namespace

// Makes the same writes once with single calls and once through a batch, into two files that start
// out alike. Single writes serve as the reference, so the table needs no expected bytes.
TEST(ProfileBatch, GivesTheBytesOfTheSameSingleWrites)
{
    std::vector<BatchWrite> settingsWrites;
    settingsWrites.push_back({"Path", "pth", QStringLiteral("c:\\quake2")});
    settingsWrites.push_back({"Path", "exec", QStringLiteral("quake2.exe")});
    // Owns the text of the generated keys. settingsWrites and the table's copies of it hold
    // pointers into these arrays, so this vector must outlive them.
    std::vector<QByteArray> keys;
    // All keys are made before the next loop takes pointers to them, so the vector no longer grows
    // by then.
    for (int i = 0; i < 60; ++i)
        keys.push_back("key" + QByteArray::number(i));
    // The values run 0, 1, 2 and start over, so in the old file "key7=old" becomes 1 and
    // "key59=old" becomes 2. With the two Path entries this makes 62 writes.
    for (int i = 0; i < 60; ++i)
        settingsWrites.push_back({"Save", keys[i].constData(), QString::number(i % 3)});

    // Writes in one batch must see the effect of earlier ones. In the second row the map line is
    // first set to q2dm1 and then replaced under the other spelling, ending as "MAP=q2dm2" above
    // "fragl=5". In the third, "Maps" is created by one write and its key emptied by a later one.
    const std::vector<BatchCase> cases = {
        {"missing file",
         std::nullopt,
         {{"Path", "pth", QStringLiteral("c:\\quake2")}, {"Save", "map", QStringLiteral("base1")}}},
        {"same key twice",
         QByteArray("[Save]\nmap=base1\n"),
         {{"Save", "map", QStringLiteral("q2dm1")},
          {"Save", "fragl", QStringLiteral("5")},
          {"SAVE", "MAP", QStringLiteral("q2dm2")}}},
        {"new sections and keys into earlier sections",
         QByteArray("; my settings\r\n[Path]\rpth=/q2"),
         {{"Save", "map", QStringLiteral("base1")},
          {"Maps", "lmctf", QStringLiteral("1")},
          {"Path", "exec", QStringLiteral("quake2")},
          {"Save", "ctf", QStringLiteral("False")},
          {"Maps", "lmctf", QString()}}},
        {"a refused write in the middle leaves the others",
         QByteArray("[Save]\r\n"),
         {{"Save", "map", QStringLiteral("base1")},
          {"Save", "", QStringLiteral("x")},
          {"Save", "fragl", QStringLiteral("a\nb")}}},
        {"the settings writer's 62 keys into an old file",
         QByteArray("[Path]\r\npth=old\r\n[Save]\r\nkey7=old\r\nkey59=old\r\n[GameDir]\r\nMod1=ctf\r\n"),
         settingsWrites},
        {"the settings writer's 62 keys into a missing file", std::nullopt, settingsWrites},
    };

    for (const BatchCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each row, so no file from the row before is left where this one
        // expects none.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString single = dir.filePath(QStringLiteral("single.ini"));
        const QString batched = dir.filePath(QStringLiteral("batched.ini"));
        if (c.before) {
            putFile(single, *c.before);
            putFile(batched, *c.before);
        }
        // Collects the results of all single writes for comparison with the one result of the
        // batch.
        bool allSingle = true;
        ProfileBatch batch(batched);
        for (const BatchWrite &w : c.writes) {
            // With &= the call is made even after an earlier write was refused; && would skip it,
            // and the reference file would lack the later writes.
            allSingle &= WriteProfileValue(single, QString::fromLatin1(w.section), QString::fromLatin1(w.key),
                                           w.value);
            batch.write(QString::fromLatin1(w.section), QString::fromLatin1(w.key), w.value);
        }
        // A refused write makes commit() return false although the other writes do reach the file,
        // so false does not mean here that nothing was written.
        EXPECT_EQ(batch.commit(), allSingle);
        // Needed before the comparison: if both files were missing, fileBytes() would give the
        // same marker for each and they would seem equal.
        ASSERT_TRUE(QFileInfo::exists(batched));
        EXPECT_BYTES(fileBytes(batched), fileBytes(single));
    }
}

TEST(ProfileBatch, WithoutWritesLeavesAMissingFileMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    ProfileBatch batch(path);
    // A batch with nothing queued succeeds without creating the file.
    EXPECT_TRUE(batch.commit());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ProfileBatch, ReadsTheFileWhenCommittedAndCanBeReused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    // Made while the file does not exist yet, so anything the batch might read at this point would
    // be out of date by the commit.
    ProfileBatch batch(path);
    batch.write(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("base1"));
    // A write that lands between write() and commit() is not lost.
    ASSERT_TRUE(
        WriteProfileValue(path, QStringLiteral("Path"), QStringLiteral("pth"), QStringLiteral("/q2")));
    ASSERT_TRUE(batch.commit());
    // [Path] comes first because it was on disk when commit() read the file; the batch then
    // appended [Save]. Had the file been read when the batch was made, [Path] would be gone.
    EXPECT_BYTES(fileBytes(path), "[Path]\r\npth=/q2\r\n[Save]\r\nmap=base1\r\n");
    // The same object is used for a second round, which replaces the map line in place and leaves
    // [Path] alone.
    batch.write(QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("q2dm1"));
    ASSERT_TRUE(batch.commit());
    EXPECT_BYTES(fileBytes(path), "[Path]\r\npth=/q2\r\n[Save]\r\nmap=q2dm1\r\n");
}

TEST(ProfileReadScope, ReadsTheFileOnceAndSeesItsOwnWrites)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kzm.ini"));
    const QString missing = dir.filePath(QStringLiteral("none.ini"));
    const QString save = QStringLiteral("Save");
    // Goes through ReadProfileValue, as opposed to fileBytes(), which would look straight at the
    // disk and miss the copy being tested.
    const auto read = [](const QString &file, const QString &key) {
        return ReadProfileValue(file, QStringLiteral("Save"), key, QStringLiteral("<default>"), 99);
    };
    putFile(path, "[Save]\r\nmap=q2dm1\r\n");
    {
        // Used for its lifetime alone: reads inside this block share its copies, and closing the
        // block drops them.
        const ProfileReadScope scope;
        EXPECT_EQ(read(path, QStringLiteral("map")), QStringLiteral("q2dm1"));
        // The absence of a file is remembered too, which is why this path still gives the default
        // after the file has been put there below.
        EXPECT_EQ(read(missing, QStringLiteral("map")), QStringLiteral("<default>"));
        // Another program's change waits for the scope to close...
        putFile(path, "[Save]\r\nmap=q2dm2\r\n");
        putFile(missing, "[Save]\r\nmap=base1\r\n");
        EXPECT_EQ(read(path, QStringLiteral("map")), QStringLiteral("q2dm1"));
        EXPECT_EQ(read(missing, QStringLiteral("map")), QStringLiteral("<default>"));
        {
            // Opened and closed at once: the end of a nested scope must not drop the copies that
            // the outer one still uses.
            const ProfileReadScope inner;
        }
        EXPECT_EQ(read(path, QStringLiteral("map")), QStringLiteral("q2dm1")) << "an inner scope keeps the copies";
        // ...but the program's own writes are read back at once, and so is
        // the file they were written into.
        ASSERT_TRUE(WriteProfileValue(path, save, QStringLiteral("cfg"), QStringLiteral("server")));
        // The write discards the kept copy, so the new key is found while the scope is still open.
        EXPECT_EQ(read(path, QStringLiteral("cfg")), QStringLiteral("server"));
        // The value that putFile() left on disk, not the q2dm1 of the old copy. The write must
        // therefore start from the file itself, or it would have put the stale map back.
        EXPECT_EQ(read(path, QStringLiteral("map")), QStringLiteral("q2dm2"));
        // A write to one file also ends what was remembered about the other, so the file that was
        // missing before is now found.
        EXPECT_EQ(read(missing, QStringLiteral("map")), QStringLiteral("base1"));
    }
    // Changed without the profile functions, so a copy still kept after the scope would show here
    // as q2dm2.
    putFile(path, "[Save]\r\nmap=q2dm3\r\n");
    EXPECT_EQ(read(path, QStringLiteral("map")), QStringLiteral("q2dm3")) << "no copy outlives the scope";
}
