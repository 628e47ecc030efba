#include "bots/BotsStore.h"

#include "bots/BotsCfgNames.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/TextCodec.h"
#include "platform/UserSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <QtAlgorithms>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kzm {

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int PrintZone = 14;

// An integer setting as the writer prints it: " 3 " or "-3 ".
void putPrintedInteger(char *&p, qint16 value)
{
    *p++ = value < 0 ? '-' : ' ';
    char digits[8];
    int count = 0;
    for (int v = qAbs(int(value)); count == 0 || v != 0; v /= 10)
        digits[count++] = char('0' + v % 10);
    while (count > 0)
        *p++ = digits[--count];
    *p++ = ' ';
}

// count characters from 1-based position start; the caller checked count >= 0.
QStringView mid(QStringView s, int start, int count)
{
    if (start > s.size())
        return {};
    return s.mid(start - 1, qMin<qsizetype>(count, s.size() - (start - 1)));
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The leading number of a text: sign, digits, a fraction and an exponent.
// Nothing there gives 0; nullopt when it is beyond any number.
std::optional<double> leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    std::string number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += char(text[i++].unicode());
    qsizetype digits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        number += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isAsciiDigit(text[i])) {
            number += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        std::string exponent = "e";
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += char(text[j++].unicode());
        qsizetype expDigits = 0;
        while (j < n && isAsciiDigit(text[j]) && expDigits < 6) {
            exponent += char(text[j++].unicode());
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = QByteArray::fromStdString(number).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest decimal text of a number: integers without a fraction.
QString shortestDecimal(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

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
quint32 textHash(QStringView text)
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

bool sameText(QStringView a, QStringView b)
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
QString stored(QStringView text, TextPool *pool)
{
    return pool ? pool->get(text) : text.toString();
}

// Static texts: copying them touches no reference count.
const std::array<BotSetting, 10> &digitSettings()
{
    static const std::array<BotSetting, 10> table = {
        BotSetting::fromText(QStringLiteral("0")), BotSetting::fromText(QStringLiteral("1")),
        BotSetting::fromText(QStringLiteral("2")), BotSetting::fromText(QStringLiteral("3")),
        BotSetting::fromText(QStringLiteral("4")), BotSetting::fromText(QStringLiteral("5")),
        BotSetting::fromText(QStringLiteral("6")), BotSetting::fromText(QStringLiteral("7")),
        BotSetting::fromText(QStringLiteral("8")), BotSetting::fromText(QStringLiteral("9"))};
    return table;
}

// The digits of 0 to 999, for pings: the usual ones need no stored text.
constexpr int StaticNumbers = 1000;
constexpr auto numberDigits = [] {
    std::array<std::array<char16_t, 3>, StaticNumbers> t{};
    for (int n = 0; n < StaticNumbers; ++n) {
        const int len = n < 10 ? 1 : n < 100 ? 2 : 3;
        for (int i = len - 1, v = n; i >= 0; --i, v /= 10)
            t[n][i] = char16_t(u'0' + v % 10);
    }
    return t;
}();

// Digits without leading zeros, more than one: a static text when below 1000.
QString multiDigitText(QStringView digits, TextPool *pool)
{
    if (digits.size() <= 3) {
        int n = 0;
        for (QChar c : digits)
            n = n * 10 + (c.unicode() - u'0');
        return QString::fromRawData(reinterpret_cast<const QChar *>(numberDigits[n].data()), digits.size());
    }
    return stored(digits, pool);
}

// A one-character setting: its digit, anything else 0.
inline const BotSetting &settingFromChar(const std::array<BotSetting, 10> &digits, QChar c)
{
    return digits[isAsciiDigit(c) ? c.unicode() - u'0' : 0];
}

BotSetting settingFromChar(QChar c)
{
    return settingFromChar(digitSettings(), c);
}

// A setting as the reader stores it; nullopt when the number overflows.
std::optional<BotSetting> settingFromText(QStringView text, TextPool *pool)
{
    // The common case, plain digits, needs no conversion through a number.
    if (!text.isEmpty() && text.size() <= 15) {
        bool digitsOnly = true;
        for (QChar c : text)
            digitsOnly = digitsOnly && isAsciiDigit(c);
        if (digitsOnly) {
            qsizetype zeros = 0;
            while (zeros < text.size() - 1 && text[zeros] == u'0')
                ++zeros;
            const QStringView shortest = text.mid(zeros);
            if (shortest.size() == 1)
                return settingFromChar(shortest[0]);
            return BotSetting::fromText(multiDigitText(shortest, pool));
        }
    }
    const auto value = leadingNumber(text);
    if (!value)
        return std::nullopt;
    return BotSetting::fromText(shortestDecimal(*value));
}

const QString &noneText()
{
    static const QString none = QStringLiteral("None");
    return none;
}

// Whether c may end the text kept of a line (a comment mark) or be removed
// from it (TAB); everything else is kept as it is.
bool isCleaningMark(char16_t c)
{
    return c <= u'\\' && (c == u'#' || c == u'\\' || c == u'*' || c == u'\t');
}

// The first comment mark or TAB in [p, end); end when there is none. Eight
// characters at a time where the processor allows: every line is scanned.
const char16_t *findCleaningMark(const char16_t *p, const char16_t *end)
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
const char16_t *findChar(const char16_t *p, const char16_t *end, char16_t c)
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

// 1-based position of ch at or after start (1-based); 0 when there is none.
int instr(QStringView s, int start, QChar ch)
{
    if (start < 1)
        start = 1;
    if (start > s.size())
        return 0;
    const char16_t *const data = s.utf16();
    const char16_t *const end = data + s.size();
    const char16_t *const at = findChar(data + (start - 1), end, ch.unicode());
    return at == end ? 0 : int(at - data) + 1;
}

// The line with its comment cut off and its TABs removed; the view when
// nothing is removed, else the new text in storage.
QStringView cleanView(QStringView line, QString &storage)
{
    const char16_t *const begin = line.utf16();
    const char16_t *const end = begin + line.size();
    const char16_t *cut = findCleaningMark(begin, end);
    bool tabs = false;
    while (cut != end && *cut == u'\t') {
        tabs = true;
        cut = findCleaningMark(cut + 1, end);
    }
    QStringView cleaned = line.left(cut - begin);
    if (!tabs)
        return cleaned;
    storage = cleaned.toString();
    storage.remove(QLatin1Char('\t'));
    return storage;
}

// A bot line taken apart: views into the line (or, for a ping written with
// blanks in it, into pingStorage).
struct BotLineParts
{
    QStringView name;
    QStringView model;
    QStringView skin;
    std::array<QChar, 6> chars; // the six one-character settings
    QStringView ping;
};

// 1-based position of a line's second character: the first one is skipped
// whatever it is, and a character outside the BMP takes two units.
int secondCharacter(QStringView line)
{
    return line.size() >= 2 && line[0].isHighSurrogate() && line[1].isLowSurrogate() ? 3 : 2;
}

// 0-based index where a line's last character starts.
qsizetype lastCharacter(QStringView line)
{
    const qsizetype n = line.size();
    return n >= 2 && line[n - 1].isLowSurrogate() && line[n - 2].isHighSurrogate() ? n - 2 : n - 1;
}

bool splitBotLine(QStringView line, BotLineParts &parts, QString &pingStorage)
{
    const QChar quote = QLatin1Char('"');
    const int first = secondCharacter(line);
    const int q1 = instr(line, first, quote);
    if (q1 == 0)
        return false;
    const int q2 = instr(line, q1 + 1, quote);
    if (q2 == 0)
        return false;
    const int s = q2 + 1;
    const int sl = instr(line, s, QLatin1Char('/'));
    const int q3 = instr(line, s, quote);
    if (sl == 0 || q3 == 0)
        return false;
    const int nameCount = q1 - first;
    const int modelCount = sl - q2 - 1;
    const int skinCount = q3 - sl - 1;
    if (nameCount < 0 || modelCount < 0 || skinCount < 0)
        return false;

    // The rest after the closing quote, trimmed, without its spaces: six
    // characters, one per setting, then the ping. A character outside the
    // BMP is one setting (no digit, so 0), never two.
    const QStringView rest = line.mid(q3).trimmed();
    int taken = 0;
    qsizetype i = 0;
    for (; i < rest.size() && taken < 6; ++i) {
        if (rest[i] == u' ')
            continue;
        parts.chars[taken++] = rest[i];
        if (rest[i].isHighSurrogate() && i + 1 < rest.size() && rest[i + 1].isLowSurrogate())
            ++i;
    }
    if (taken < 6)
        return false;
    // The spaces before the ping go without a copy.
    while (i < rest.size() && rest[i] == u' ')
        ++i;
    parts.ping = rest.mid(i);
    if (findChar(parts.ping.utf16(), parts.ping.utf16() + parts.ping.size(), u' ') !=
        parts.ping.utf16() + parts.ping.size()) {
        pingStorage = parts.ping.toString();
        pingStorage.remove(QLatin1Char(' '));
        parts.ping = pingStorage;
    }
    parts.name = mid(line, first, nameCount);
    parts.model = mid(line, s, modelCount);
    parts.skin = mid(line, sl + 1, skinCount);
    return true;
}

// Bots mostly come in runs of one model: the last text handed out is
// compared before the pool is asked.
class RepeatedText final
{
public:
    QString get(QStringView text, TextPool *pool)
    {
        if (!m_last.isNull() && sameText(m_last, text))
            return m_last;
        m_last = stored(text, pool);
        return m_last;
    }

private:
    QString m_last;
};

// Reads a bot line onto the end of the table, its entry built whole and
// moved in; false, the table unchanged, when the line does not parse.
bool appendBot(QList<BotEntry> &bots, QStringView line, TextPool *pool, NameArena *names,
               RepeatedText *models, RepeatedText *skins)
{
    BotLineParts parts;
    QString pingStorage;
    if (!splitBotLine(line, parts, pingStorage))
        return false;
    auto averagePing = settingFromText(parts.ping, pool);
    if (!averagePing)
        return false;
    // Names are mostly distinct: not pooled but packed. The one-character settings are
    // static texts, copied without reference counting.
    const auto &digits = digitSettings();
    bots.append(BotEntry{names ? names->get(parts.name) : parts.name.toString(),
                         models ? models->get(parts.model, pool) : stored(parts.model, pool),
                         skins ? skins->get(parts.skin, pool) : stored(parts.skin, pool),
                         settingFromChar(digits, parts.chars[0]), settingFromChar(digits, parts.chars[1]),
                         settingFromChar(digits, parts.chars[2]), settingFromChar(digits, parts.chars[3]),
                         settingFromChar(digits, parts.chars[4]), settingFromChar(digits, parts.chars[5]),
                         std::move(*averagePing)});
    return true;
}

std::optional<BotEntry> parseBotView(QStringView line)
{
    QList<BotEntry> one;
    if (!appendBot(one, line, nullptr, nullptr, nullptr, nullptr))
        return std::nullopt;
    return std::move(one.first());
}

std::optional<TeamEntry> parseTeamView(QStringView line, TextPool *pool, NameArena *names)
{
    const QChar quote = QLatin1Char('"');
    const int first = secondCharacter(line);
    const int p1 = instr(line, first, quote);
    if (p1 == 0)
        return std::nullopt;
    const int p2 = instr(line, p1 + 1, quote);
    if (p2 == 0)
        return std::nullopt;
    const int p3 = instr(line, p2 + 1, quote);
    if (p3 == 0)
        return std::nullopt;

    TeamEntry team;
    team.TeamName = stored(mid(line, first, p1 - first), pool);
    team.TeamAbbrev = stored(mid(line, p2 + 1, p3 - p2 - 1), pool);
    // Without a fourth quote there is no "/" after it, so no model: a team
    // written as its name, its abbreviation and "[]" alone has none.
    const int p4 = instr(line, p3 + 1, quote);
    const int c = p4 == 0 ? 0 : instr(line, p4 + 1, QLatin1Char('/'));
    if (c != 0) {
        const int d = instr(line, c + 1, quote);
        if (d == 0)
            return std::nullopt;
        team.TeamModel = stored(mid(line, p4 + 1, c - p4 - 1), pool);
        team.TeamSkin = stored(mid(line, c + 1, d - c - 1), pool);
    }

    // Between the first "[" and the last character of the line.
    const qsizetype last = lastCharacter(line);
    const qsizetype bracket = line.indexOf(QLatin1Char('['));
    const QStringView members =
        bracket >= 0 ? line.mid(bracket + 1, qMax<qsizetype>(0, last - bracket - 1)) : line.left(last);
    // The names between pairs of quotes, found first so the list is
    // allocated once. Every pair fills a slot and counts towards the limit,
    // but the first empty slot ends the list: the names after it are never
    // walked, so they are not kept.
    std::array<QStringView, MaxMembers> found;
    qsizetype count = 0;
    qsizetype kept = -1;
    const char16_t *const end = members.utf16() + members.size();
    for (const char16_t *p = members.utf16();;) {
        const char16_t *const a = findChar(p, end, u'"');
        if (a == end)
            break;
        const char16_t *const b = findChar(a + 1, end, u'"');
        if (b == end || count >= MaxMembers)
            return std::nullopt;
        if (b == a + 1 && kept < 0)
            kept = count;
        found[size_t(count++)] = QStringView(a + 1, b);
        p = b + 1;
    }
    if (kept < 0)
        kept = count;
    team.Members.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        team.Members.append(names ? names->get(found[size_t(i)]) : found[size_t(i)].toString());
    return team;
}

bool isHeader(QStringView cleaned, QLatin1String header)
{
    return cleaned.size() == header.size() && cleaned.toString().toUpper() == header;
}

} // namespace

// ---------------------------------------------------------------------------

BotSetting BotSetting::fromText(const QString &text)
{
    BotSetting s;
    s.m_kind = Kind::Text;
    s.m_text = text;
    return s;
}

BotSetting BotSetting::fromInteger(qint16 value)
{
    BotSetting s;
    s.m_kind = Kind::Integer;
    s.m_value = value;
    return s;
}

QString BotSetting::text() const
{
    return m_kind == Kind::Text ? m_text : QString::number(m_value);
}

qint16 BotSetting::value() const
{
    if (m_kind == Kind::Integer)
        return m_value;
    const double v = leadingNumber(m_text).value_or(0.0);
    if (v >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (v <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return qint16(std::trunc(v));
}

QString BotSetting::printed() const
{
    if (m_kind == Kind::Text)
        return m_text;
    char digits[8];
    char *end = digits;
    putPrintedInteger(end, m_value);
    return QString::fromLatin1(digits, end - digits);
}

// ---------------------------------------------------------------------------

QList<QByteArray> splitBotsCfgLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        const qsizetype cr = bytes.indexOf('\r', start);
        if (cr < 0) {
            lines.append(bytes.mid(start));
            break;
        }
        lines.append(bytes.mid(start, cr - start));
        start = cr + 1;
        if (start < n && bytes[start] == '\n')
            ++start;
    }
    return lines;
}

QString cleanBotsCfgLine(const QString &line)
{
    QString storage;
    return cleanView(line, storage).toString();
}

std::optional<BotEntry> parseBotLine(const QString &cleanedLine)
{
    return parseBotView(cleanedLine);
}

std::optional<TeamEntry> parseTeamLine(const QString &cleanedLine)
{
    return parseTeamView(cleanedLine, nullptr, nullptr);
}

namespace {
const QByteArray Utf8ByteOrderMark = QByteArrayLiteral("\xef\xbb\xbf");

// A leading byte-order mark is no part of the first line: "[bots]" after it
// is still the header.
QByteArrayView withoutByteOrderMark(const QByteArray &bytes)
{
    return bytes.startsWith(Utf8ByteOrderMark) ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
}
} // namespace

TextEncoding botsCfgEncoding(const QByteArray &bytes)
{
    const QByteArrayView text = withoutByteOrderMark(bytes);
    return text.isEmpty() ? newFileEncoding() : encodingOf(text);
}

std::optional<BotsCfgParseError> parseBotsCfg(const QByteArray &bytes, QList<BotEntry> &bots,
                                              QList<TeamEntry> &teams, QString &vwep,
                                              std::optional<TextEncoding> encoding)
{
    static const QLatin1String botsHeader("[BOTS]");
    static const QLatin1String teamsHeader("[TEAMS]");
    static const QLatin1String vwepHeader("[VIEW WEAPONS]");

    bool inBots = false;
    bool inTeams = false;
    bool inVWep = false;
    int lineNumber = 0;
    QString readVWep;
    QString storage;

    TextPool pool;
    RepeatedText models;
    RepeatedText skins;
    NameArena names;
    const QByteArrayView file = withoutByteOrderMark(bytes);
    const TextEncoding used = encoding.value_or(botsCfgEncoding(bytes));
    // Most lines of a large file are bots: room for them at once.
    bots.reserve(qMin<qsizetype>(MaxBots, bots.size() + file.count('\r') + 1));

    // The file is decoded a part of whole lines at a time, so a large file
    // never stands in memory a second time as text; a CR is never part of
    // another character in the encodings read. Lines are views into the
    // part. CR ends a line, and an LF right after it belongs to that line end.
    constexpr qsizetype PartBytes = 1 << 20;
    QString text;
    for (qsizetype from = 0; from < file.size();) {
        qsizetype to = file.size();
        if (from + PartBytes < file.size()) {
            const void *cr = std::memchr(file.data() + from + PartBytes, '\r', size_t(to - from - PartBytes));
            if (cr) {
                to = static_cast<const char *>(cr) - file.data() + 1;
                if (to < file.size() && file[to] == '\n')
                    ++to;
            }
        }
        text = decodeText(file.sliced(from, to - from), used);
        from = to;
        const QStringView all(text);
        qsizetype start = 0;
        const qsizetype n = all.size();
        while (start < n) {
            const qsizetype end = findChar(all.utf16() + start, all.utf16() + n, u'\r') - all.utf16();
            const QStringView asRead = all.mid(start, end - start);
            start = end + 1;
            if (start < n && all[start] == u'\n')
                ++start;

            ++lineNumber;
            const QStringView cleaned = cleanView(asRead, storage);
            if (cleaned.isEmpty())
                continue;
            if (cleaned.startsWith(QLatin1Char('['))) {
                if (isHeader(cleaned, botsHeader)) {
                    inBots = true;
                    continue;
                }
                if (isHeader(cleaned, teamsHeader)) {
                    inTeams = true;
                    continue;
                }
                if (isHeader(cleaned, vwepHeader)) {
                    inVWep = true;
                    continue;
                }
            }
            const auto failure = [&] { return BotsCfgParseError{lineNumber, asRead.toString()}; };
            if (inBots && !inTeams && !inVWep) {
                if (bots.size() >= MaxBots)
                    return failure();
                if (!appendBot(bots, cleaned, &pool, &names, &models, &skins))
                    return failure();
            } else if (inBots && inTeams && !inVWep) {
                if (teams.size() >= MaxTeams)
                    return failure();
                auto team = parseTeamView(cleaned, &pool, &names);
                if (!team)
                    return failure();
                teams.append(std::move(*team));
            } else if (inBots && inTeams && inVWep) {
                readVWep += cleaned;
                readVWep += CrLf;
            }
        }
    }
    vwep = readVWep;
    return std::nullopt;
}

// ---------------------------------------------------------------------------

namespace {

// The blanks of a print zone are stored sixteen at a time: the writer keeps
// that much room after every line's bound.
constexpr qsizetype ZoneSlack = 16;

// The text's bytes when all its characters are ASCII, which every encoding
// the file is read in keeps byte for byte; false at the first other
// character, p then left where it was.
bool putAscii(char *&p, const QString &text)
{
    // constData: utf16() would copy a text that is not its own storage.
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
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

// Puts lines straight into the bytes of the file, with no text in between:
// an ASCII text byte for byte, any other encoded on its own (each text of a
// line is set apart by ASCII marks, so it encodes as it would within its
// line). Print zones are counted in characters as the line grows. The
// buffer grows by doubling, so a large table costs no allocation per line.
class LineWriter final
{
public:
    // The line being written. Held by the caller, so its cursor stays in a
    // register: every byte store could otherwise change a member.
    struct Line
    {
        char *p;
        qsizetype column;
    };

    LineWriter(qsizetype expectedBytes, TextEncoding encoding, QByteArray start = {})
        : m_encoding(encoding), m_out(std::move(start)), m_used(m_out.size())
    {
        room(expectedBytes);
    }

    // Room for a line of at most bound bytes when its texts are ASCII.
    Line beginLine(qsizetype bound)
    {
        m_bound = bound;
        return Line{room(bound), 0};
    }
    static void put(Line &line, char c)
    {
        *line.p++ = c;
        ++line.column;
    }
    static void put(Line &line, QLatin1StringView ascii)
    {
        std::memcpy(line.p, ascii.data(), size_t(ascii.size()));
        line.p += ascii.size();
        line.column += ascii.size();
    }
    void put(Line &line, const QString &text)
    {
        // Settings are mostly one digit: that case inline.
        if (text.size() == 1 && text.front().unicode() < 0x80) {
            put(line, char(text.front().unicode()));
            return;
        }
        if (putAscii(line.p, text)) {
            line.column += text.size();
            return;
        }
        line.p = putEncoded(line.p, text);
        // A character outside the BMP fills one column.
        line.column += characterCount(text);
    }
    static void putInteger(Line &line, qint16 value)
    {
        char *const from = line.p;
        putPrintedInteger(line.p, value);
        line.column += line.p - from;
    }
    // At least one blank, so an item that fills its zone is still set apart.
    static void padToNextZone(Line &line)
    {
        const qsizetype pad = PrintZone - line.column % PrintZone;
#ifdef __SSE2__
        _mm_storeu_si128(reinterpret_cast<__m128i *>(line.p), _mm_set1_epi8(' '));
#else
        std::memset(line.p, ' ', size_t(pad));
#endif
        line.p += pad;
        line.column += pad;
    }
    void endLine(Line line, bool withLineEnd = true)
    {
        if (withLineEnd) {
            *line.p++ = '\r';
            *line.p++ = '\n';
        }
        m_used = line.p - m_out.constData();
    }
    // A whole text of its own: a header, the view-weapons section.
    void append(QStringView text)
    {
        const QByteArray bytes = encodeText(text, m_encoding);
        std::memcpy(room(bytes.size()), bytes.constData(), size_t(bytes.size()));
        m_used += bytes.size();
    }
    QByteArray take()
    {
        m_out.resize(m_used);
        return std::move(m_out);
    }

private:
    // A text that is not all ASCII, encoded at p; where the line goes on.
    Q_NEVER_INLINE char *putEncoded(char *p, const QString &text)
    {
        const QByteArray bytes = encodeText(text, m_encoding);
        m_used = p - m_out.constData();
        p = room(bytes.size() + m_bound);
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        return p + bytes.size();
    }

    // Where the next bytes go, with at least count bytes (and the zone
    // slack) free after it.
    char *room(qsizetype count)
    {
        const qsizetype needed = m_used + count + ZoneSlack;
        if (needed > m_out.size())
            m_out.resize(needed <= m_out.capacity() ? m_out.capacity() : qMax(needed, m_out.size() * 2));
        return m_out.data() + m_used;
    }

    TextEncoding m_encoding;
    QByteArray m_out; // m_used bytes written, the rest room
    qsizetype m_used = 0;
    qsizetype m_bound = 0; // the room the line's ASCII bytes need
};

// Room a line may need when its texts are ASCII, its line end included.
qsizetype botLineBound(const BotEntry &bot)
{
    qsizetype bound = bot.BotName.size() + bot.Model.size() + bot.Skin.size() + 5 + 8 * PrintZone + 2;
    for (const BotSetting *s : {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills,
                                &bot.FavoriteWeapon, &bot.QuadFreak, &bot.Camper, &bot.AveragePing})
        bound += s->isInteger() ? 8 : s->heldText().size();
    return bound;
}

void writeBotLine(LineWriter &out, const BotEntry &bot, bool withLineEnd = true)
{
    using W = LineWriter;
    W::Line line = out.beginLine(botLineBound(bot));
    W::put(line, '"');
    out.put(line, bot.BotName);
    W::put(line, '"');
    W::padToNextZone(line);
    W::put(line, '"');
    out.put(line, bot.Model);
    W::put(line, '/');
    out.put(line, bot.Skin);
    W::put(line, '"');
    for (const BotSetting *s : {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills,
                                &bot.FavoriteWeapon, &bot.QuadFreak, &bot.Camper, &bot.AveragePing}) {
        W::padToNextZone(line);
        if (s->isInteger())
            W::putInteger(line, s->value());
        else
            out.put(line, s->heldText());
    }
    out.endLine(line, withLineEnd);
}

// Upper-casing never shortens a text, so only four characters can give "NONE".
bool isNone(const QString &text)
{
    return text.size() <= 4 && text.toUpper() == QLatin1String("NONE");
}

qsizetype teamLineBound(const TeamEntry &team)
{
    qsizetype bound =
        team.TeamName.size() + team.TeamAbbrev.size() + team.TeamModel.size() + team.TeamSkin.size() + 16;
    const qsizetype members = team.memberCount();
    for (qsizetype i = 0; i < members; ++i)
        bound += team.Members[i].size() + 3;
    return bound;
}

void writeTeamLine(LineWriter &out, const TeamEntry &team, bool withLineEnd = true)
{
    using W = LineWriter;
    W::Line line = out.beginLine(teamLineBound(team));
    W::put(line, '"');
    out.put(line, team.TeamName);
    W::put(line, QLatin1StringView("\" \""));
    out.put(line, team.TeamAbbrev);
    W::put(line, QLatin1StringView("\" "));
    if (isNone(team.TeamModel) && isNone(team.TeamSkin)) {
        W::put(line, QLatin1StringView("\"\""));
    } else {
        W::put(line, '"');
        out.put(line, team.TeamModel);
        W::put(line, '/');
        out.put(line, team.TeamSkin);
        W::put(line, '"');
    }
    W::put(line, '[');
    const qsizetype members = team.memberCount();
    for (qsizetype i = 0; i < members; ++i) {
        W::put(line, '"');
        out.put(line, team.Members[i]);
        W::put(line, QLatin1StringView("\" "));
    }
    W::put(line, ']');
    out.endLine(line, withLineEnd);
}

void writeBotsSectionTo(LineWriter &out, const QList<BotEntry> &bots)
{
    out.append(u"[bots]\r\n");
    const qsizetype count = qMin<qsizetype>(bots.size(), MaxBots);
    for (qsizetype i = 0; i < count; ++i)
        writeBotLine(out, bots[i]);
}

void writeTeamsSectionTo(LineWriter &out, const QList<TeamEntry> &teams, const QString &vwep)
{
    out.append(u"[teams]\r\n");
    const qsizetype count = qMin<qsizetype>(teams.size(), MaxTeams);
    for (qsizetype i = 0; i < count; ++i)
        writeTeamLine(out, teams[i]);
    out.append(u"[view weapons]\r\n");
    out.append(vwep);
    out.append(CrLf);
}

qsizetype expectedBotsBytes(const QList<BotEntry> &bots)
{
    return 16 + bots.size() * 160;
}
qsizetype expectedTeamsBytes(const QList<TeamEntry> &teams, const QString &vwep)
{
    qsizetype members = 0;
    for (const TeamEntry &team : teams)
        members += team.Members.size();
    return 48 + teams.size() * 64 + members * 16 + vwep.size();
}

} // namespace

QByteArray botLine(const BotEntry &bot, TextEncoding encoding)
{
    LineWriter out(0, encoding);
    writeBotLine(out, bot, false);
    return out.take();
}

QByteArray teamLine(const TeamEntry &team, TextEncoding encoding)
{
    LineWriter out(0, encoding);
    writeTeamLine(out, team, false);
    return out.take();
}

QByteArray writeBotsSection(const QList<BotEntry> &bots, TextEncoding encoding)
{
    LineWriter out(expectedBotsBytes(bots), encoding);
    writeBotsSectionTo(out, bots);
    return out.take();
}

QByteArray writeTeamsSection(const QList<TeamEntry> &teams, const QString &vwep, TextEncoding encoding)
{
    LineWriter out(expectedTeamsBytes(teams, vwep), encoding);
    writeTeamsSectionTo(out, teams, vwep);
    return out.take();
}

QByteArray serialiseBotsCfg(const QList<BotEntry> &bots, const QList<TeamEntry> &teams, const QString &vwep,
                            TextEncoding encoding)
{
    LineWriter out(expectedBotsBytes(bots) + expectedTeamsBytes(teams, vwep), encoding);
    writeBotsSectionTo(out, bots);
    writeTeamsSectionTo(out, teams, vwep);
    return out.take();
}

// ---------------------------------------------------------------------------

namespace {

// Text against a lower-case ASCII word, ignoring case as QString's
// comparison does; ASCII characters are folded inline, others by QChar.
bool equalsIgnoringCase(QStringView text, QLatin1StringView lowerWord)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t folded =
            c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) : text[i].toCaseFolded().unicode();
        if (folded != char16_t(uchar(lowerWord[i].toLatin1())))
            return false;
    }
    return true;
}

// Where the first "_i.pcx" of a name starts, ignoring case; -1 when none.
// Only an underscore can start it, so the case-folding comparison runs only
// there: a general case-insensitive search costs far more per name, and a
// large install lists tens of thousands of skins.
qsizetype indexOfSkinSuffix(QStringView name)
{
    static constexpr QLatin1StringView suffix("_i.pcx");
    for (qsizetype at = name.indexOf(u'_'); at >= 0 && at + suffix.size() <= name.size();
         at = name.indexOf(u'_', at + 1))
        if (equalsIgnoringCase(name.sliced(at, suffix.size()), suffix))
            return at;
    return -1;
}

} // namespace

