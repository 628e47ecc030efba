#pragma once

// The text machinery of the bots file's reader and writer: equal texts
// shared from a pool, so a large file's tables take little memory, and lines
// scanned eight characters a step where the processor allows. Inline, as
// every line goes through it.

#include <QHash>
#include <QString>
#include <QStringView>

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kzm::botscfg {

// Equal texts of one file share one stored copy: models, skins and pings
// repeat a lot. Only so many distinct texts are kept; past that, copies.
class TextPool final
{
public:
    QString get(QStringView text)
    {
        if (text.isEmpty())
            return text.toString();
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            return found.value();
        QString copy = text.toString();
        // The key views the value's characters, which live as long as it.
        if (m_texts.size() < MaxPooled)
            m_texts.insert(QStringView(copy), copy);
        return copy;
    }

private:
    static constexpr qsizetype MaxPooled = 2048;
    QHash<QStringView, QString> m_texts;
};

// The text of a view: from the pool when there is one, else a copy.
inline QString stored(QStringView text, TextPool *pool)
{
    return pool ? pool->get(text) : text.toString();
}

// Whether c may end the text kept of a line (a comment mark) or be removed
// from it (TAB); everything else is kept as it is.
inline bool isCleaningMark(char16_t c)
{
    return c <= u'\\' && (c == u'#' || c == u'\\' || c == u'*' || c == u'\t');
}

// The first comment mark or TAB in [p, end); end when there is none. Eight
// characters at a time where the processor allows: every line is scanned.
inline const char16_t *findCleaningMark(const char16_t *p, const char16_t *end)
{
#ifdef __SSE2__
    const __m128i hash = _mm_set1_epi16(short(u'#'));
    const __m128i backslash = _mm_set1_epi16(short(u'\\'));
    const __m128i star = _mm_set1_epi16(short(u'*'));
    const __m128i tab = _mm_set1_epi16(short(u'\t'));
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i marks =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, hash), _mm_cmpeq_epi16(v, backslash)),
                         _mm_or_si128(_mm_cmpeq_epi16(v, star), _mm_cmpeq_epi16(v, tab)));
        const uint bits = uint(_mm_movemask_epi8(marks));
        if (bits != 0)
            return p + qCountTrailingZeroBits(bits) / 2;
    }
#endif
    for (; p != end; ++p)
        if (isCleaningMark(*p))
            return p;
    return end;
}

// The first c in [p, end); end when there is none.
inline const char16_t *findChar(const char16_t *p, const char16_t *end, char16_t c)
{
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const uint bits = uint(_mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted)));
        if (bits != 0)
            return p + qCountTrailingZeroBits(bits) / 2;
    }
#endif
    for (; p != end; ++p)
        if (*p == c)
            return p;
    return end;
}

// The text's bytes when all its characters are ASCII, which every encoding
// the file is read in keeps byte for byte; false at the first other
// character, p then left where it was.
inline bool putAscii(char *&p, QStringView text)
{
    char *out = p;
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
        *out++ = char(c.unicode());
    }
    p = out;
    return true;
}

} // namespace kzm::botscfg
