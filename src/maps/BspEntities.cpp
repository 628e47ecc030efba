/*
 * Finds the entity text in a Quake II map and reads entities and the map's title from it.
 * entityLump() checks the header and yields the range to read; titleFromEntities() then cuts that
 * text at its first NUL, takes the first entity's message and splits it into two lines.
 * forEachEntity() is a separate way in that walks the entities with the same tokenizer. Tokens and
 * fields are views, so the caller's bytes must outlive them.
 */
#include "maps/BspEntities.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace kzm::bsp {

namespace {
// The game's tokenizer over the entity text.
class Tokens
{
public:
    explicit Tokens(QByteArrayView text) : m_text(text) {}

    // Word covers braces too, while a brace inside quotes comes back as Quoted and so cannot close
    // an entity. Open is a quote without its end.
    enum class Kind { End, Word, Quoted, Open };
    struct Token
    {
        Kind kind = Kind::End;
        QByteArrayView text;
    };

    Token next()
    {
        const qsizetype n = m_text.size();
        for (;;) {
            // Without the cast, bytes above 127 would be negative where char is signed and would
            // be skipped as blanks.
            while (m_at < n && uchar(m_text[m_at]) <= ' ')
                ++m_at;
            if (m_at + 1 < n && m_text[m_at] == '/' && m_text[m_at + 1] == '/') {
                while (m_at < n && m_text[m_at] != '\n')
                    ++m_at;
                // More blanks or another comment may follow, so the skipping starts over.
                continue;
            }
            break;
        }
        if (m_at >= n)
            return {};
        const qsizetype start = m_at;
        if (m_text[m_at] == '"') {
            const qsizetype from = start + 1;
            // There is no escape: a backslash before a quote does not keep the value open. A quote
            // as the very last byte searches zero bytes and ends as Open.
            const void *close = std::memchr(m_text.data() + from, '"', size_t(n - from));
            if (!close) {
                m_at = n;
                return {Kind::Open, m_text.sliced(from)};
            }
            const qsizetype end = static_cast<const char *>(close) - m_text.data();
            m_at = end + 1;
            return {Kind::Quoted, m_text.sliced(from, end - from)};
        }
        // A word runs to the next blank, taking quotes and slashes along: a//b is one word. It has
        // at least one byte, so callers may use front() on a Word unchecked.
        while (m_at < n && uchar(m_text[m_at]) > ' ')
            ++m_at;
        return {Kind::Word, m_text.sliced(start, m_at - start)};
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = 0;
};

bool isMessageKey(QByteArrayView key)
{
    return key.compare("message", Qt::CaseInsensitive) == 0;
}

// The game matches its fields' names ignoring case, but the class name, which
// picks the spawn function, exactly.
bool isClassKey(QByteArrayView key)
{
    return key.compare("classname", Qt::CaseInsensitive) == 0;
}

// Cutting twice changes nothing, so text that is already cut may be passed on to functions that
// cut it again.
QByteArrayView upToNul(QByteArrayView text)
{
    const void *nul = std::memchr(text.data(), '\0', size_t(text.size()));
    return nul ? text.first(static_cast<const char *>(nul) - text.data()) : text;
}
} // namespace

std::optional<Lump> entityLump(QByteArrayView prefix, qint64 fileSize)
{
    // The size test comes first, as it keeps the fixed reads up to byte 15 inside the prefix.
    if (prefix.size() < PrefixSize || std::memcmp(prefix.data(), "IBSP", 4) != 0 ||
        qFromLittleEndian<qint32>(prefix.data() + 4) != Version)
        return std::nullopt;
    const Lump lump{qFromLittleEndian<qint32>(prefix.data() + 8),
                    qFromLittleEndian<qint32>(prefix.data() + 12)};
    // With a file of 1000 bytes and offset 900, a length of 100 passes and 101 is refused. The
    // offset is tested before it is subtracted, so the room left is not negative.
    if (lump.offset < 0 || lump.length <= 0 || lump.offset > fileSize || lump.length > fileSize - lump.offset)
        return std::nullopt;
    return lump;
}

std::optional<QByteArray> firstEntityMessage(QByteArrayView entityText)
{
    using Kind = Tokens::Kind;
    Tokens tokens(upToNul(entityText));
    const Tokens::Token open = tokens.next();
    // A quoted token can be empty, so isEmpty() must come before front().
    if (open.kind == Kind::End || open.kind == Kind::Open || open.text.isEmpty() || open.text.front() != '{')
        return std::nullopt;
    std::optional<QByteArray> message;
    // Stays empty when the entity has no class name, and its message is then not returned.
    QByteArrayView className;
    for (;;) {
        const Tokens::Token key = tokens.next();
        if (key.kind == Kind::End || key.kind == Kind::Open)
            return std::nullopt; // the entity is never closed
        // The class is judged only at the closing brace, because "classname" may come after
        // "message".
        if (key.kind == Kind::Word && key.text.front() == '}')
            return className == QByteArrayView("worldspawn") ? message : std::nullopt;
        const Tokens::Token value = tokens.next();
        if (value.kind == Kind::End || value.kind == Kind::Open ||
            (value.kind == Kind::Word && value.text.front() == '}'))
            return std::nullopt; // a key without its value
        if (isMessageKey(key.text))
            message = value.text.toByteArray();
        else if (isClassKey(key.text))
            className = value.text;
    }
}

// A message of Edge\n\nPart 2 gives the lines "Edge", "" and "Part 2": the title is "Edge" and the
// second line " Part 2", the empty line leaving its blank.
std::optional<MapTitle> titleOfMessage(QByteArrayView message, TextEncoding encoding)
{
    const QString text = decodeText(message, encoding);
    QStringList lines;
    QString line;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Both characters are consumed as one break; a backslash at the very end of the text is
        // kept as an ordinary character.
        if (c == u'\\' && i + 1 < n && text[i + 1] == u'n') {
            ++i;
        } else if (c == u'\r') {
            // A carriage return and line feed pair counts as one break, a lone carriage return as
            // one too.
            if (i + 1 < n && text[i + 1] == u'\n')
                ++i;
        } else if (c != u'\n') {
            line += c;
            continue;
        }
        lines.append(std::exchange(line, QString()));
    }
    // Adds what follows the last break, so the list has at least one line even for an empty
    // message.
    lines.append(line);
    if (std::all_of(lines.cbegin(), lines.cend(), [](const QString &l) { return l.isEmpty(); }))
        return std::nullopt; // nothing but line breaks
    // Breaks that end the message end its last line, not a line of their own.
    while (lines.last().isEmpty())
        lines.removeLast();
    // Empty when the message starts with a break: \nPart 2 gives the title " " and the second line
    // "Part 2".
    const QString title = lines.takeFirst();
    const QString second = lines.join(QLatin1Char(' '));
    const QString blank = QStringLiteral(" ");
    return MapTitle{title.isEmpty() ? blank : title, second.isEmpty() ? blank : second};
}