std::optional<QList<ModelEntry>> buildModelTable(const QString &playersDirectory,
                                                 const PlatformFlavour &flavour)
{
    QList<ModelEntry> models;
    // The folders are listed as they stand, so each is listed in turn
    // without being looked up again.
    const QString players = resolveForRead(playersDirectory, flavour);
    const QStringList folders =
        listEntriesAsSpelled(players, QStringLiteral("*"), EntryKind::VisibleDirectory);
    // The limits count what the folder holds; the table offers only the
    // names bots.cfg can hold, so no editor can pick one that would make the
    // file unreadable.
    if (folders.size() > MaxModelFolders)
        return std::nullopt;
    for (const QString &name : folders) {
        if (fitsBotsCfg(name, BotsCfgField::Model))
            models.append(ModelEntry{name, {}});
    }
    for (ModelEntry &model : models) {
        // Each name cut at its suffix as the listing makes it: the skins of a
        // folder share one text.
        model.Skins = listEntriesAsSpelled(players + QLatin1Char('/') + model.Folder,
                                           QStringLiteral("*_i.pcx"), EntryKind::Any, indexOfSkinSuffix);
        if (model.Skins.size() > MaxSkins)
            return std::nullopt;
        model.Skins.removeIf([](const QString &skin) { return !fitsBotsCfg(skin, BotsCfgField::Skin); });
    }
    models.append(ModelEntry{noneText(), {}});
    return models;
}

