#include "profile/ProfileFile.h"

#include "platform/FileSystem.h"
#include "platform/ReadOnlyFile.h"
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
    Refusal refusal = Refusal::None;
    QString unheld; // the text the file could not hold
};

// What a line holds that decides the encoding a whole file is read in: it is
// valid UTF-8 exactly when each of its lines is, as a line end is ASCII.
struct LineBytes
{
    bool nonAscii = false;
    bool invalid = false;
};

LineBytes lineBytes(QByteArrayView bytes)
{
    const bool nonAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    return {nonAscii, nonAscii && !isValidUtf8(bytes)};
}

// A file with many writes applied in order, each as if the file were read,
// changed and written again, but with the file taken apart once: a write
// finds its section and key through an index, and the bytes are put together
// once at the end. A batch of sixty writes into a file of a hundred
// megabytes would otherwise copy it sixty times.
class ProfileEdit final
{
public:
    explicit ProfileEdit(QByteArray file) { reset(std::move(file)); }

    Applied apply(const QString &section, const QString &key, const QString &value);
    bool changed() const { return m_changed; }
    QByteArray bytes() const;
    // The encoding the file as it stands now is read in.
    TextEncoding encoding() const;

private:
    // Where an entry stands: an original line, the n-th line put after an
    // original line, or the n-th entry of a section the edit added.
    struct Place
    {
        enum Kind : quint8 { Original, After, Added } kind = Original;
        qsizetype line = 0; // the original line, or the added section
        qsizetype n = 0;
    };
    struct Section
    {
        qsizetype header = -1; // original line; -1 for an added section
        qsizetype end = 0;     // the original line after its last one
        qsizetype lastEntry = -1;
        qsizetype added = -1; // index in m_added
        bool indexed = false; // m_keys filled
        QHash<QString, Place> keys;
    };
    struct AddedSection
    {
        QByteArray header;
        std::vector<QByteArray> entries;
    };

    static TextEncoding encodingFor(qsizetype size, qsizetype nonAscii, qsizetype invalid);
    void reset(QByteArray file);
    void index(Section &section);
    QByteArray &at(const Place &place);
    void count(QByteArrayView bytes, int sign);

    QByteArray m_file;
    std::vector<Line> m_lines;
    QHash<qsizetype, QByteArray> m_replaced;           // by original line
    QHash<qsizetype, std::vector<QByteArray>> m_after; // by original line
    std::vector<AddedSection> m_added;
    QHash<QString, Section> m_sections;          // the first of each name, case-folded
    TextEncoding m_indexed = TextEncoding::Utf8; // the encoding the names were read in
    qsizetype m_size = 0;
    qsizetype m_nonAscii = 0; // lines holding a byte from 0x80 up
    qsizetype m_invalid = 0;  // lines that are not valid UTF-8
    bool m_changed = false;
};

void ProfileEdit::count(QByteArrayView bytes, int sign)
{
    const LineBytes kind = lineBytes(bytes);
    m_size += sign * bytes.size();
    m_nonAscii += sign * int(kind.nonAscii);
    m_invalid += sign * int(kind.invalid);
}

void ProfileEdit::reset(QByteArray file)
{
    m_file = std::move(file);
    m_lines = splitLines(m_file);
    m_replaced.clear();
    m_after.clear();
    m_added.clear();
    m_sections.clear();
    m_size = m_nonAscii = m_invalid = 0;
    for (const Line &line : m_lines)
        count(QByteArrayView(m_file).sliced(line.begin, line.next - line.begin), 1);
    m_indexed = encoding();
    Section *open = nullptr;
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const ParsedLine parsed = parseLine(m_file, m_lines[size_t(i)]);
        if (parsed.kind == LineKind::Section) {
            if (open)
                open->end = i;
            const QString name = decodeText(parsed.name, m_indexed).toCaseFolded();
            // A later section of the same name is never read or written.
            open = m_sections.contains(name)
                       ? nullptr
                       : &m_sections.insert(name, Section{i, 0, -1, -1, false, {}}).value();
        } else if (parsed.kind == LineKind::Entry && open) {
            open->lastEntry = i;
        }
    }
    if (open)
        open->end = qsizetype(m_lines.size());
}