std::optional<MapTitle> titleFromEntities(QByteArrayView entityLump)
{
    const QByteArrayView text = upToNul(entityLump);
    const std::optional<QByteArray> message = firstEntityMessage(text);
    if (!message)
        return std::nullopt;
    // The encoding is judged on the whole cut text, so bytes after the NUL have no say in it.
    return titleOfMessage(*message, encodingOf(text));
}

void forEachEntity(QByteArrayView entityText, qsizetype maxEntities,
                   const std::function<void(std::span<const EntityField>)> &visit)
{
    using Kind = Tokens::Kind;
    Tokens tokens(upToNul(entityText));
    // Reused from entity to entity, so the span given to visit is good only during that call.
    std::vector<EntityField> fields;
    for (qsizetype count = 0; count < maxEntities; ++count) {
        const Tokens::Token open = tokens.next();
        if (open.kind != Kind::Word || open.text.front() != '{')
            return;
        fields.clear();
        for (;;) {
            const Tokens::Token key = tokens.next();
            // An entity that breaks off is not visited, though those before it already have been.
            if (key.kind == Kind::End || key.kind == Kind::Open)
                return;
            if (key.kind == Kind::Word && key.text.front() == '}')
                break;
            const Tokens::Token value = tokens.next();
            if (value.kind == Kind::End || value.kind == Kind::Open ||
                (value.kind == Kind::Word && value.text.front() == '}'))
                return;
            fields.push_back(EntityField{key.text, value.text});
        }
        visit(fields);
    }
}

} // namespace kzm::bsp
