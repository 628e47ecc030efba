// Feeds arbitrary bytes to the profile file reader and writer. The input is
// three length bytes, then a section name, a key, a value and a second
// section and key of those lengths; the rest is the file.
#include "profile/ProfileFile.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "profile invariant broken: %s\n", what);
    std::abort();
}

QByteArray trimmedBytes(QByteArray text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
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
    QByteArray bytes = trimmedBytes(clean.toLocal8Bit());
    if (bytes.size() >= 2 && (bytes.front() == '"' || bytes.front() == '\'') && bytes.back() == bytes.front())
        bytes = bytes.mid(1, bytes.size() - 2);
    return QString::fromLocal8Bit(bytes);
}

bool sameName(const QString &a, const QString &b)
{
    const QString na = QString::fromLocal8Bit(trimmedBytes(a.toLocal8Bit()));
    const QString nb = QString::fromLocal8Bit(trimmedBytes(b.toLocal8Bit()));
    return na.compare(nb, Qt::CaseInsensitive) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    size_t pos = 3;
    const auto take = [&](size_t wanted) {
        const size_t n = std::min(wanted, size - pos);
        QString text = QString::fromLocal8Bit(QByteArray(bytes + pos, static_cast<qsizetype>(n)));
        pos += n;
        return text;
    };
    const QString section = take(data[0] % 16);
    const QString key = take(data[1] % 16);
    const QString value = take(data[2] % 64);
    const QString otherSection = take(data[0] / 16);
    const QString otherKey = take(data[1] / 16);
    const QByteArray file(bytes + pos, static_cast<qsizetype>(size - pos));

    const std::optional<QString> otherBefore = profile::lookup(file, otherSection, otherKey);
    const std::optional<QString> before = profile::lookup(file, section, key);
    // The index a read scope keeps answers as the plain look-up does.
    const profile::Index index(file);
    if (index.lookup(section, key) != before || index.lookup(otherSection, otherKey) != otherBefore)
        fail("the index and the look-up disagree");

    const QByteArray written = profile::withValue(file, section, key, value);
    if (!profile::isWritableName(section, key)) {
        if (written != file)
            fail("a refused write changed the file");
        return 0;
    }
    if (profile::lookup(written, section, key) != std::optional<QString>(readsAs(value)))
        fail("the written value does not read back");
    if (!(sameName(section, otherSection) && sameName(key, otherKey)) &&
        profile::lookup(written, otherSection, otherKey) != otherBefore)
        fail("a write changed another key");
    if (profile::withValue(written, section, key, value) != written)
        fail("writing the same value twice changed the file");
    return 0;
}