// The rule looks at nothing but whether the text is valid UTF-8 and whether
// it holds a byte from 0x80 up, so a sample of the same kind gives the same
// answer without a pass over the file.
TextEncoding ProfileEdit::encodingFor(qsizetype size, qsizetype nonAscii, qsizetype invalid)
{
    if (size == 0)
        return newFileEncoding();
    if (invalid > 0)
        return encodingOf("\xff");
    return encodingOf(nonAscii > 0 ? QByteArrayView("\xc3\xa9") : QByteArrayView("a"));
}

TextEncoding ProfileEdit::encoding() const
{
    return encodingFor(m_size, m_nonAscii, m_invalid);
}

void ProfileEdit::index(Section &section)
{
    section.indexed = true;
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const ParsedLine parsed = parseLine(m_file, m_lines[size_t(i)]);
        if (parsed.kind != LineKind::Entry)
            continue;
        const QString key = decodeText(parsed.name, m_indexed).toCaseFolded();
        // The first entry of a key is the one read and written.
        if (!section.keys.contains(key))
            section.keys.insert(key, Place{Place::Original, i, 0});
    }
}

QByteArray &ProfileEdit::at(const Place &place)
{
    switch (place.kind) {
    case Place::Original:
        break;
    case Place::After:
        return m_after[place.line][size_t(place.n)];
    case Place::Added:
        return m_added[size_t(place.line)].entries[size_t(place.n)];
    }
    auto it = m_replaced.find(place.line);
    if (it == m_replaced.end()) {
        const Line &line = m_lines[size_t(place.line)];
        it = m_replaced.insert(place.line, m_file.sliced(line.begin, line.next - line.begin));
    }
    return *it;
}

Applied ProfileEdit::apply(const QString &section, const QString &key, const QString &value)
{
    if (!profile::isWritableName(section, key))
        return {Refusal::Names, {}};
    // The file keeps the encoding it was read in; a new one is made in the
    // encoding of new files.
    const TextEncoding encoding = this->encoding();
    const QString clean = withoutLineBreaks(value);
    for (const QString *text : {&section, &key, &clean}) {
        if (!canHold(*text, encoding))
            return {Refusal::Text, *text};
    }
    // An earlier write changed how the file is read (its last bytes that were
    // not UTF-8 went): its names are read again in the new encoding.
    if (encoding != m_indexed)
        reset(bytes());

    const QString sectionName = normalisedName(section).toCaseFolded();
    const QString keyName = normalisedName(key).toCaseFolded();
    auto found = m_sections.find(sectionName);
    Section *target = found == m_sections.end() ? nullptr : &found.value();
    if (target && !target->indexed)
        index(*target);
    const auto existing = target ? target->keys.constFind(keyName) : QHash<QString, Place>::const_iterator();
    QByteArray *replaced = target && existing != target->keys.cend() ? &at(*existing) : nullptr;

    const auto entryIn = [&](TextEncoding e) {
        return encodeText(key, e) + '=' + encodeText(clean, e) + kLineEnd;
    };
    const auto headerIn = [&](TextEncoding e) { return '[' + encodeText(section, e) + ']' + kLineEnd; };
    QByteArray entry = entryIn(encoding);
    QByteArray header = target ? QByteArray() : headerIn(encoding);
    // A write that leaves a file read as UTF-8 next time (it replaced the last
    // bytes that were not UTF-8, or, on Windows, wrote the first bytes above
    // ASCII as UTF-8 bytes) has its new text written in UTF-8, so it reads
    // back as it was typed. Every other byte stays as it was.
    if (encoding != TextEncoding::Utf8) {
        const LineBytes gone = replaced ? lineBytes(*replaced) : LineBytes{};
        const LineBytes put = lineBytes(entry);
        const LineBytes head = lineBytes(header);
        const qsizetype size = m_size - (replaced ? replaced->size() : 0) + entry.size() + header.size();
        const qsizetype nonAscii = m_nonAscii - gone.nonAscii + put.nonAscii + head.nonAscii;
        const qsizetype invalid = m_invalid - gone.invalid + put.invalid + head.invalid;
        if (encodingFor(size, nonAscii, invalid) == TextEncoding::Utf8) {
            entry = entryIn(TextEncoding::Utf8);
            header = target ? QByteArray() : headerIn(TextEncoding::Utf8);
        }
    }

    m_changed = true;
    count(entry, 1);
    count(header, 1);
    if (replaced) {
        count(*replaced, -1);
        *replaced = std::move(entry);
        return {};
    }
    if (!target) {
        m_added.push_back(AddedSection{std::move(header), {std::move(entry)}});
        Section added;
        added.added = qsizetype(m_added.size()) - 1;
        added.indexed = true;
        added.keys.insert(keyName, Place{Place::Added, added.added, 0});
        m_sections.insert(sectionName, std::move(added));
        return {};
    }
    if (target->added >= 0) {
        std::vector<QByteArray> &entries = m_added[size_t(target->added)].entries;
        entries.push_back(std::move(entry));
        target->keys.insert(keyName, Place{Place::Added, target->added, qsizetype(entries.size()) - 1});
        return {};
    }
    // After the section's last entry, or its header when it has none; a
    // later new key goes after this one.
    const qsizetype anchor = target->lastEntry >= 0 ? target->lastEntry : target->header;
    std::vector<QByteArray> &after = m_after[anchor];
    after.push_back(std::move(entry));
    target->keys.insert(keyName, Place{Place::After, anchor, qsizetype(after.size()) - 1});
    return {};
}

