#include "launch/CommandComposer.h"

#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"

#include <QStringView>

#include <algorithm>

namespace kzm {

namespace {

constexpr QStringView kCrLf = u"\r\n";
constexpr QStringView kOne = u"1";
constexpr QStringView kZero = u"0";

// Room for every fixed part of the longest shown line or set-command text,
// so that a compose normally grows nothing beyond the first reservation.
constexpr qsizetype kFixedRoom = 900;

bool isZero(const QString &text)
{
    return text.size() == 1 && text.front() == u'0';
}
bool notZeroNotEmpty(const QString &text)
{
    return !text.isEmpty() && !isZero(text);
}

// A greyed box (2) counts as clear, so only an exact 1 is written as set.
QStringView checkValue(const LaunchSettings &s, FieldId id)
{
    return s.isSet(id) ? kOne : kZero;
}

// Writes one text through a cursor into a buffer sized up front, growing
// only when the estimate was short; finish() cuts the text to what was
// written. Keeps the previous buffer when nobody else shares it.
class Writer
{
public:
    Writer(QString &text, qsizetype room) : m_text(text)
    {
        if (!m_text.isDetached() || m_text.capacity() < room) {
            QString fresh;
            fresh.reserve(room);
            m_text = std::move(fresh);
        }
        m_text.resize(m_text.capacity()); // the new characters are not initialised, only written
        m_begin = reinterpret_cast<char16_t *>(m_text.data());
        m_at = m_begin;
        m_end = m_begin + m_text.size();
    }

    void put(QStringView part)
    {
        const qsizetype n = part.size();
        if (m_end - m_at < n)
            grow(n);
        std::copy_n(part.utf16(), n, m_at);
        m_at += n;
    }
    void put(char16_t c)
    {
        if (m_at == m_end)
            grow(1);
        *m_at++ = c;
    }

    void finish() { m_text.resize(m_at - m_begin); }

private:
    void grow(qsizetype n)
    {
        const qsizetype used = m_at - m_begin;
        m_text.resize(std::max(2 * m_text.size(), used + n + 256));
        m_begin = reinterpret_cast<char16_t *>(m_text.data());
        m_at = m_begin + used;
        m_end = m_begin + m_text.size();
    }

    QString &m_text;
    char16_t *m_begin = nullptr;
    char16_t *m_at = nullptr;
    char16_t *m_end = nullptr;
};

class Composer
{
public:
    Composer(CommandTexts &out, qsizetype shownRoom, qsizetype commanderRoom, qsizetype configRoom)
        : m_shown(out.comLine, shownRoom), m_commander(out.commander, commanderRoom),
          m_config(out.configLine, configRoom)
    {
    }

    // One item of the shown line (" +" + name + value) that is also one line
    // of the set-command text (name + value + CR LF). The name is given with
    // its leading " +".
    void line(QStringView plusName, QStringView value = {})
    {
        m_shown.put(plusName);
        m_shown.put(value);
        m_config.put(plusName.sliced(2));
        m_config.put(value);
        m_config.put(kCrLf);
    }

