#include "bots/BotsStore.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace kzm {

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int PrintZone = 14;

// 1-based position of ch at or after start (1-based); 0 when there is none.
int instr(const QString &s, int start, QChar ch)
{
    if (start < 1)
        start = 1;
    if (start > s.size())
        return 0;
    const qsizetype i = s.indexOf(ch, start - 1);
    return i < 0 ? 0 : int(i) + 1;
}

// count characters from 1-based position start; the caller checked count >= 0.
QString mid(const QString &s, int start, int count)
{
    if (start > s.size())
        return {};
    return s.mid(start - 1, count);
}

// The leading number of a text as the game's config tools read it: sign,
// digits, a fraction and an exponent. Nothing there gives 0.
std::optional<double> leadingNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString number;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        number += text[i++];
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        number += text[i++];
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        number += text[i++];
        while (i < n && text[i].unicode() < 128 && text[i].isDigit()) {
            number += text[i++];
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += text[j++];
        qsizetype expDigits = 0;
        while (j < n && text[j].unicode() < 128 && text[j].isDigit() && expDigits < 6) {
            exponent += text[j++];
            ++expDigits;
        }
        if (expDigits > 0)
            number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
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

// A setting as the reader stores it; nullopt when the number overflows.
std::optional<BotSetting> settingFromText(const QString &text)
{
    const auto value = leadingNumber(text);
    if (!value)
        return std::nullopt;
    return BotSetting::fromText(shortestDecimal(*value));
}

void padToNextZone(QString &line)
{
    // At least one blank, so an item that fills its zone is still set apart.
    const qsizetype next = (line.size() / PrintZone + 1) * PrintZone;
    line.append(QString(next - line.size(), QLatin1Char(' ')));
}

const QString &noneText()
{
    static const QString none = QStringLiteral("None");
    return none;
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
    const QString digits = QString::number(qAbs(int(m_value)));
    return (m_value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits + QLatin1Char(' ');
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
    qsizetype cut = line.size();
    for (QChar c : {QLatin1Char('#'), QLatin1Char('\\'), QLatin1Char('*')}) {
        const qsizetype i = line.indexOf(c);
        if (i >= 0 && i < cut)
            cut = i;
    }
    QString cleaned = line.left(cut);
    cleaned.remove(QLatin1Char('\t'));
    return cleaned;
}

std::optional<BotEntry> parseBotLine(const QString &line)
{
    const QChar quote = QLatin1Char('"');
    const int q1 = instr(line, 2, quote);
    if (q1 == 0)
        return std::nullopt;
    const int q2 = instr(line, q1 + 1, quote);
    if (q2 == 0)
        return std::nullopt;
    const int s = q2 + 1;
    const int sl = instr(line, s, QLatin1Char('/'));
    const int q3 = instr(line, s, quote);
    if (sl == 0 || q3 == 0)
        return std::nullopt;
    const int nameCount = q1 - 2;
    const int modelCount = sl - q2 - 1;
    const int skinCount = q3 - sl - 1;
    if (nameCount < 0 || modelCount < 0 || skinCount < 0)
        return std::nullopt;

    QString rest = line.mid(q3).trimmed();
    rest.remove(QLatin1Char(' '));
    if (rest.size() < 6)
        return std::nullopt;

    BotEntry bot;
    bot.BotName = mid(line, 2, nameCount);
    bot.Model = mid(line, s, modelCount);
    bot.Skin = mid(line, sl + 1, skinCount);
    BotSetting *const fields[] = {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills,
                                  &bot.FavoriteWeapon, &bot.QuadFreak,      &bot.Camper};
    for (int i = 0; i < 6; ++i) {
        const auto setting = settingFromText(rest.mid(i, 1));
        if (!setting)
            return std::nullopt;
        *fields[i] = *setting;
    }
    const auto ping = settingFromText(rest.mid(6));
    if (!ping)
        return std::nullopt;
    bot.AveragePing = *ping;
    return bot;
}

std::optional<TeamEntry> parseTeamLine(const QString &line)
{
    const QChar quote = QLatin1Char('"');
    const int p1 = instr(line, 2, quote);
    if (p1 == 0)
        return std::nullopt;
    const int p2 = instr(line, p1 + 1, quote);
    if (p2 == 0)
        return std::nullopt;
    const int p3 = instr(line, p2 + 1, quote);
    if (p3 == 0)
        return std::nullopt;
    const int p4 = instr(line, p3 + 1, quote);
    if (p4 == 0)
        return std::nullopt;

    TeamEntry team;
    team.TeamName = mid(line, 2, p1 - 2);
    team.TeamAbbrev = mid(line, p2 + 1, p3 - p2 - 1);
    const int c = instr(line, p4 + 1, QLatin1Char('/'));
    if (c != 0) {
        const int d = instr(line, c + 1, quote);
        if (d == 0)
            return std::nullopt;
        team.TeamModel = mid(line, p4 + 1, c - p4 - 1);
        team.TeamSkin = mid(line, c + 1, d - c - 1);
    } else {
        team.TeamModel = noneText();
        team.TeamSkin = noneText();
    }

    // Between the first "[" and the last character of the line.
    const qsizetype bracket = line.indexOf(QLatin1Char('['));
    QString members;
    if (bracket >= 0)
        members = line.mid(bracket + 1, qMax<qsizetype>(0, line.size() - bracket - 2));
    else
        members = line.left(line.size() - 1);

    int pos = 1;
    for (;;) {
        const int a = instr(members, pos, quote);
        if (a == 0)
            break;
        const int b = instr(members, a + 1, quote);
        if (b == 0)
            return std::nullopt;
        if (team.Members.size() >= MaxMembers)
            return std::nullopt;
        team.Members.append(mid(members, a + 1, b - a - 1));
        pos = b + 1;
    }
    return team;
}

std::optional<BotsCfgParseError> parseBotsCfg(const QByteArray &bytes, QList<BotEntry> &bots,
                                              QList<TeamEntry> &teams, QString &vwep)
{
    static const QString botsHeader = QStringLiteral("[BOTS]");
    static const QString teamsHeader = QStringLiteral("[TEAMS]");
    static const QString vwepHeader = QStringLiteral("[VIEW WEAPONS]");

    bool inBots = false;
    bool inTeams = false;
    bool inVWep = false;
    int lineNumber = 0;
    QString readVWep;

    const QList<QByteArray> lines = splitBotsCfgLines(bytes);
    for (const QByteArray &raw : lines) {
        ++lineNumber;
        const QString asRead = fromLocal8(raw);
        const QString cleaned = cleanBotsCfgLine(asRead);
        if (cleaned.isEmpty())
            continue;
        if (cleaned.size() <= vwepHeader.size() && cleaned.startsWith(QLatin1Char('['))) {
            const QString upper = cleaned.toUpper();
            if (upper == botsHeader) {
                inBots = true;
                continue;
            }
            if (upper == teamsHeader) {
                inTeams = true;
                continue;
            }
            if (upper == vwepHeader) {
                inVWep = true;
                continue;
            }
        }
        const auto failure = [&] { return BotsCfgParseError{lineNumber, asRead}; };
        if (inBots && !inTeams && !inVWep) {
            if (bots.size() >= MaxBots)
                return failure();
            auto bot = parseBotLine(cleaned);
            if (!bot)
                return failure();
            bots.append(std::move(*bot));
        } else if (inBots && inTeams && !inVWep) {
            if (teams.size() >= MaxTeams)
                return failure();
            auto team = parseTeamLine(cleaned);
            if (!team)
                return failure();
            teams.append(std::move(*team));
        } else if (inBots && inTeams && inVWep) {
            readVWep += cleaned;
            readVWep += CrLf;
        }
    }
    vwep = readVWep;
    return std::nullopt;
}

// ---------------------------------------------------------------------------

QByteArray botLine(const BotEntry &bot)
{
    const QString quote = QStringLiteral("\"");
    QString line = quote + bot.BotName + quote;
    padToNextZone(line);
    line += quote + bot.Model + QLatin1Char('/') + bot.Skin + quote;
    const BotSetting *const settings[] = {&bot.FiringAccuracy, &bot.Aggressiveness, &bot.CombatSkills,
                                          &bot.FavoriteWeapon, &bot.QuadFreak,      &bot.Camper};
    for (const BotSetting *s : settings) {
        padToNextZone(line);
        line += s->printed();
    }
    padToNextZone(line);
    line += bot.AveragePing.printed();
    return toLocal8(line);
}

QByteArray teamLine(const TeamEntry &team)
{
    QString line;
    line += QLatin1Char('"') + team.TeamName + QStringLiteral("\" \"") + team.TeamAbbrev + QStringLiteral("\" ");
    if (team.TeamModel.toUpper() == QLatin1String("NONE") && team.TeamSkin.toUpper() == QLatin1String("NONE"))
        line += QStringLiteral("\"\"");
    else
        line += QLatin1Char('"') + team.TeamModel + QLatin1Char('/') + team.TeamSkin + QLatin1Char('"');
    line += QLatin1Char('[');
    const qsizetype members = qMin<qsizetype>(team.Members.size(), MaxMembers);
    for (qsizetype i = 0; i < members; ++i)
        line += QLatin1Char('"') + team.Members[i] + QStringLiteral("\" ");
    line += QLatin1Char(']');
    return toLocal8(line);
}

QByteArray writeBotsSection(const QList<BotEntry> &bots)
{
    QByteArray out;
    out.reserve(32 + bots.size() * 128);
    out += "[bots]\r\n";
    const qsizetype count = qMin<qsizetype>(bots.size(), MaxBots);
    for (qsizetype i = 0; i < count; ++i) {
        out += botLine(bots[i]);
        out += "\r\n";
    }
    return out;
}

QByteArray writeTeamsSection(const QList<TeamEntry> &teams, const QString &vwep)
{
    QByteArray out;
    out += "[teams]\r\n";
    const qsizetype count = qMin<qsizetype>(teams.size(), MaxTeams);
    for (qsizetype i = 0; i < count; ++i) {
        out += teamLine(teams[i]);
        out += "\r\n";
    }
    out += "[view weapons]\r\n";
    out += toLocal8(vwep);
    out += "\r\n";
    return out;
}

QByteArray serialiseBotsCfg(const QList<BotEntry> &bots, const QList<TeamEntry> &teams, const QString &vwep)
{
    return writeBotsSection(bots) + writeTeamsSection(teams, vwep);
}

// ---------------------------------------------------------------------------

namespace {

// A model folder as the listing takes it: a plain directory, not hidden.
bool isPlainDirectory(const QFileInfo &info)
{
    return info.isDir() && !info.isHidden();
}

} // namespace

std::optional<QList<ModelEntry>> buildModelTable(const QString &playersDirectory, const PlatformFlavour &flavour)
{
    QList<ModelEntry> models;
    const QStringList entries = listEntries(playersDirectory, QStringLiteral("*"), flavour);
    for (const QString &name : entries) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (!isPlainDirectory(QFileInfo(playersDirectory + QLatin1Char('/') + name)))
            continue;
        if (models.size() >= MaxModelFolders)
            return std::nullopt;
        models.append(ModelEntry{name, {}});
    }
    static const QString skinSuffix = QStringLiteral("_i.pcx");
    for (ModelEntry &model : models) {
        const QString folder = playersDirectory + QLatin1Char('/') + model.Folder;
        const QStringList skins = listEntries(folder, QStringLiteral("*_i.pcx"), flavour);
        if (skins.size() > MaxSkins)
            return std::nullopt;
        model.Skins.reserve(skins.size());
        for (const QString &entry : skins) {
            if (entry == QLatin1String(".") || entry == QLatin1String(".."))
                continue;
            const qsizetype at = entry.indexOf(skinSuffix, 0, Qt::CaseInsensitive);
            model.Skins.append(at < 0 ? entry : entry.left(at));
        }
    }
    models.append(ModelEntry{noneText(), {}});
    return models;
}

// ---------------------------------------------------------------------------

namespace botsmessages {

QString parseErrorTitle() { return QStringLiteral("Error parsing the bots.cfg file"); }

QString parseErrorLine(const BotsCfgParseError &error)
{
    return QStringLiteral("Line Number: ") + QString::number(error.lineNumber) + QLatin1Char('\r') +
           QStringLiteral("Line:") + error.line;
}

QString parseErrorEnding() { return QStringLiteral("Please correct the bots.cfg file. KZM is ending now."); }

QString tempErrorTitle() { return QStringLiteral("Error adding in the new bots"); }

QString tempErrorText()
{
    return QStringLiteral("Not all the new bots could be added. If you made manual changes") + CrLf +
           QStringLiteral("to the editing box make sure you're following the correct format.");
}

QString modelLimitTitle() { return QStringLiteral("Model limit exceeded"); }

QString modelLimitText()
{
    return QStringLiteral("An unexpected error has occured trying to locate your model directories.") + CrLf +
           QStringLiteral("Most likely the error occured because you have over 250 models for Quake 2") + CrLf +
           QStringLiteral("This limit can easily be set higher if you send me an email.");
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
    return resolveForRead(m_flavour.join({paths().gameDirectory, QStringLiteral("tarvex"), QStringLiteral("BOTS.CFG")}),
                          m_flavour);
}

QString BotsStore::tempFilePath() const
{
    return resolveForRead(m_flavour.join({paths().programDirectory, QStringLiteral("KZMBOTS.TMP")}), m_flavour);
}

QString BotsStore::botsFileWritePath() const
{
    const BotsPaths p = paths();
    return resolveForWrite(m_flavour.join({p.gameDirectory, p.modDirectory, QStringLiteral("bots.cfg")}), m_flavour);
}

QString BotsStore::playersDirectory() const
{
    return resolveForRead(m_flavour.join({paths().gameDirectory, QStringLiteral("baseq2"), QStringLiteral("players")}),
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
    const auto error = parseBotsCfg(m_buffer, m_bots, m_teams, vwep);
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
        m_seam.message(botsmessages::tempErrorTitle(), botsmessages::tempErrorText(), UserSeam::Icon::Critical);
        return ParseOutcome::TempRejected;
    }

    m_vwep = vwep;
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
    if (m_mode == Mode::Writing)
        m_buffer += writeBotsSection(m_bots);
}

void BotsStore::WriteTeams()
{
    if (m_mode == Mode::Writing)
        m_buffer += writeTeamsSection(m_teams, m_vwep);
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

bool BotsStore::RebuildModelTable()
{
    auto models = buildModelTable(playersDirectory(), m_flavour);
    if (!models) {
        m_seam.message(botsmessages::modelLimitTitle(), botsmessages::modelLimitText(), UserSeam::Icon::Critical);
        return false;
    }
    m_models = std::move(*models);
    emit modelsChanged();
    return true;
}

void BotsStore::setTables(QList<BotEntry> bots, QList<TeamEntry> teams, QString vwep)
{
    m_bots = std::move(bots);
    m_teams = std::move(teams);
    m_vwep = std::move(vwep);
    emit entriesAdded();
}

} // namespace kzm
