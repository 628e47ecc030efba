#include "profile/ProfileFile.h"

#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace kzm {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Bounds of one line: the content runs from begin to end, its own line ending
// (CR LF, LF, a lone CR, or nothing on an unterminated last line) up to next.
struct Line
{
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    bool terminated() const { return next > end; }
};

enum class LineKind { Other, Section, Entry };

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    QByteArrayView name;  // section name or key, trimmed
    QByteArrayView value; // entry value, trimmed and unquoted
};

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

QString trimmedName(const QString &name)
{
    qsizetype from = 0;
    qsizetype to = name.size();
    while (from < to && (name[from] == u' ' || name[from] == u'\t'))
        ++from;
    while (to > from && (name[to - 1] == u' ' || name[to - 1] == u'\t'))
        --to;
    return name.mid(from, to - from);
}

// Splits the file into lines, accepting CR LF, LF and a lone CR as line ends.
// Reads and writes share it, so both see the same lines.
std::vector<Line> splitLines(const QByteArray &file)
{
    std::vector<Line> lines;
    const qsizetype size = file.size();
    const char *data = file.constData();
    qsizetype pos = 0;
    while (pos < size) {
        Line line;
        line.begin = pos;
        qsizetype i = pos;
        while (i < size && data[i] != '\r' && data[i] != '\n')
            ++i;
        line.end = i;
        if (i < size) {
            if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n')
                i += 2;
            else
                i += 1;
        }
        line.next = i;
        lines.push_back(line);
        pos = i;
    }
    return lines;
}

QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

ParsedLine parseLine(const QByteArray &file, const Line &line)
{
    ParsedLine parsed;
    const QByteArrayView text = trimmed(QByteArrayView(file).sliced(line.begin, line.end - line.begin));
    if (text.isEmpty() || text.front() == ';')
        return parsed;
    if (text.front() == '[') {
        // The name runs to the last "]", so a name holding "]" reads back as written.
        const qsizetype close = text.lastIndexOf(']');
        if (close > 0) {
            parsed.kind = LineKind::Section;
            parsed.name = trimmed(text.sliced(1, close - 1));
        }
        return parsed;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return parsed;
    const QByteArrayView key = trimmed(text.first(equals));
    if (key.isEmpty())
        return parsed;
    parsed.kind = LineKind::Entry;
    parsed.name = key;
    parsed.value = unquoted(trimmed(text.sliced(equals + 1)));
    return parsed;
}

// A name as the file holds it: without the blanks around it.
QString normalisedName(const QString &name)
{
    return trimmedName(name);
}

bool sameName(QByteArrayView stored, const QString &wanted, TextEncoding encoding)
{
    // Every encoding keeps ASCII as it is, and the program's own names are.
    if (std::all_of(stored.begin(), stored.end(), [](char c) { return uchar(c) < 0x80; }))
        return QLatin1StringView(stored).compare(wanted, Qt::CaseInsensitive) == 0;
    return decodeText(stored, encoding).compare(wanted, Qt::CaseInsensitive) == 0;
}

struct SectionMatch
{
    qsizetype header = -1;    // index of the section's header line
    qsizetype entry = -1;     // index of the first entry with the key
    qsizetype lastEntry = -1; // index of the section's last entry line
};

SectionMatch findEntry(const QByteArray &file, const std::vector<Line> &lines, const QString &section,
                       const QString &key, TextEncoding encoding)
{
    SectionMatch match;
    const qsizetype count = static_cast<qsizetype>(lines.size());
    qsizetype i = 0;
    for (; i < count; ++i) {
        const ParsedLine parsed = parseLine(file, lines[i]);
        if (parsed.kind == LineKind::Section && sameName(parsed.name, section, encoding)) {
            match.header = i;
            break;
        }
    }
    if (match.header < 0)
        return match;
    for (++i; i < count; ++i) {
        const ParsedLine parsed = parseLine(file, lines[i]);
        if (parsed.kind == LineKind::Section)
            break;
        if (parsed.kind != LineKind::Entry)
            continue;
        match.lastEntry = i;
        if (match.entry < 0 && sameName(parsed.name, key, encoding))
            match.entry = i;
    }
    return match;
}

QString withoutLineBreaks(const QString &value)
{
    QString clean = value;
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    return clean;
}

// Why a write was not made.
enum class Refusal { None, Names, Text };

struct Applied
{
    std::optional<QByteArray> file;
    Refusal refusal = Refusal::None;
    QString unheld; // the text the file could not hold
};

// The file, read in its encoding, with the entry written in the encoding given.
QByteArray composeWrite(const QByteArray &file, TextEncoding fileEncoding, const QString &section,
                        const QString &key, const QString &clean, TextEncoding encoding)
{
    const QByteArray entry = encodeText(key, encoding) + '=' + encodeText(clean, encoding) + kLineEnd;
    const std::vector<Line> lines = splitLines(file);
    const SectionMatch match =
        findEntry(file, lines, normalisedName(section), normalisedName(key), fileEncoding);

    QByteArray out;
    out.reserve(file.size() + entry.size() + section.size() + 8);
    if (match.entry >= 0) {
        const Line &line = lines[match.entry];
        out.append(QByteArrayView(file).first(line.begin));
        out.append(entry);
        out.append(QByteArrayView(file).sliced(line.next));
        return out;
    }
    if (match.header >= 0) {
        const Line &after = lines[match.lastEntry >= 0 ? match.lastEntry : match.header];
        out.append(QByteArrayView(file).first(after.next));
        if (!after.terminated())
            out.append(kLineEnd);
        out.append(entry);
        out.append(QByteArrayView(file).sliced(after.next));
        return out;
    }
    out.append(file);
    if (!lines.empty() && !lines.back().terminated())
        out.append(kLineEnd);
    out.append('[');
    out.append(encodeText(section, encoding));
    out.append(']');
    out.append(kLineEnd);
    out.append(entry);
    return out;
}

Applied applyWrite(const QByteArray &file, const QString &section, const QString &key, const QString &value)
{
    if (!profile::isWritableName(section, key))
        return {std::nullopt, Refusal::Names, {}};
    // The file keeps the encoding it was read in; a new one is made in the
    // encoding of new files.
    const TextEncoding encoding = file.isEmpty() ? newFileEncoding() : encodingOf(file);
    const QString clean = withoutLineBreaks(value);
    for (const QString *text : {&section, &key, &clean}) {
        if (!canHold(*text, encoding))
            return {std::nullopt, Refusal::Text, *text};
    }
    QByteArray out = composeWrite(file, encoding, section, key, clean, encoding);
    // A write that replaced the last bytes that were not UTF-8 (or, on
    // Windows, that wrote the first bytes above ASCII as UTF-8 bytes) leaves a
    // file read as UTF-8 next time: the new text is then written in UTF-8, so
    // it reads back as it was typed. Every other byte stays as it was.
    if (encoding != TextEncoding::Utf8 && encodingOf(out) == TextEncoding::Utf8)
        out = composeWrite(file, encoding, section, key, clean, TextEncoding::Utf8);
    return {std::move(out)};
}

enum class ReadResult { Missing, Read, Failed };

ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return ReadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ReadResult::Failed;
    }
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return ReadResult::Failed;
    }
    return ReadResult::Read;
}

