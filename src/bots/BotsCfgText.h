#pragma once

// The text machinery of the bots file's reader and writer, written for the
// speed a large file needs: equal texts shared from a pool, names packed
// into shared blocks, and lines scanned and written eight characters a step
// where the processor allows. Inline, as every line goes through it.

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kzm::botscfg {

// A flat open-addressing table of entry numbers by the hash of their text,
// kept at most half full, so a look-up touches one or two cache lines.
class TextSlots final
{
public:
    // Resets the table for about count entries.
    void reset(qsizetype count)
    {
        qsizetype size = 64;
        while (size < count * 2)
            size *= 2;
        m_slots.assign(size_t(size), Slot{});
        m_used = 0;
    }
    bool needsGrowth() const { return (m_used + 1) * 2 > qsizetype(m_slots.size()); }
    // Calls same(entry) for each entry of the hash until it answers true;
    // -1 when none does.
    template <typename Same> qsizetype find(quint32 hash, Same same) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.entry == 0)
                return -1;
            if (slot.hash == hash && same(qsizetype(slot.entry - 1)))
                return qsizetype(slot.entry - 1);
        }
    }
    void insert(quint32 hash, qsizetype entry)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = Slot{hash, quint32(entry + 1)};
        ++m_used;
    }

private:
    struct Slot
    {
        quint32 hash = 0;
        quint32 entry = 0; // the entry number + 1; 0 for a free slot
    };
    std::vector<Slot> m_slots;
    qsizetype m_used = 0;
};

// Cheap for short texts: four characters a step, so a name costs a few
// multiplications in a row rather than one per character.
inline quint32 textHash(QStringView text)
{
    const char16_t *p = text.utf16();
    qsizetype n = text.size();
    constexpr quint64 k = 0xff51afd7ed558ccdull;
    quint64 h = 0x9e3779b97f4a7c15ull ^ quint64(n);
    for (; n >= 4; p += 4, n -= 4) {
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    if (n > 0) {
        quint64 w = 0;
        for (qsizetype i = 0; i < n; ++i)
            w |= quint64(p[i]) << (16 * i);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    return quint32(h ^ (h >> 32));
}

inline bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() &&
           std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * sizeof(char16_t)) == 0;
}

// Equal texts of one file share one stored copy: models, skins and pings
// repeat a lot. Only so many distinct texts are kept; past that, copies.
class TextPool final
{
public:
    TextPool() { m_slots.reset(64); }

    QString get(QStringView text)
    {
        if (text.isEmpty())
            return text.toString();
        const quint32 hash = textHash(text);
        const qsizetype at = m_slots.find(hash, [&](qsizetype i) { return sameText(m_texts.at(i), text); });
        if (at >= 0)
            return m_texts.at(at);
        QString copy = text.toString();
        if (m_texts.size() < MaxPooled) {
            if (m_slots.needsGrowth()) {
                m_slots.reset(m_texts.size() + 1);
                for (qsizetype i = 0; i < m_texts.size(); ++i)
                    m_slots.insert(textHash(m_texts.at(i)), i);
            }
            m_slots.insert(hash, m_texts.size());
            m_texts.append(copy);
        }
        return copy;
    }

private:
    static constexpr qsizetype MaxPooled = 2048;
    TextSlots m_slots;
    QList<QString> m_texts;
};

// The names of a file (bots and team members: thousands, mostly distinct)
// copied into shared blocks, each name a text of its own pointing into its
// block, instead of one allocation each. Editing a name later detaches it as
// any shared text; a name left alone in its block is that block's only user.
class NameArena final
{
public:
    QString get(QStringView text)
    {
        if (text.isEmpty())
            return QString();
        if (m_used + text.size() + 1 > m_block.size()) {
            m_block = QString(qMax<qsizetype>(BlockSize, text.size() + 1), Qt::Uninitialized);
            m_used = 0;
        }
        // Straight into the block, never through data(): the names share it.
        char16_t *const at = m_block.data_ptr().data() + m_used;
        std::copy(text.utf16(), text.utf16() + text.size(), at);
        at[text.size()] = u'\0';
        m_used += text.size() + 1;
        QTypedArrayData<char16_t> *const header = m_block.data_ptr().d_ptr();
        header->ref();
        return QString(QString::DataPointer(header, at, text.size()));
    }

private:
    static constexpr qsizetype BlockSize = 16384;
    QString m_block;
    qsizetype m_used = 0;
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
    const char16_t *s = text.utf16();
    const char16_t *const end = s + text.size();
    char *out = p;
#ifdef __SSE2__
    // Eight characters a step: any bit above the lowest seven marks a
    // character that is not ASCII.
    const __m128i high = _mm_set1_epi16(short(0xff80));
    for (; end - s >= 8; s += 8, out += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), _mm_setzero_si128())) != 0xffff)
            return false;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(v, v));
    }
#endif
    for (; s != end; ++s) {
        if (*s >= 0x80)
            return false;
        *out++ = char(*s);
    }
    p = out;
    return true;
}

} // namespace kzm::botscfg