// ---------------------------------------------------------------------------

namespace botsmessages {

QString parseErrorTitle()
{
    return QStringLiteral("Error parsing the bots.cfg file");
}

QString parseErrorLine(const BotsCfgParseError &error)
{
    return QStringLiteral("Line Number: ") + QString::number(error.lineNumber) + QLatin1Char('\r') +
           QStringLiteral("Line:") + error.line;
}

QString parseErrorEnding()
{
    return QStringLiteral("Please correct the bots.cfg file. KZM is ending now.");
}

QString tempErrorTitle()
{
    return QStringLiteral("Error adding in the new bots");
}

QString tempErrorText()
{
    return QStringLiteral("Not all the new bots could be added. If you made manual changes") + CrLf +
           QStringLiteral("to the editing box make sure you're following the correct format.");
}

QString modelLimitTitle()
{
    return QStringLiteral("Model limit exceeded");
}

QString modelLimitText()
{
    return QStringLiteral("An unexpected error has occured trying to locate your model directories.") + CrLf +
           QStringLiteral("Most likely the error occured because you have over 250 models for Quake 2") +
           CrLf + QStringLiteral("This limit can easily be set higher if you send me an email.");
}

QString saveFailureTitle()
{
    return QStringLiteral("Bots file not saved");
}

QString saveFailureText(const SaveResult &result)
{
    return QStringLiteral("The bots could not be written to ") + result.path + QLatin1Char('.') + CrLf +
           result.reason;
}

} // namespace botsmessages

