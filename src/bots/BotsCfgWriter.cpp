#include "bots/BotsCfgFormat.h"

#include "bots/BotsCfgNumbers.h"
#include "bots/BotsCfgText.h"
#include "platform/TextCodec.h"

#include <cstring>

namespace kzm {

namespace {

using namespace botscfg;

const QString CrLf = QStringLiteral("\r\n");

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

    explicit LineWriter(TextEncoding encoding, QByteArray start = {})
        : m_encoding(encoding), m_out(std::move(start)), m_used(m_out.size())
    {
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
    void put(Line &line, QStringView text)
    {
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
        std::memset(line.p, ' ', size_t(pad));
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
    Q_NEVER_INLINE char *putEncoded(char *p, QStringView text)
    {
        const QByteArray bytes = encodeText(text, m_encoding);
        m_used = p - m_out.constData();
        p = room(bytes.size() + m_bound);
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        return p + bytes.size();
    }

    // Where the next bytes go, with at least count bytes free after it.
    char *room(qsizetype count)
    {
        const qsizetype needed = m_used + count;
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
    for (BotSetting BotEntry::*setting : BotLineSettings)
        bound += (bot.*setting).isInteger() ? 8 : (bot.*setting).heldText().size();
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
    for (BotSetting BotEntry::*setting : BotLineSettings) {
        const BotSetting &s = bot.*setting;
        W::padToNextZone(line);
        if (s.isInteger())
            W::putInteger(line, s.value());
        else
            out.put(line, s.heldText());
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

} // namespace

QByteArray botLine(const BotEntry &bot, TextEncoding encoding)
{
    LineWriter out(encoding);
    writeBotLine(out, bot, false);
    return out.take();
}

QByteArray teamLine(const TeamEntry &team, TextEncoding encoding)
{
    LineWriter out(encoding);
    writeTeamLine(out, team, false);
    return out.take();
}

QByteArray writeBotsSection(const QList<BotEntry> &bots, TextEncoding encoding, QByteArray start)
{
    LineWriter out(encoding, std::move(start));
    writeBotsSectionTo(out, bots);
    return out.take();
}

QByteArray writeTeamsSection(const QList<TeamEntry> &teams, const QString &vwep, TextEncoding encoding,
                             QByteArray start)
{
    LineWriter out(encoding, std::move(start));
    writeTeamsSectionTo(out, teams, vwep);
    return out.take();
}

QByteArray serialiseBotsCfg(const QList<BotEntry> &bots, const QList<TeamEntry> &teams, const QString &vwep,
                            TextEncoding encoding)
{
    LineWriter out(encoding);
    writeBotsSectionTo(out, bots);
    writeTeamsSectionTo(out, teams, vwep);
    return out.take();
}

} // namespace kzm
