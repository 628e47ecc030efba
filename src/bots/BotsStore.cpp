/*
 * Keeps the bots, teams, view-weapons text and installed models in memory and moves entries to and
 * from disk through one shared buffer and one mode. A read goes through OpenBotsCfgRead,
 * ParseBotsCfg and CloseBotsCfg; a write through OpenBotsCfgWrite, WriteBots, WriteTeams and
 * CloseBotsCfg, which SaveBotsCfg runs after its own checks. The parse and write steps skip their
 * work unless the open step has set the matching mode. A good read of the bots file also settles
 * the encoding, which then decides which texts can be saved and which models are offered.
 */
#include "bots/BotsStore.h"

#include "game/ConsoleText.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TextCodec.h"
#include "platform/UserSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kzm {

namespace {
const QString CrLf = QStringLiteral("\r\n");
} // namespace

// ---------------------------------------------------------------------------

namespace botsmessages {

QString parseErrorTitle()
{
    return QStringLiteral("Error parsing the bots.cfg file");
}

QString parseErrorLine(const BotsCfgParseError &error)
{
    return QStringLiteral("Line Number: ") + QString::number(error.lineNumber) + QLatin1Char('\r') +
           QStringLiteral("Line:") + error.line + (error.cut ? QStringLiteral("\u2026") : QString());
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

QString modelLimitText(const QStringList &leftOut)
{
    // The names are many in a large collection: the box names the first few.
    constexpr qsizetype kNamed = 20;
    QString text = QStringLiteral("An unexpected error has occured trying to locate your model directories.") + CrLf +
                   QStringLiteral("Most likely the error occured because you have over 250 models for Quake 2") +
                   CrLf + QStringLiteral("This limit can easily be set higher if you send me an email.") + CrLf +
                   CrLf +
                   QStringLiteral("KZM goes on with the first %1 model folders and the first %2 skins of each. "
                                  "Left out:")
                       .arg(MaxModelFolders)
                       .arg(MaxSkins);
    for (qsizetype i = 0; i < std::min(kNamed, leftOut.size()); ++i)
        text += CrLf + leftOut[i];
    // With 23 names left out, the loop lists 20 and this adds "and 3 more."; with exactly 20
    // nothing is added.
    if (leftOut.size() > kNamed)
        text += CrLf + QStringLiteral("and %1 more.").arg(leftOut.size() - kNamed);
    return text;
}

QString readFailureTitle()
{
    return QStringLiteral("Bots file not read");
}

QString readFailureText(const QString &path, const QString &reason)
{
    return QStringLiteral("KZM could not read ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           reason;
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
    // The fixed paths are copied into a provider of their own, so paths() has one source to ask
    // whichever overload was used.
    m_paths = [paths] { return paths; };
}

BotsPaths BotsStore::paths() const
{
    return m_paths ? m_paths() : BotsPaths{};
}

// Reading goes to the fixed tarvex folder whatever modDirectory says, while botsFileWritePath
// follows modDirectory: a save into another mod's folder is not what the next read opens.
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
    // The provider is asked once, so both directories come from the same moment.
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
    // A team with too many members is refused as well, so false does not by itself mean that the
    // table is full.
    if (m_teams.size() >= MaxTeams || team.Members.size() > MaxMembers)
        return false;
    m_teams.append(team);
    emit entriesAdded();
    return true;
}

void BotsStore::DeleteBot(int index)
{
    // An index of -1, or one left over from a longer table, changes nothing and sends no signal.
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
    // Closed until the file is in memory: after a failed open, ParseBotsCfg finds nothing to read.
    // Text still waiting from an unfinished write is dropped here.
    m_mode = Mode::Closed;
    m_buffer.clear();
    m_botsCfgPath = which == BotsFile::Bots ? botsFileReadPath() : tempFilePath();
    // Bounded, and of a regular file only: a pipe in its place would hold the
    // start for good, and a huge file would be taken into memory whole.
    WholeFile file = readRegularFile(m_botsCfgPath);
    if (!file.ok()) {
        // A missing file is reported only by the false result; any other fault also gets a message
        // box.
        if (file.fault != FileFault::Missing)
            m_seam.message(botsmessages::readFailureTitle(),
                           botsmessages::readFailureText(m_botsCfgPath, file.reason),
                           UserSeam::Icon::Critical);
        return false;
    }
    m_buffer = std::move(file.bytes);
    m_reading = which;
    m_mode = Mode::Reading;
    return true;
}

ParseOutcome BotsStore::ParseBotsCfg()
{
    emit parseStarted();
    // Read is returned here too, but m_loaded is left alone, so a start without a bots file still
    // cannot save over one.
    if (m_mode != Mode::Reading)
        return ParseOutcome::Read;

    // The parser is handed the live tables, so they may have grown even when it reports an error.
    // The counts show this, and entriesAdded goes out before the error is looked at.
    const qsizetype botsBefore = m_bots.size();
    const qsizetype teamsBefore = m_teams.size();
    // Kept apart from m_vwep, so a failed parse leaves the former view-weapons text in place.
    QString vwep;
    // The bots file keeps the encoding it was read in for every later write;
    // the temp file is written by the program in that same encoding.
    const TextEncoding encoding = m_reading == BotsFile::Bots ? botsCfgEncoding(m_buffer) : m_encoding;
    const auto error = parseBotsCfg(m_buffer, m_bots, m_teams, vwep, encoding);
    if (m_bots.size() != botsBefore || m_teams.size() != teamsBefore)
        emit entriesAdded();

    if (error) {
        // Both error paths return before the encoding, the models and m_loaded are touched. Only
        // the bots file's error is Fatal; a rejected temp file lets the program go on.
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
    RebuildModelTable();
    // A temp file alone does not open the way to SaveBotsCfg, since its entries are not the user's
    // whole file.
    if (m_reading == BotsFile::Bots)
        m_loaded = true;
    return ParseOutcome::Read;
}

bool BotsStore::CloseBotsCfg()
{
    const Mode mode = m_mode;
    // The mode is reset before the write, so a second close, like one after a read, just returns
    // true and leaves m_lastError as it was.
    m_mode = Mode::Closed;
    if (mode != Mode::Writing) {
        m_buffer.clear();
        return true;
    }
    QString error;
    // The writer keeps no comment or hand-made layout: a bots file edited by
    // hand survives as its backup.
    const bool written = replaceFileKeepingBackup(m_botsCfgPath, m_buffer, m_flavour, &error);
    // Emptied on failure too: another try has to start again at OpenBotsCfgWrite and put both
    // sections together anew.
    m_buffer.clear();
    m_lastError = written ? QString() : error;
    return written;
}

bool BotsStore::OpenBotsCfgWrite()
{
    // Only checks the target and notes its path; the file itself is not touched before
    // CloseBotsCfg. A missing folder is an error, not created.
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
    // The buffer is moved in and comes back with the section added at its end, so the order of the
    // WriteBots and WriteTeams calls is the order in the file.
    m_buffer = writeBotsSection(m_bots, m_encoding, std::move(m_buffer));
}

void BotsStore::WriteTeams()
{
    if (m_mode != Mode::Writing)
        return;
    m_buffer = writeTeamsSection(m_teams, m_vwep, m_encoding, std::move(m_buffer));
}

SaveResult BotsStore::SaveBotsCfg()
{
    SaveResult result;
    if (!m_loaded) {
        // An empty store must never replace the user's bots.cfg.
        result.status = SaveResult::Status::NotLoaded;
        // Asked for afresh, as m_botsCfgPath still names the last file opened, which may be the
        // one read.
        result.path = botsFileWritePath();
        result.reason = QStringLiteral("The bots file was not read at start-up.");
        return result;
    }
    // Written only into a plain folder directly inside the game directory.
    if (const std::optional<QString> fault = modDirectoryFault(paths().modDirectory)) {
        result.status = SaveResult::Status::Refused;
        result.path = botsFileWritePath();
        result.reason = *fault;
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
        // OpenBotsCfgWrite sets this path before its checks, so it names the target even when they
        // fail.
        result.path = m_botsCfgPath;
        result.reason = m_lastError;
        return result;
    }
    WriteBots();
    WriteTeams();
    result.path = m_botsCfgPath;
    // The disk is written only here; up to this point a failure leaves the old file as it was.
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
    // The whole text is tested first and split only when it fails, so the message can name the one
    // line at fault instead of the entire section.
    if (unheld(m_vwep)) {
        for (const QString &line : m_vwep.split(CrLf))
            if (unheld(line))
                return line;
    }
    return std::nullopt;
}

void BotsStore::prefetchModelTable(const QString &gameDirectory)
{
    // Built the same way as playersDirectory(), because RebuildModelTable takes the listing only
    // when the two paths match.
    const QString players = resolveForRead(
        m_flavour.join({gameDirectory, QStringLiteral("baseq2"), QStringLiteral("players")}), m_flavour);
    // The path is copied into the task but the flavour is held by reference, so it must outlive
    // the listing. Names are not filtered by encoding here, as the bots file may not have been
    // read yet; RebuildModelTable does that.
    m_prefetch.start(players, [players, &flavour = m_flavour] { return buildModelTable(players, flavour); });
}

void BotsStore::endPrefetch()
{
    m_prefetch.drop();
}

void BotsStore::RebuildModelTable()
{
    const QString players = playersDirectory();
    std::optional<ModelListing> listed = m_prefetch.take(players);
    ModelListing listing = listed ? std::move(*listed) : buildModelTable(players, m_flavour);
    // Told when the names left out change, not again at every read of the
    // same folder (the bot factory reads after each generation).
    if (!listing.leftOut.isEmpty() && listing.leftOut != m_toldLeftOut) {
        QStringList paths;
        for (const QString &name : std::as_const(listing.leftOut))
            paths << players + QLatin1Char('/') + name;
        // With m_takeNew set, one new path is enough to show the box, which then lists all the
        // names left out, not just the new one.
        if (!m_takeNew || !m_takeNew(paths).isEmpty())
            m_seam.message(botsmessages::modelLimitTitle(), botsmessages::modelLimitText(listing.leftOut),
                           UserSeam::Icon::Critical);
    }
    // Stored even when empty: if A and B are left out, then nothing, then A and B again, the
    // second time counts as a change.
    m_toldLeftOut = listing.leftOut;
    m_models = std::move(listing.models);
    // A folder or skin the file's encoding has no bytes for is not offered
    // either (the "None" entry is ASCII). UTF-8 holds every name a listing gives.
    if (m_encoding != TextEncoding::Utf8) {
        // Whole folders go first, then single skins of those that stay. Names dropped here are not
        // in leftOut, so no message box mentions them.
        m_models.removeIf([this](const ModelEntry &model) { return !canHold(model.Folder); });
        for (ModelEntry &model : m_models)
            model.Skins.removeIf([this](QStringView skin) { return !canHold(skin); });
    }
    emit modelsChanged();
}

QString BotsStore::unheldTextMessage(const QString &text) const
{
    // The qualifier is needed: inside the class the plain name finds this one-argument member and
    // hides the free function.
    return kzm::unheldTextMessage(text, QStringLiteral("bots.cfg"), m_encoding);
}

void BotsStore::setTables(QList<BotEntry> bots, QList<TeamEntry> teams, QString vwep)
{
    // m_loaded and the encoding stay as they are, so tables set this way can be saved only if the
    // bots file was read before.
    m_bots = std::move(bots);
    m_teams = std::move(teams);
    m_vwep = std::move(vwep);
    emit entriesAdded();
}

} // namespace kzm