// ---------------------------------------------------------------------------

BotsStore::BotsStore(UserSeam &seam, const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_seam(seam), m_flavour(flavour)
{
}

BotsStore::~BotsStore() = default;

void BotsStore::setPaths(const BotsPaths &paths)
{
    m_paths = [paths] { return paths; };
}

BotsPaths BotsStore::paths() const
{
    return m_paths ? m_paths() : BotsPaths{};
}

QString BotsStore::botsFileReadPath() const
{
    return resolveForRead(
        m_flavour.join({paths().gameDirectory, QStringLiteral("tarvex"), QStringLiteral("BOTS.CFG")}),
        m_flavour);
}

QString BotsStore::tempFilePath() const
{
    return resolveForRead(m_flavour.join({paths().programDirectory, QStringLiteral("KZMBOTS.TMP")}),
                          m_flavour);
}

QString BotsStore::botsFileWritePath() const
{
    const BotsPaths p = paths();
    return resolveForWrite(m_flavour.join({p.gameDirectory, p.modDirectory, QStringLiteral("bots.cfg")}),
                           m_flavour);
}

QString BotsStore::playersDirectory() const
{
    return resolveForRead(
        m_flavour.join({paths().gameDirectory, QStringLiteral("baseq2"), QStringLiteral("players")}),
        m_flavour);
}

bool BotsStore::addBot(const BotEntry &bot)
{
    if (m_bots.size() >= MaxBots)
        return false;
    m_bots.append(bot);
    emit entriesAdded();
    return true;
}

bool BotsStore::addTeam(const TeamEntry &team)
{
    if (m_teams.size() >= MaxTeams || team.Members.size() > MaxMembers)
        return false;
    m_teams.append(team);
    emit entriesAdded();
    return true;
}

void BotsStore::DeleteBot(int index)
{
    if (index < 0 || index >= m_bots.size())
        return;
    m_bots.removeAt(index);
    emit entriesRemoved();
}

void BotsStore::DeleteTeam(int index)
{
    if (index < 0 || index >= m_teams.size())
        return;
    m_teams.removeAt(index);
    emit entriesRemoved();
}

bool BotsStore::OpenBotsCfgRead(BotsFile which)
{
    m_mode = Mode::Closed;
    m_buffer.clear();
    m_botsCfgPath = which == BotsFile::Bots ? botsFileReadPath() : tempFilePath();
    QFile file(m_botsCfgPath);
    if (QFileInfo(m_botsCfgPath).isDir() || !file.open(QIODevice::ReadOnly))
        return false;
    m_buffer = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_buffer.clear();
        return false;
    }
    m_reading = which;
    m_mode = Mode::Reading;
    return true;
}