    void number(QStringView plusName, int value)
    {
        char16_t digits[12];
        qsizetype at = 12;
        unsigned int v = value < 0 ? 0u : static_cast<unsigned int>(value); // the word is never negative
        do {
            digits[--at] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        line(plusName, QStringView(digits + at, 12 - at));
    }

    Writer &shown() { return m_shown; }
    Writer &commander() { return m_commander; }
    Writer &config() { return m_config; }

    void finish()
    {
        m_shown.finish();
        m_commander.finish();
        m_config.finish();
    }

private:
    Writer m_shown;
    Writer m_commander;
    Writer m_config;
};

// A part of a double-quoted word, each double quote in it written as three.
void putQuotedPart(Writer &out, QStringView part)
{
    qsizetype from = 0;
    for (qsizetype at = part.indexOf(u'"'); at >= 0; at = part.indexOf(u'"', from)) {
        out.put(part.mid(from, at - from));
        out.put(u"\"\"\"");
        from = at + 1;
    }
    out.put(part.mid(from));
}

qsizetype valueRoom(const LaunchSettings &s)
{
    static constexpr FieldId kTexts[] = {
        FieldId::cmbTimeL,        FieldId::cmbFragL,        FieldId::cmbCaptureL,    FieldId::cmbCtfNum,
        FieldId::cmbSpecialTeams, FieldId::cmbBotSkill,     FieldId::cmbMaxCli,      FieldId::cmbBotNum,
        FieldId::cmbPPT,          FieldId::cmbSetBotFreCli, FieldId::txtBotOptimize, FieldId::cmbMap,
        FieldId::cmbConfigFiles,  FieldId::txtCliLag,       FieldId::txtExtraCom};
    qsizetype room = 0;
    for (FieldId id : kTexts)
        room += s.text(id).size();
    return room;
}

} // namespace

CommandInputs commandInputs(int dmFlagsTotal, const QString &gameDirectory, const QString &executable,
                            const PlatformFlavour &flavour)
{
    return CommandInputs{dmFlagsTotal, gameDirectory, executable, flavour.separator};
}

CommandTexts composeCommand(const LaunchSettings &settings, const CommandInputs &inputs)
{
    CommandTexts out;
    composeCommandInto(out, settings, inputs);
    return out;
}

void composeCommandInto(CommandTexts &out, const LaunchSettings &s, const CommandInputs &in)
{
    using Id = FieldId;
    const QString &mod = s.text(Id::cmbGameDir);
    const QString &extra = s.text(Id::txtExtraCom);
    const qsizetype values = valueRoom(s) + 8; // quotes and ".cfg" of the names
    const qsizetype program = in.gameDirectory.size() + in.executable.size() + 1;

    out.omittedNames.clear();
    Composer c(out, kFixedRoom + program + mod.size() + values, 64 + program + mod.size() + extra.size(),
               kFixedRoom + mod.size() + values);
    Writer &shown = c.shown();
    Writer &commander = c.commander();
    Writer &config = c.config();

    // The separator goes in as is, even when the directory already ends in one.
    shown.put(in.gameDirectory);
    shown.put(in.separator.unicode());
    shown.put(in.executable);
    shown.put(u" +set game ");
    shown.put(mod);

    // The program in double quotes, as the launch splits it: a double quote in
    // a folder's name is written as three, which the split reads as one.
    commander.put(u'"');
    putQuotedPart(commander, in.gameDirectory);
    commander.put(in.separator.unicode());
    putQuotedPart(commander, in.executable);
    commander.put(u'"');
    commander.put(u" +set game ");
    commander.put(mod);
    commander.put(u" +exec kzm.cfg");

    config.put(u"set game ");
    config.put(mod);
    config.put(kCrLf);

    const bool dm = s.choice(Id::optDM);
    const bool ctf = s.choice(Id::optCTF);

    // The dedicated switch travels only on the command line.
    if (s.isSet(Id::chkDedServ)) {
        shown.put(u" +set dedicated 1");
        commander.put(u" +set dedicated 1");
    }
    if (dm)
        c.line(u" +set deathmatch 1");
    if (const QString &v = s.text(Id::cmbTimeL); notZeroNotEmpty(v))
        c.line(u" +set timelimit ", v);
    if (const QString &v = s.text(Id::cmbFragL); notZeroNotEmpty(v))
        c.line(u" +set fraglimit ", v);
    if (const QString &v = s.text(Id::cmbCaptureL); notZeroNotEmpty(v))
        c.line(u" +set capturelimit ", v);
    if (const QString &v = s.text(Id::cmbCtfNum); notZeroNotEmpty(v))
        c.line(u" +set ctf_auto_teams ", v);
    if (const QString &v = s.text(Id::cmbSpecialTeams); notZeroNotEmpty(v))
        c.line(u" +set ctf_special_teams ", v);
    if (ctf)
        c.line(u" +set bot_tarzan ", checkValue(s, Id::chkAdvGrap));
    if (s.isSet(Id::chkHumanOnly))
        c.line(u" +set ctf_humanonly_teams 1");
    c.number(u" +set dmflags ", in.dmFlagsTotal);
    // Compared by character codes, as the list holds only "0" to "3".
    if (const QString &v = s.text(Id::cmbBotSkill);
        !v.isEmpty() && QStringView(v).compare(u"0") >= 0 && QStringView(v).compare(u"3") <= 0)
        c.line(u" +set skill ", v);
    c.line(u" +set bot_auto_skill ", checkValue(s, Id::chkAutoSkill));
    if (const QString &v = s.text(Id::cmbMaxCli); !v.isEmpty())
        c.line(u" +set maxclients ", v);
    if (const QString &v = s.text(Id::cmbBotNum); notZeroNotEmpty(v))
        c.line(u" +set bot_num ", v);
    if (dm)
        c.line(u" +set teamplay ", checkValue(s, Id::chkTeamPlay));
    if (const QString &v = s.text(Id::cmbPPT); !v.isEmpty())
        c.line(u" +set players_per_team ", v);
    c.line(u" +set bot_show_connect_info ", checkValue(s, Id::chkShowConnect));
    if (s.isSet(Id::chkAlCheat))
        c.line(u" +set cheats 1");
    if (const QString &v = s.text(Id::cmbSetBotFreCli); !v.isEmpty())
        c.line(u" +set bot_free_clients ", v);
    c.line(u" +set bot_chat ", checkValue(s, Id::chkBotChat));
    c.line(u" +set mapmod_random ", checkValue(s, Id::chkRandMaps));
    c.line(u" +set view_weapons ", checkValue(s, Id::chkVWep));
    c.line(u" +set bot_calc_nodes ", checkValue(s, Id::chkCalcNodes));
    c.line(u" +set bot_allow_client_commands ", checkValue(s, Id::chkAllowClient));
    if (s.isSet(Id::chkConsoleLog))
        c.line(u" +set logfile 1");
    if (s.isSet(Id::chkBotDebugNodes))
        c.line(u" +set bot_debug_nodes 1");
    if (ctf)
        c.line(u" +set ctf 1");
    if (dm)
        c.line(u" +set ctf 0");
    if (const QString &v = s.text(Id::txtBotOptimize); !v.isEmpty() && s.isSet(Id::chkCalcNodes))
        c.line(u" +set bot_optimize ", v);

    // The map item stands even without a map ("map " alone); a name the
    // console cannot take leaves the item out.
    const QString &map = s.text(Id::cmbMap);
    if (const std::optional<QString> name = consoleName(map))
        c.line(u" +map ", *name);
    else
        out.omittedNames.append(map);

    // The ".cfg" ending changes nothing in how the name is quoted, so the
    // name alone is tested and the file name is written around it.
    if (const QString &v = s.text(Id::cmbConfigFiles); !v.isEmpty()) {
        if (const std::optional<QString> name = consoleName(v)) {
            const bool quoted = name->size() != v.size();
            c.shown().put(u" +exec ");
            c.config().put(u"exec ");
            for (Writer *w : {&c.shown(), &c.config()}) {
                if (quoted)
                    w->put(u'"');
                w->put(v);
                w->put(u".cfg");
                if (quoted)
                    w->put(u'"');
            }
            config.put(kCrLf);
        } else {
            out.omittedNames.append(v + QStringLiteral(".cfg"));
        }
    }
    if (s.isSet(Id::chkPlayerid))
        c.line(u" +cmd id 1");
    if (const QString &v = s.text(Id::txtCliLag); notZeroNotEmpty(v))
        c.line(u" +cmd lag ", v);
    if (s.isSet(Id::chkCamMode)) {
        c.line(u" +cmd cam on");
        if (s.choice(Id::optCamNormal))
            c.line(u" +cmd cam normal");
        if (s.choice(Id::optCamFollow))
            c.line(u" +cmd cam follow");
    }
    // The teams command goes to kzm.cfg only.
    if (dm && s.isSet(Id::chkTeamPlay)) {
        config.put(u"cmd teams");
        config.put(kCrLf);
    }
    if (s.isSet(Id::chkShowPaths))
        c.line(u" +cmd showpath");
    // The extra commands never reach kzm.cfg.
    if (!extra.isEmpty()) {
        shown.put(u' ');
        shown.put(extra);
        commander.put(u' ');
        commander.put(extra);
    }
    c.finish();
}

} // namespace kzm