QString cutTo(const QString &text, int maxLength)
{
    return firstCharacters(text, qMax(0, maxLength));
}

QString refusedNames(const QString &section, const QString &key)
{
    return QStringLiteral("The key \"%1\" of the section \"%2\" cannot be written to a profile file")
        .arg(key, section);
}

} // namespace

namespace profile {

bool isWritableName(const QString &section, const QString &key)
{
    const auto hasLineBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    const QString s = trimmedName(section);
    const QString k = trimmedName(key);
    if (s.isEmpty() || k.isEmpty() || hasLineBreak(section) || hasLineBreak(key))
        return false;
    // Such a key would make its line a comment, a section header, or a different key.
    return !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char(';')) &&
           !k.startsWith(QLatin1Char('['));
}

std::optional<QString> lookup(const QByteArray &file, const QString &section, const QString &key)
{
    const QString s = normalisedName(section);
    const QString k = normalisedName(key);
    if (s.isEmpty() || k.isEmpty())
        return std::nullopt;
    const TextEncoding encoding = encodingOf(file);
    const std::vector<Line> lines = splitLines(file);
    const SectionMatch match = findEntry(file, lines, s, k, encoding);
    if (match.entry < 0)
        return std::nullopt;
    return decodeText(parseLine(file, lines[match.entry]).value, encoding);
}

QByteArray withValue(const QByteArray &file, const QString &section, const QString &key, const QString &value)
{
    return applyWrite(file, section, key, value).file.value_or(file);
}

