#include "launch/CommandComposer.h"

#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"

#include <QStringView>

#include <initializer_list>

namespace kzm {

namespace {

constexpr QStringView kCrLf = u"\r\n";
constexpr QStringView kOne = u"1";
constexpr QStringView kZero = u"0";

// Room for every fixed part of the longest shown line or set-command text,
// so that a compose normally allocates nothing beyond the first reserve.
constexpr qsizetype kFixedRoom = 900;

bool isZero(const QString &text) { return text.size() == 1 && text.front() == u'0'; }
bool notZeroNotEmpty(const QString &text) { return !text.isEmpty() && !isZero(text); }

// A greyed box (2) counts as clear, so only an exact 1 is written as set.
QStringView checkValue(const LaunchSettings &s, FieldId id) { return s.isSet(id) ? kOne : kZero; }

// Empties a text for a new compose: keeps its buffer when nobody else shares
// it and it is large enough, otherwise starts a new reserved one.
void restart(QString &text, qsizetype room)
{
    if (text.isDetached() && text.capacity() >= room) {
        text.resize(0);
        return;
    }
    QString fresh;
    fresh.reserve(room);
    text = std::move(fresh);
}

class Composer
{
public:
    Composer(CommandTexts &out) : m_shown(out.comLine), m_commander(out.commander), m_config(out.configLine) {}

    // One item that reaches both the shown line (" +" + parts) and the
    // set-command text (parts + CR LF).
    void line(QStringView a, QStringView b = {}, QStringView c = {})
    {
        m_shown.append(u" +");
        m_shown.append(a);
        m_shown.append(b);
        m_shown.append(c);
        m_config.append(a);
        m_config.append(b);
        m_config.append(c);
        m_config.append(kCrLf);
    }

    void number(QStringView name, int value)
    {
        char16_t digits[12];
        qsizetype at = 12;
        unsigned int v = value < 0 ? 0u : static_cast<unsigned int>(value); // the word is never negative
        do {
            digits[--at] = char16_t(u'0' + v % 10);
            v /= 10;
        } while (v != 0);
        line(name, QStringView(digits + at, 12 - at));
    }

