#pragma once

// The bots file's format alone: its entries as plain structs, read from bytes
// (entries or the line that stopped the read) and written back to bytes.
// QtCore only, with no store and no files, so tests and the fuzzer take it
// as it is.

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <utility>

namespace kzm {

// Limits of the tables. They are enforced (with the messages of the reader),
// never preallocated.
inline constexpr int MaxBots = 5001;  // BotTable slots
inline constexpr int MaxTeams = 201;  // TeamTable slots
inline constexpr int MaxMembers = 61; // Members slots of one team

// One of the seven settings of a bot. Values read from a file are held as
// text (the decimal text of their numeric value); the bot editor stores
// integers. The two differ only in how the writer prints them.
//
// A large file holds tens of thousands of settings, nearly all an integer or
// a text of at most three characters (a digit, a ping): those are kept in the
// setting's own eight bytes. A longer text has a QString of its own on the
// heap, its address in those bytes; the address is even, so the lowest bit of
// the first unit tells the two apart.
class BotSetting final
{
public:
    enum class Kind : quint8 { Text, Integer };
    // The longest text held without the heap.
    static constexpr qsizetype ShortChars = 3;

    // Inline, as every setting of a file is made, copied and let go.
    BotSetting() = default;
    BotSetting(const BotSetting &other)
    {
        if (other.isOnHeap())
            *this = onHeap(new QString(*other.heapText()));
        else
            std::copy(std::begin(other.m_units), std::end(other.m_units), m_units);
    }
    BotSetting(BotSetting &&other) noexcept { std::swap(m_units, other.m_units); }
    BotSetting &operator=(BotSetting other) noexcept
    {
        std::swap(m_units, other.m_units);
        return *this;
    }
    ~BotSetting()
    {
        if (isOnHeap())
            delete heapText();
    }

    // A long text is copied from a view and shared from a QString.
    static BotSetting fromText(QStringView text)
    {
        return text.size() <= ShortChars ? shortText(text) : onHeap(new QString(text.toString()));
    }
    static BotSetting fromText(const QString &text)
    {
        return text.size() <= ShortChars ? shortText(text) : onHeap(new QString(text));
    }
    static BotSetting fromInteger(qint16 value)
    {
        BotSetting s;
        s.m_units[0] = IntegerTag;
        s.m_units[1] = char16_t(value);
        return s;
    }

    Kind kind() const { return isInteger() ? Kind::Integer : Kind::Text; }
    bool isInteger() const { return m_units[0] == IntegerTag; }
    // The text as held (Text), or the decimal digits of the integer.
    QString text() const;
    // The text of a Text setting as held, without a copy; empty for Integer.
    QStringView heldText() const
    {
        if (isOnHeap())
            return *heapText();
        return isInteger() ? QStringView() : QStringView(m_units + 1, m_units[0] >> 2);
    }
    // The numeric value: the integer, or the leading number of the text
    // (0 when there is none), truncated towards zero and clamped to 16 bits.
    qint16 value() const;
    // As the writer prints it: text unchanged; an integer as " 3 " / "-3 ".
    QString printed() const;

    bool operator==(const BotSetting &other) const;

private:
    // m_units[0]: IntegerTag, with the value in m_units[1]; a short text's
    // tag, with its characters from m_units[1]; else the low bits of the
    // heap text's address.
    static constexpr char16_t IntegerTag = 1;
    static constexpr char16_t shortTextTag(qsizetype size) { return char16_t(size << 2 | 3); }

    bool isOnHeap() const { return (m_units[0] & 1) == 0; }
    QString *heapText() const
    {
        QString *text;
        std::memcpy(&text, m_units, sizeof text);
        return text;
    }
    static BotSetting shortText(QStringView text)
    {
        BotSetting s;
        s.m_units[0] = shortTextTag(text.size());
        std::copy(text.utf16(), text.utf16() + text.size(), s.m_units + 1);
        return s;
    }
    static BotSetting onHeap(QString *text)
    {
        BotSetting s;
        std::memcpy(s.m_units, &text, sizeof text);
        return s;
    }

    alignas(QString *) char16_t m_units[4] = {shortTextTag(0), 0, 0, 0};
};

// The tag shares its bits with the lowest ones of the heap text's address.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN && sizeof(QString *) <= 8 && sizeof(BotSetting) == 8);

struct BotEntry
{
    QString BotName;
    QString Model;
    QString Skin;
    BotSetting FiringAccuracy;
    BotSetting Aggressiveness;
    BotSetting CombatSkills;
    BotSetting FavoriteWeapon;
    BotSetting QuadFreak;
    BotSetting Camper;
    BotSetting AveragePing;

