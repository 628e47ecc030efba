/*
 * Turns the bytes of a library list into folder names in two layers. Tokens cuts the text into
 * braces and strings, and steamLibraryFolders() pulls one token at a time, pairing strings into
 * keys and values while tracking how deep it is in the blocks. A value that stands where a library
 * folder belongs goes through a final check for usable text and duplicates. Malformed input raises
 * no error: reading goes on to the end, and what was recognised is returned.
 */
#include "game/SteamLibraryFolders.h"

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace kzm {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool isNumber(const QByteArray &key)
{
    // Without this test a block that has no key would pass as a numbered library.
    if (key.isEmpty())
        return false;
    for (char c : key)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool sameWord(const QByteArray &key, const char *word)
{
    return key.compare(word, Qt::CaseInsensitive) == 0;
}

// The tokens of KeyValues text: "{", "}" and strings (quoted or bare).
// Comments ("//" to the end of the line) and conditions ("[$WIN32]") are
// passed over.
class Tokens final
{
public:
    enum class Kind { Open, Close, Text, End };

    explicit Tokens(QByteArrayView text) : m_text(text) {}

    // Fills text only when it returns Kind::Text; for the other kinds the caller's buffer keeps
    // its earlier content.
    Kind next(QByteArray &text)
    {
        for (;;) {
            while (m_at < m_text.size() && isBlank(m_text[m_at]))
                ++m_at;
            if (m_at >= m_text.size())
                return Kind::End;
            const char c = m_text[m_at];
            if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                while (m_at < m_text.size() && m_text[m_at] != '\n')
                    ++m_at;
                continue;
            }
            if (c == '[') {
                while (m_at < m_text.size() && m_text[m_at] != ']')
                    ++m_at;
                // Steps over the "]". If none was found, m_at ends one past the size, which is why
                // the end test above uses >= and not ==.
                ++m_at;
                continue;
            }
            ++m_at;
            if (c == '{')
                return Kind::Open;
            if (c == '}')
                return Kind::Close;
            text.clear();
            if (c == '"') {
                quoted(text);
                return Kind::Text;
            }
            // Taking the first character unconditionally means each call moves forward, even on a
            // lone "/" or "]".
            text += c;
            while (m_at < m_text.size() && !isBlank(m_text[m_at]) && m_text[m_at] != '"' &&
                   m_text[m_at] != '{' && m_text[m_at] != '}')
                text += m_text[m_at++];
            return Kind::Text;
        }
    }

private:
    // Up to the closing quote, or the end of the input when there is none.
    void quoted(QByteArray &text)
    {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return;
            // A backslash that is the very last byte has nothing to escape and is kept as an
            // ordinary character.
            if (c == '\\' && m_at < m_text.size()) {
                const char e = m_text[m_at++];
                switch (e) {
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                default:
                    // An unknown escape keeps its backslash, so "D:\Games" written with a single
                    // one still reads as D:\Games.
                    text += '\\';
                    text += e;
                    break;
                }
                continue;
            }
            text += c;
        }
    }

    QByteArrayView m_text;
    qsizetype m_at = 0;
};

} // namespace

QStringList steamLibraryFolders(QByteArrayView vdf)
{
    QStringList folders;
    QSet<QString> seen;
    const auto add = [&](const QByteArray &value) {
        // A zero byte is valid UTF-8, so it needs its own test.
        if (value.isEmpty() || value.contains('\0') || !isValidUtf8(value))
            return;
        const QString folder = QString::fromUtf8(value);
        if (!seen.contains(folder)) {
            seen.insert(folder);
            folders << folder;
        }
    };

    // Only the depth and two facts about the enclosing blocks are kept: the
    // root block is "libraryfolders", and the block at depth 2 is a numbered
    // library of it. Deeper blocks ("apps") are counted and passed over.
    Tokens tokens(vdf);
    qsizetype depth = 0;
    bool inRoot = false;
    bool inLibrary = false;
    QByteArray key;
    bool haveKey = false;
    QByteArray text;
    for (;;) {
        const Tokens::Kind kind = tokens.next(text);
        if (kind == Tokens::Kind::End)
            break;
        if (kind == Tokens::Kind::Open) {
            // An opening brace uses up the waiting key as the block's name; with no key waiting
            // the name is empty and matches neither test below.
            const QByteArray name = haveKey ? key : QByteArray();
            if (depth == 0)
                inRoot = sameWord(name, "libraryfolders");
            else if (depth == 1)
                inLibrary = inRoot && isNumber(name);
            // For "libraryfolders" { "1" { "path" ... the depth goes 0, 1, 2, and "path" is read
            // at 2. An "apps" block inside raises it to 3 and back to 2 without touching
            // inLibrary.
            ++depth;
            haveKey = false;
            continue;
        }
        if (kind == Tokens::Kind::Close) {
            // A surplus closing brace leaves the depth at 0, so a root block after it is still
            // recognised.
            if (depth > 0)
                --depth;
            if (depth < 2)
                inLibrary = false;
            if (depth < 1)
                inRoot = false;
            haveKey = false;
            continue;
        }
        // Strings alternate between key and value; a brace of either kind restarts the pairing.
        if (!haveKey) {
            key = text;
            haveKey = true;
            continue;
        }
        haveKey = false;
        if ((depth == 1 && inRoot && isNumber(key)) || (depth == 2 && inLibrary && sameWord(key, "path")))
            add(text);
    }
    return folders;
}

} // namespace kzm