    QString &shown() { return m_shown; }
    QString &commander() { return m_commander; }
    QString &config() { return m_config; }

private:
    QString &m_shown;
    QString &m_commander;
    QString &m_config;
};

qsizetype valueRoom(const LaunchSettings &s)
{
    static constexpr FieldId kTexts[] = {
        FieldId::cmbTimeL,   FieldId::cmbFragL,       FieldId::cmbCaptureL,     FieldId::cmbCtfNum,
        FieldId::cmbSpecialTeams, FieldId::cmbBotSkill, FieldId::cmbMaxCli,     FieldId::cmbBotNum,
        FieldId::cmbPPT,     FieldId::cmbSetBotFreCli, FieldId::txtBotOptimize, FieldId::cmbMap,
        FieldId::cmbConfigFiles, FieldId::txtCliLag,   FieldId::txtExtraCom};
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

    restart(out.comLine, kFixedRoom + program + mod.size() + values);
    restart(out.commander, 64 + program + mod.size() + extra.size());
    restart(out.configLine, kFixedRoom + mod.size() + values);
    out.omittedNames.clear();

    Composer c(out);
    QString &shown = c.shown();
    QString &commander = c.commander();
    QString &config = c.config();

    // The separator goes in as is, even when the directory already ends in one.
    shown.append(in.gameDirectory);
    shown.append(in.separator);
    shown.append(in.executable);
    shown.append(u" +set game ");
    shown.append(mod);

    commander.append(u'"');
    commander.append(in.gameDirectory);
    commander.append(in.separator);
    commander.append(in.executable);
    commander.append(u'"');
    commander.append(u" +set game ");
    commander.append(mod);
    commander.append(u" +exec kzm.cfg");

    config.append(u"set game ");
    config.append(mod);
    config.append(kCrLf);

    const bool dm = s.choice(Id::optDM);
    const bool ctf = s.choice(Id::optCTF);

    // The dedicated switch travels only on the command line.
    if (s.isSet(Id::chkDedServ)) {
        shown.append(u" +set dedicated 1");
        commander.append(u" +set dedicated 1");
    }
    if (dm)
        c.line(u"set deathmatch 1");
    if (const QString &v = s.text(Id::cmbTimeL); notZeroNotEmpty(v))
        c.line(u"set timelimit ", v);
    if (const QString &v = s.text(Id::cmbFragL); notZeroNotEmpty(v))
        c.line(u"set fraglimit ", v);
    if (const QString &v = s.text(Id::cmbCaptureL); notZeroNotEmpty(v))
        c.line(u"set capturelimit ", v);
    if (const QString &v = s.text(Id::cmbCtfNum); notZeroNotEmpty(v))
        c.line(u"set ctf_auto_teams ", v);
    if (const QString &v = s.text(Id::cmbSpecialTeams); notZeroNotEmpty(v))
        c.line(u"set ctf_special_teams ", v);
    if (ctf)
        c.line(u"set bot_tarzan ", checkValue(s, Id::chkAdvGrap));
    if (s.isSet(Id::chkHumanOnly))
        c.line(u"set ctf_humanonly_teams 1");
    c.number(u"set dmflags ", in.dmFlagsTotal);
    // Compared by character codes, as the list holds only "0" to "3".
    if (const QString &v = s.text(Id::cmbBotSkill);
        !v.isEmpty() && QStringView(v).compare(u"0") >= 0 && QStringView(v).compare(u"3") <= 0)
        c.line(u"set skill ", v);
    c.line(u"set bot_auto_skill ", checkValue(s, Id::chkAutoSkill));
    if (const QString &v = s.text(Id::cmbMaxCli); !v.isEmpty())
        c.line(u"set maxclients ", v);
    if (const QString &v = s.text(Id::cmbBotNum); notZeroNotEmpty(v))
        c.line(u"set bot_num ", v);
    if (dm)
        c.line(u"set teamplay ", checkValue(s, Id::chkTeamPlay));
    if (const QString &v = s.text(Id::cmbPPT); !v.isEmpty())
        c.line(u"set players_per_team ", v);
    c.line(u"set bot_show_connect_info ", checkValue(s, Id::chkShowConnect));
    if (s.isSet(Id::chkAlCheat))
        c.line(u"set cheats 1");
    if (const QString &v = s.text(Id::cmbSetBotFreCli); !v.isEmpty())
        c.line(u"set bot_free_clients ", v);
    c.line(u"set bot_chat ", checkValue(s, Id::chkBotChat));
    c.line(u"set mapmod_random ", checkValue(s, Id::chkRandMaps));
    c.line(u"set view_weapons ", checkValue(s, Id::chkVWep));
    c.line(u"set bot_calc_nodes ", checkValue(s, Id::chkCalcNodes));
    c.line(u"set bot_allow_client_commands ", checkValue(s, Id::chkAllowClient));
    if (s.isSet(Id::chkConsoleLog))
        c.line(u"set logfile 1");
    if (s.isSet(Id::chkBotDebugNodes))
        c.line(u"set bot_debug_nodes 1");
    if (ctf)
        c.line(u"set ctf 1");
    if (dm)
        c.line(u"set ctf 0");
    if (const QString &v = s.text(Id::txtBotOptimize); !v.isEmpty() && s.isSet(Id::chkCalcNodes))
        c.line(u"set bot_optimize ", v);

    // The map item stands even without a map ("map " alone); a name the
    // console cannot take leaves the item out.
    const QString &map = s.text(Id::cmbMap);
    if (const std::optional<QString> name = consoleName(map))
        c.line(u"map ", *name);
    else
        out.omittedNames.append(map);

    if (const QString &v = s.text(Id::cmbConfigFiles); !v.isEmpty()) {
        QString file;
        file.reserve(v.size() + 4);
        file.append(v);
        file.append(u".cfg");
        if (const std::optional<QString> name = consoleName(file))
            c.line(u"exec ", *name);
        else
            out.omittedNames.append(file);
    }
    if (s.isSet(Id::chkPlayerid))
        c.line(u"cmd id 1");
    if (const QString &v = s.text(Id::txtCliLag); notZeroNotEmpty(v))
        c.line(u"cmd lag ", v);
    if (s.isSet(Id::chkCamMode)) {
        c.line(u"cmd cam on");
        if (s.choice(Id::optCamNormal))
            c.line(u"cmd cam normal");
        if (s.choice(Id::optCamFollow))
            c.line(u"cmd cam follow");
    }
    // The teams command goes to kzm.cfg only.
    if (dm && s.isSet(Id::chkTeamPlay)) {
        config.append(u"cmd teams");
        config.append(kCrLf);
    }
    if (s.isSet(Id::chkShowPaths))
        c.line(u"cmd showpath");
    // The extra commands never reach kzm.cfg.
    if (!extra.isEmpty()) {
        shown.append(u' ');
        shown.append(extra);
        commander.append(u' ');
        commander.append(extra);
    }
}

} // namespace kzm