Index::Index(const QByteArray &file)
{
    const TextEncoding encoding = encodingOf(file);
    QSet<QString> seen;
    bool taking = false;
    QString section;
    for (const Line &line : splitLines(file)) {
        const ParsedLine parsed = parseLine(file, line);
        if (parsed.kind == LineKind::Section) {
            section = decodeText(parsed.name, encoding).toCaseFolded();
            // A later section of the same name is never read.
            taking = !seen.contains(section);
            seen.insert(section);
        } else if (parsed.kind == LineKind::Entry && taking) {
            // The first entry of a key is the one read.
            const QString key = entryKey(section, decodeText(parsed.name, encoding).toCaseFolded());
            if (!m_values.contains(key))
                m_values.insert(key, decodeText(parsed.value, encoding));
        }
    }
}

std::optional<QString> Index::lookup(const QString &section, const QString &key) const
{
    const QString s = normalisedName(section);
    const QString k = normalisedName(key);
    if (s.isEmpty() || k.isEmpty())
        return std::nullopt;
    const auto it = m_values.constFind(entryKey(s.toCaseFolded(), k.toCaseFolded()));
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString Index::entryKey(const QString &section, const QString &key)
{
    // A section name cannot hold a line break, so one keeps the two apart.
    return section + u'\n' + key;
}

} // namespace profile

namespace {

// A file as an open ProfileReadScope keeps it; a file that cannot be read
// holds nothing.
profile::Index readIndex(const QString &path)
{
    QByteArray bytes;
    if (readWholeFile(path, &bytes, nullptr) != ReadResult::Read)
        bytes.clear();
    return profile::Index(bytes);
}

// The files of an open ProfileReadScope; null when none is open.
QHash<QString, profile::Index> *openReadCache = nullptr;

} // namespace

QString ReadProfileValue(const QString &path, const QString &section, const QString &key,
                         const QString &defaultValue, int maxLength)
{
    std::optional<QString> value;
    if (openReadCache) {
        auto file = openReadCache->constFind(path);
        if (file == openReadCache->constEnd())
            file = openReadCache->emplace(path, readIndex(path));
        value = file->lookup(section, key);
    } else {
        QByteArray bytes;
        if (readWholeFile(path, &bytes, nullptr) == ReadResult::Read)
            value = profile::lookup(bytes, section, key);
    }
    return cutTo(value.value_or(defaultValue), maxLength);
}

bool WriteProfileValue(const QString &path, const QString &section, const QString &key, const QString &value,
                       QString *error)
{
    ProfileBatch batch(path);
    batch.write(section, key, value);
    return batch.commit(error);
}

ProfileReadScope::ProfileReadScope() : m_outermost(openReadCache == nullptr)
{
    if (m_outermost)
        openReadCache = new QHash<QString, profile::Index>;
}

ProfileReadScope::~ProfileReadScope()
{
    if (m_outermost) {
        delete openReadCache;
        openReadCache = nullptr;
    }
}

ProfileBatch::ProfileBatch(QString path) : m_path(std::move(path)) {}

void ProfileBatch::write(const QString &section, const QString &key, const QString &value)
{
    m_writes.push_back({section, key, value});
}

bool ProfileBatch::commit(QString *error)
{
    const std::vector<Write> writes = std::move(m_writes);
    m_writes.clear();

    QByteArray bytes;
    QString readError;
    // A file that exists but cannot be read is never replaced: that would lose it.
    if (readWholeFile(m_path, &bytes, &readError) == ReadResult::Failed) {
        if (error)
            *error = readError;
        return false;
    }
    bool allAccepted = true;
    QString refused;
    bool changed = false;
    for (const Write &w : writes) {
        Applied applied = applyWrite(bytes, w.section, w.key, w.value);
        if (applied.file) {
            bytes = std::move(*applied.file);
            changed = true;
        } else if (applied.refusal == Refusal::Text) {
            // Refused before anything is written: the file stays as it was.
            if (openReadCache)
                openReadCache->clear();
            if (error)
                *error = unheldTextMessage(applied.unheld, QFileInfo(m_path).fileName(),
                                           bytes.isEmpty() ? newFileEncoding() : encodingOf(bytes));
            return false;
        } else if (allAccepted) {
            allAccepted = false;
            refused = refusedNames(w.section, w.key);
        }
    }
    // Whatever the outcome, the next read looks at the file again.
    if (openReadCache)
        openReadCache->clear();
    if (changed && !writeFileAtomically(m_path, bytes, error))
        return false;
    if (!allAccepted && error)
        *error = refused;
    return allAccepted;
}

} // namespace kzm