ParseOutcome BotsStore::ParseBotsCfg()
{
    emit parseStarted();
    if (m_mode != Mode::Reading)
        return ParseOutcome::Read;

    const qsizetype botsBefore = m_bots.size();
    const qsizetype teamsBefore = m_teams.size();
    QString vwep;
    // The bots file keeps the encoding it was read in for every later write;
    // the temp file is written by the program in that same encoding.
    const TextEncoding encoding = m_reading == BotsFile::Bots ? botsCfgEncoding(m_buffer) : m_encoding;
    const auto error = parseBotsCfg(m_buffer, m_bots, m_teams, vwep, encoding);
    if (m_bots.size() != botsBefore || m_teams.size() != teamsBefore)
        emit entriesAdded();

    if (error) {
        if (m_reading == BotsFile::Bots) {
            m_seam.message(botsmessages::parseErrorTitle(), botsmessages::parseErrorLine(*error),
                           UserSeam::Icon::Critical);
            m_seam.message(botsmessages::parseErrorTitle(), botsmessages::parseErrorEnding(),
                           UserSeam::Icon::Information);
            return ParseOutcome::Fatal;
        }
        m_seam.message(botsmessages::tempErrorTitle(), botsmessages::tempErrorText(),
                       UserSeam::Icon::Critical);
        return ParseOutcome::TempRejected;
    }

    m_vwep = vwep;
    if (m_reading == BotsFile::Bots)
        m_encoding = encoding; // before the models: it decides which are offered
    if (!RebuildModelTable())
        return ParseOutcome::Fatal;
    if (m_reading == BotsFile::Bots)
        m_loaded = true;
    return ParseOutcome::Read;
}