QByteArray ProfileEdit::bytes() const
{
    QByteArray out;
    out.reserve(m_size + kLineEnd.size());
    const qsizetype count = qsizetype(m_lines.size());
    for (qsizetype i = 0; i < count; ++i) {
        const Line &line = m_lines[size_t(i)];
        const auto replaced = m_replaced.constFind(i);
        const auto after = m_after.constFind(i);
        if (replaced != m_replaced.cend()) {
            out.append(*replaced);
        } else {
            out.append(QByteArrayView(m_file).sliced(line.begin, line.next - line.begin));
            // Only the last line can lack its line end; it gets one when
            // anything comes after it.
            if (!line.terminated() && (after != m_after.cend() || (i == count - 1 && !m_added.empty())))
                out.append(kLineEnd);
        }
        if (after != m_after.cend())
            for (const QByteArray &entry : *after)
                out.append(entry);
    }
    for (const AddedSection &section : m_added) {
        out.append(section.header);
        for (const QByteArray &entry : section.entries)
            out.append(entry);
    }
    return out;
}

enum class ReadResult { Missing, Read, Failed };

ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    // Bounded, and of a regular file only: a huge or a hostile file reads as
    // one that cannot be read, so it is never replaced either.
    WholeFile file = readRegularFile(path);
    if (file.fault == FileFault::Missing)
        return ReadResult::Missing;
    if (!file.ok()) {
        if (error)
            *error = file.reason;
        return ReadResult::Failed;
    }
    *bytes = std::move(file.bytes);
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

QByteArray withValues(const QByteArray &file, const std::vector<Write> &writes)
{
    ProfileEdit edit(file);
    for (const Write &w : writes)
        edit.apply(w.section, w.key, w.value);
    return edit.changed() ? edit.bytes() : file;
}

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
    ProfileEdit edit(file);
    return edit.apply(section, key, value).refusal == Refusal::None ? edit.bytes() : file;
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
    ProfileEdit edit(std::move(bytes));
    for (const Write &w : writes) {
        const Applied applied = edit.apply(w.section, w.key, w.value);
        if (applied.refusal == Refusal::Text) {
            // Refused before anything is written: the file stays as it was.
            if (openReadCache)
                openReadCache->clear();
            if (error)
                *error = unheldTextMessage(applied.unheld, QFileInfo(m_path).fileName(), edit.encoding());
            return false;
        }
        if (applied.refusal == Refusal::Names && allAccepted) {
            allAccepted = false;
            refused = refusedNames(w.section, w.key);
        }
    }
    // Whatever the outcome, the next read looks at the file again.
    if (openReadCache)
        openReadCache->clear();
    if (edit.changed() && !writeFileAtomically(m_path, edit.bytes(), error))
        return false;
    if (!allAccepted && error)
        *error = refused;
    return allAccepted;
}

} // namespace kzm
