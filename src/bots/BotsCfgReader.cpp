#include "bots/BotsCfgFormat.h"

#include "bots/BotsCfgNumbers.h"
#include "bots/BotsCfgText.h"
#include "platform/TextCodec.h"

#include <array>
#include <cstring>

namespace kzm {

namespace {

using namespace botscfg;

const QString CrLf = QStringLiteral("\r\n");

// count characters from 1-based position start; the caller checked count >= 0.
QStringView mid(QStringView s, int start, int count)
{
    if (start > s.size())
        return {};
    return s.mid(start - 1, qMin<qsizetype>(count, s.size() - (start - 1)));
}

// A one-character setting: its digit, anything else 0.
BotSetting settingFromChar(QChar c)
{
    const char16_t digit = isAsciiDigit(c) ? c.unicode() : u'0';
    return BotSetting::fromText(QStringView(&digit, 1));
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
            // Only a text too long for the setting itself is worth pooling.
            return shortest.size() <= BotSetting::ShortChars ? BotSetting::fromText(shortest)
                                                             : BotSetting::fromText(stored(shortest, pool));
        }
    }
    const auto value = leadingNumber(text);
    if (!value)
        return std::nullopt;
    return BotSetting::fromText(shortestDecimal(*value));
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

// Reads a bot line onto the end of the table, its entry built whole and
// moved in; false, the table unchanged, when the line does not parse.
bool appendBot(QList<BotEntry> &bots, QStringView line, TextPool *pool, NameArena *names)
{
    BotLineParts parts;
    QString pingStorage;
    if (!splitBotLine(line, parts, pingStorage))
        return false;
    auto averagePing = settingFromText(parts.ping, pool);
    if (!averagePing)
        return false;
    // Names are mostly distinct: not pooled but packed.
    bots.append(BotEntry{names ? names->get(parts.name) : parts.name.toString(), stored(parts.model, pool),
                         stored(parts.skin, pool), settingFromChar(parts.chars[0]),
                         settingFromChar(parts.chars[1]), settingFromChar(parts.chars[2]),
                         settingFromChar(parts.chars[3]), settingFromChar(parts.chars[4]),
                         settingFromChar(parts.chars[5]), std::move(*averagePing)});
    return true;
}

std::optional<BotEntry> parseBotView(QStringView line)
{
    QList<BotEntry> one;
    if (!appendBot(one, line, nullptr, nullptr))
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
    // The names between pairs of quotes. Every pair fills a slot and counts
    // towards the limit, but the first empty slot ends the list: the names
    // after it are never walked, so they are not kept.
    qsizetype count = 0;
    bool ended = false;
    const char16_t *const end = members.utf16() + members.size();
    for (const char16_t *p = members.utf16();;) {
        const char16_t *const a = findChar(p, end, u'"');
        if (a == end)
            break;
        const char16_t *const b = findChar(a + 1, end, u'"');
        if (b == end || count >= MaxMembers)
            return std::nullopt;
        ++count;
        ended = ended || b == a + 1;
        if (!ended)
            team.Members.append(names ? names->get(QStringView(a + 1, b)) : QStringView(a + 1, b).toString());
        p = b + 1;
    }
    return team;
}

bool isHeader(QStringView cleaned, QLatin1String header)
{
    return cleaned.size() == header.size() && cleaned.toString().toUpper() == header;
}

} // namespace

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
    NameArena names;
    const QByteArrayView file = withoutByteOrderMark(bytes);
    const TextEncoding used = encoding.value_or(botsCfgEncoding(bytes));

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
            const auto failure = [&] {
                const QString start = firstCharacters(
                    asRead.first(std::min(asRead.size(), 2 * BotsCfgParseError::ShownCharacters)).toString(),
                    BotsCfgParseError::ShownCharacters);
                return BotsCfgParseError{lineNumber, start, start.size() < asRead.size()};
            };
            if (inBots && !inTeams && !inVWep) {
                if (bots.size() >= MaxBots)
                    return failure();
                if (!appendBot(bots, cleaned, &pool, &names))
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

} // namespace kzm