bool BotsStore::CloseBotsCfg()
{
    const Mode mode = m_mode;
    m_mode = Mode::Closed;
    if (mode != Mode::Writing) {
        m_buffer.clear();
        return true;
    }
    QString error;
    const bool written = writeFileAtomically(m_botsCfgPath, m_buffer, &error);
    m_buffer.clear();
    m_lastError = written ? QString() : error;
    return written;
}

bool BotsStore::OpenBotsCfgWrite()
{
    m_mode = Mode::Closed;
    m_buffer.clear();
    m_lastError.clear();
    m_botsCfgPath = botsFileWritePath();
    const QFileInfo info(m_botsCfgPath);
    if (!info.absoluteDir().exists()) {
        m_lastError = QStringLiteral("The folder does not exist.");
        return false;
    }
    if (info.isDir()) {
        m_lastError = QStringLiteral("A folder of that name is in the way.");
        return false;
    }
    m_mode = Mode::Writing;
    return true;
}

void BotsStore::WriteBots()
{
    if (m_mode != Mode::Writing)
        return;
    // The teams follow: room for both, so the text is never moved.
    LineWriter out(expectedBotsBytes(m_bots) + expectedTeamsBytes(m_teams, m_vwep), m_encoding,
                   std::move(m_buffer));
    writeBotsSectionTo(out, m_bots);
    m_buffer = out.take();
}