    bool operator==(const BotEntry &other) const = default;
};

// The seven settings of a bot line, in the order the file gives them; the
// last is the average ping.
inline constexpr BotSetting BotEntry::*BotLineSettings[] = {
    &BotEntry::FiringAccuracy, &BotEntry::Aggressiveness, &BotEntry::CombatSkills, &BotEntry::FavoriteWeapon,
    &BotEntry::QuadFreak,      &BotEntry::Camper,         &BotEntry::AveragePing};

struct TeamEntry
{
    QString TeamName;
    QString TeamAbbrev;
    QString TeamModel = QStringLiteral("None");
    QString TeamSkin = QStringLiteral("None");
    QStringList Members; // at most MaxMembers, no empty gaps

    // The members in use: from slot 0 up to the first empty slot, at most
    // MaxMembers. Every walk of a team's members (the writer, the team
    // editor, the spawn counts and lines) goes this far and no further.
    qsizetype memberCount() const
    {
        const qsizetype filled = qMin<qsizetype>(Members.size(), MaxMembers);
        for (qsizetype i = 0; i < filled; ++i)
            if (Members[i].isEmpty())
                return i;
        return filled;
    }
    QStringList members() const { return Members.first(memberCount()); }

    bool operator==(const TeamEntry &other) const = default;
};

} // namespace kzm

// Made of implicitly shared Qt values and settings that own at most one heap
// text, so the tables may move them bytewise.
Q_DECLARE_TYPEINFO(kzm::BotSetting, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kzm::BotEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kzm::TeamEntry, Q_RELOCATABLE_TYPE);

namespace kzm {

// ---------------------------------------------------------------------------
// The format as plain functions over bytes (8-bit text, see TextCodec.h).

// Where reading stopped: the line number counts every line from 1, and the
// line is as it was read (before cleaning), kept only as far as a message
// shows it: a line of many megabytes is cut to its start.
struct BotsCfgParseError
{
    static constexpr qsizetype ShownCharacters = 200;
    int lineNumber = 0;
    QString line;     // at most ShownCharacters characters
    bool cut = false; // the line went on after them
};

// Reads a bots file, appending its bots and teams to the given tables (which
// may already hold entries; the limits count them too). On success vwep
// receives the view-weapons section, each line followed by CR LF; on an error
// the entries of the lines before the failing one stay appended and vwep is
// left alone. The text is read in the encoding given, else in the one its
// bytes call for (botsCfgEncoding). A leading UTF-8 byte-order mark is passed
// over, so a header right after it is still a header. Lines end at CR or
// CR LF; a lone LF does not end a line.
std::optional<BotsCfgParseError> parseBotsCfg(const QByteArray &bytes, QList<BotEntry> &bots,
                                              QList<TeamEntry> &teams, QString &vwep,
                                              std::optional<TextEncoding> encoding = std::nullopt);
TextEncoding botsCfgEncoding(const QByteArray &bytes);

// One line as the reader cleans it: cut at "#", "\", "*"; TABs removed.
QString cleanBotsCfgLine(const QString &line);

// Single lines, without their line end. nullopt means a parse error.
std::optional<BotEntry> parseBotLine(const QString &cleanedLine);
std::optional<TeamEntry> parseTeamLine(const QString &cleanedLine);

// Writers, each line ended by CR LF, in the encoding given (the texts must be
// ones it can hold: canHold).
QByteArray botLine(const BotEntry &bot, TextEncoding encoding = newFileEncoding());    // without the line end
QByteArray teamLine(const TeamEntry &team, TextEncoding encoding = newFileEncoding()); // without the line end
// The sections go onto the end of start, so a whole file is put together
// without a copy.
QByteArray writeBotsSection(const QList<BotEntry> &bots, TextEncoding encoding = newFileEncoding(),
                            QByteArray start = {}); // "[bots]" + lines
QByteArray writeTeamsSection(const QList<TeamEntry> &teams, const QString &vwep,
                             TextEncoding encoding = newFileEncoding(),
                             QByteArray start = {}); // "[teams]" ... end
QByteArray serialiseBotsCfg(const QList<BotEntry> &bots, const QList<TeamEntry> &teams, const QString &vwep,
                            TextEncoding encoding = newFileEncoding());

} // namespace kzm
