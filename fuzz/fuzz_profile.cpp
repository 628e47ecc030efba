// Feeds arbitrary bytes to the profile file reader and writer. The input is
// three length bytes, then a section name, a key, a value and a second
// section and key of those lengths; the rest is the file. Texts and files are
// as often not UTF-8 as they are: a file made on Windows must come back byte
// for byte.
#include "BothTextRules.h"
#include "platform/TextCodec.h"
#include "profile/ProfileFile.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "profile invariant broken: %s\n", what);
    std::abort();
}

QString trimmedText(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == u' ' || text[from] == u'\t'))
        ++from;
    while (to > from && (text[to - 1] == u' ' || text[to - 1] == u'\t'))
        --to;
    return text.mid(from, to - from);
}

// What a read gives for a written value: its line breaks were dropped, and
// reading trims blanks and TABs and one matching pair of quotes.
QString readsAs(const QString &written)
{
    QString clean = written;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    clean = trimmedText(clean);
    if (clean.size() >= 2 && (clean.front() == u'"' || clean.front() == u'\'') && clean.back() == clean.front())
        clean = clean.mid(1, clean.size() - 2);
    return clean;
}

bool sameName(const QString &a, const QString &b)
{
    return trimmedText(a).compare(trimmedText(b), Qt::CaseInsensitive) == 0;
}

} // namespace

namespace {

int checkOne(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    size_t pos = 3;
    const auto take = [&](size_t wanted) {
        const size_t n = std::min(wanted, size - pos);
        // As the user would type them: UTF-8 when the bytes are, else one
        // character a byte.
        QString text = decodeFile(QByteArrayView(bytes + pos, static_cast<qsizetype>(n))).text;
        pos += n;
        return text;
    };
    const QString section = take(data[0] % 16);
    const QString key = take(data[1] % 16);
    const QString value = take(data[2] % 64);
    const QString otherSection = take(data[0] / 16);
    const QString otherKey = take(data[1] / 16);
    const QByteArray file(bytes + pos, static_cast<qsizetype>(size - pos));
    const TextEncoding encoding = file.isEmpty() ? newFileEncoding() : encodingOf(file);

    const std::optional<QString> otherBefore = profile::lookup(file, otherSection, otherKey);
    const std::optional<QString> before = profile::lookup(file, section, key);
    // The index a read scope keeps answers as the plain look-up does.
    const profile::Index index(file);
    if (index.lookup(section, key) != before || index.lookup(otherSection, otherKey) != otherBefore)
        fail("the index and the look-up disagree");
    if (before && !canHold(*before, encoding))
        fail("a value read is one its own file cannot hold");

    const QByteArray written = profile::withValue(file, section, key, value);

    // A batch makes the writes through one edit of the file: the bytes must
    // be those of each write made on the file the one before left.
    const std::vector<profile::Write> writes = {
        {section, key, value},          {otherSection, otherKey, value}, {section, otherKey, otherSection},
        {otherSection, key, QString()}, {section, key, value + key},     {key, section, value},
        {otherSection, otherKey, key},
    };
    QByteArray oneByOne = file;
    for (const profile::Write &w : writes)
        oneByOne = profile::withValue(oneByOne, w.section, w.key, w.value);
    if (profile::withValues(file, writes) != oneByOne)
        fail("a batch of writes gave other bytes than the writes one by one");
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    const bool holdable = canHold(section, encoding) && canHold(key, encoding) && canHold(clean, encoding);
    if (!profile::isWritableName(section, key) || !holdable) {
        if (written != file)
            fail("a refused write changed the file");
        return 0;
    }
    if (encoding == TextEncoding::Utf8 && !isValidUtf8(written))
        fail("a write into a UTF-8 file left it no longer UTF-8");
    const std::optional<QString> after = profile::lookup(written, section, key);
    if (after != std::optional<QString>(readsAs(value)))
        fail("the written value does not read back");
    if (!(sameName(section, otherSection) && sameName(key, otherKey)) &&
        profile::lookup(written, otherSection, otherKey) != otherBefore)
        fail("a write changed another key");
    if (profile::withValue(written, section, key, value) != written)
        fail("writing the same value twice changed the file");
    // Read, then written back unchanged: the same bytes.
    if (readsAs(value) == value && profile::withValue(written, section, key, *after) != written)
        fail("a value read and written back unchanged changed the file");
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return kzm::fuzz::underBothTextRules(data, size, checkOne);
}