void BotsStore::WriteTeams()
{
    if (m_mode != Mode::Writing)
        return;
    LineWriter out(expectedTeamsBytes(m_teams, m_vwep), m_encoding, std::move(m_buffer));
    writeTeamsSectionTo(out, m_teams, m_vwep);
    m_buffer = out.take();
}

SaveResult BotsStore::SaveBotsCfg()
{
    SaveResult result;
    if (!m_loaded) {
        // An empty store must never replace the user's bots.cfg.
        result.status = SaveResult::Status::NotLoaded;
        result.path = botsFileWritePath();
        result.reason = QStringLiteral("The bots file was not read at start-up.");
        return result;
    }
    // Nothing is written rather than a name that would come back changed.
    if (const auto unheld = firstUnheldText()) {
        result.status = SaveResult::Status::Refused;
        result.path = botsFileWritePath();
        result.reason = unheldTextMessage(*unheld);
        return result;
    }
    if (!OpenBotsCfgWrite()) {
        result.status = SaveResult::Status::OpenFailed;
        result.path = m_botsCfgPath;
        result.reason = m_lastError;
        return result;
    }
    WriteBots();
    WriteTeams();
    result.path = m_botsCfgPath;
    if (!CloseBotsCfg()) {
        result.status = SaveResult::Status::WriteFailed;
        result.reason = m_lastError;
        return result;
    }
    result.status = SaveResult::Status::Written;
    return result;
}

std::optional<QString> BotsStore::firstUnheldText() const
{
    const auto unheld = [this](const QString &text) { return !canHold(text); };
    for (const BotEntry &bot : m_bots)
        for (const QString *text : {&bot.BotName, &bot.Model, &bot.Skin})
            if (unheld(*text))
                return *text;
    for (const TeamEntry &team : m_teams) {
        for (const QString *text : {&team.TeamName, &team.TeamAbbrev, &team.TeamModel, &team.TeamSkin})
            if (unheld(*text))
                return *text;
        for (const QString &member : team.Members)
            if (unheld(member))
                return member;
    }
    if (unheld(m_vwep)) {
        for (const QString &line : m_vwep.split(CrLf))
            if (unheld(line))
                return line;
    }
    return std::nullopt;
}

void BotsStore::prefetchModelTable(const QString &gameDirectory)
{
    endPrefetch();
    const QString players = resolveForRead(
        m_flavour.join({gameDirectory, QStringLiteral("baseq2"), QStringLiteral("players")}), m_flavour);
    // The listing touches nothing but its own texts and the file system.
    m_prefetch = Prefetch{players, std::async(std::launch::async, [players, &flavour = m_flavour] {
                              return buildModelTable(players, flavour);
                          })};
}

void BotsStore::endPrefetch()
{
    if (m_prefetch && m_prefetch->models.valid())
        m_prefetch->models.wait();
    m_prefetch.reset();
}

bool BotsStore::RebuildModelTable()
{
    const QString players = playersDirectory();
    std::optional<std::optional<QList<ModelEntry>>> listed;
    if (m_prefetch) {
        auto prefetched = m_prefetch->models.get();
        if (m_prefetch->playersDirectory == players)
            listed = std::move(prefetched);
        m_prefetch.reset();
    }
    auto models = listed ? std::move(*listed) : buildModelTable(players, m_flavour);
    if (!models) {
        m_seam.message(botsmessages::modelLimitTitle(), botsmessages::modelLimitText(),
                       UserSeam::Icon::Critical);
        return false;
    }
    m_models = std::move(*models);
    // A folder or skin the file's encoding has no bytes for is not offered
    // either (the "None" entry is ASCII). UTF-8 holds every name a listing gives.
    if (m_encoding != TextEncoding::Utf8) {
        m_models.removeIf([this](const ModelEntry &model) { return !canHold(model.Folder); });
        for (ModelEntry &model : m_models)
            model.Skins.removeIf([this](const QString &skin) { return !canHold(skin); });
    }
    emit modelsChanged();
    return true;
}

QString BotsStore::unheldTextMessage(const QString &text) const
{
    return kzm::unheldTextMessage(text, QStringLiteral("bots.cfg"), m_encoding);
}

void BotsStore::setTables(QList<BotEntry> bots, QList<TeamEntry> teams, QString vwep)
{
    m_bots = std::move(bots);
    m_teams = std::move(teams);
    m_vwep = std::move(vwep);
    emit entriesAdded();
}

} // namespace kzm
