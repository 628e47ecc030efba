#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <optional>

namespace kzm {

class UserSeam;
struct PlatformFlavour;

// ---------------------------------------------------------------------------
// Limits of the tables. They are enforced (with the messages of the reader),
// never preallocated.
inline constexpr int MaxBots = 5001;  // BotTable slots
inline constexpr int MaxTeams = 201;  // TeamTable slots
inline constexpr int MaxMembers = 61; // Members slots of one team
inline constexpr int MaxModels = 251; // ModelTable slots, "None" included
inline constexpr int MaxModelFolders = MaxModels - 1;
inline constexpr int MaxSkins = 3000; // skins of one ModelEntry

// One of the seven settings of a bot. Values read from a file are held as
// text (the decimal text of their numeric value); the bot editor stores
// integers. The two differ only in how the writer prints them.
class BotSetting final
{
public:
    enum class Kind : quint8 { Text, Integer };

    BotSetting() = default;
    static BotSetting fromText(const QString &text);
    static BotSetting fromInteger(qint16 value);

    Kind kind() const { return m_kind; }
    bool isInteger() const { return m_kind == Kind::Integer; }
    // The text as held (Text), or the decimal digits of the integer.
    QString text() const;
    // The text of a Text setting as held, without a copy; empty for Integer.
    const QString &heldText() const { return m_text; }
    // The numeric value: the integer, or the leading number of the text
    // (0 when there is none), truncated towards zero and clamped to 16 bits.
    qint16 value() const;
    // As the writer prints it: text unchanged; an integer as " 3 " / "-3 ".
    QString printed() const;

    bool operator==(const BotSetting &other) const = default;

private:
    // Ordered so a setting takes no more room than its text and a word.
    QString m_text;
    qint16 m_value = 0;
    Kind m_kind = Kind::Text;
};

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

struct ModelEntry
{
    QString Folder;    // the model folder's name ("None" for the last entry)
    QStringList Skins; // skin 1 is Skins[0]; at most MaxSkins

    bool operator==(const ModelEntry &other) const = default;
};

} // namespace kzm

// Made of implicitly shared Qt values, so the tables may move them bytewise.
Q_DECLARE_TYPEINFO(kzm::BotSetting, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kzm::BotEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kzm::TeamEntry, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kzm::ModelEntry, Q_RELOCATABLE_TYPE);

namespace kzm {

// ---------------------------------------------------------------------------
// The file format as plain functions over bytes (8-bit text, see
// TextCodec.h), so tests and the fuzzer can use them without a store.

// Where reading stopped: the line number counts every line from 1, and the
// line is as it was read (before cleaning).
struct BotsCfgParseError
{
    int lineNumber = 0;
    QString line;
};

// Reads a bots file, appending its bots and teams to the given tables (which
// may already hold entries; the limits count them too). On success vwep
// receives the view-weapons section, each line followed by CR LF; on an error
// the entries of the lines before the failing one stay appended and vwep is
// left alone. The text is read in the encoding given, else in the one its
// bytes call for (botsCfgEncoding). A leading UTF-8 byte-order mark is passed
// over, so a header right after it is still a header.
std::optional<BotsCfgParseError> parseBotsCfg(const QByteArray &bytes, QList<BotEntry> &bots,
                                              QList<TeamEntry> &teams, QString &vwep,
                                              std::optional<TextEncoding> encoding = std::nullopt);
TextEncoding botsCfgEncoding(const QByteArray &bytes);

// One line as the reader cleans it: cut at "#", "\", "*"; TABs removed.
QString cleanBotsCfgLine(const QString &line);
// The lines of a file: ended by CR or CR LF; a lone LF does not end a line.
QList<QByteArray> splitBotsCfgLines(const QByteArray &bytes);

// Single lines, without their line end. nullopt means a parse error.
std::optional<BotEntry> parseBotLine(const QString &cleanedLine);
std::optional<TeamEntry> parseTeamLine(const QString &cleanedLine);

// Writers, each line ended by CR LF, in the encoding given (the texts must be
// ones it can hold: canHold).
QByteArray botLine(const BotEntry &bot, TextEncoding encoding = newFileEncoding()); // without the line end
QByteArray teamLine(const TeamEntry &team, TextEncoding encoding = newFileEncoding()); // without the line end
QByteArray writeBotsSection(const QList<BotEntry> &bots, TextEncoding encoding = newFileEncoding()); // "[bots]" + lines
QByteArray writeTeamsSection(const QList<TeamEntry> &teams, const QString &vwep,
                             TextEncoding encoding = newFileEncoding()); // "[teams]" ... end
QByteArray serialiseBotsCfg(const QList<BotEntry> &bots, const QList<TeamEntry> &teams, const QString &vwep,
                            TextEncoding encoding = newFileEncoding());

// Lists the model folders of a players directory (folders only, listing
// order) and their skins ("*_i.pcx"), then appends "None". A folder or skin
// whose name bots.cfg cannot hold (BotsCfgNames) is left out, so it is never
// offered. nullopt when there are more than MaxModelFolders folders or more
// than MaxSkins skins in one, whatever their names.
std::optional<QList<ModelEntry>> buildModelTable(const QString &playersDirectory,
                                                 const PlatformFlavour &flavour);

// ---------------------------------------------------------------------------
// Where the store's files are. The store does not know the windows: the app
// gives it a provider that reads the game location and the mod directory at
// the moment of use.
struct BotsPaths
{
    QString gameDirectory;    // txtPathName
    QString modDirectory;     // cmbGameDir
    QString programDirectory; // holds the temp file
};

enum class BotsFile { Bots, Temp };

// What a read asks of the caller. Fatal: the message boxes were shown and the
// program must end now, saving nothing.
enum class ParseOutcome { Read, TempRejected, Fatal };

struct SaveResult
{
    enum class Status { Written, NotLoaded, Refused, OpenFailed, WriteFailed };
    Status status = Status::NotLoaded;
    QString path;   // the file that was (to be) written
    QString reason; // why it failed, for the message naming the file

    bool ok() const { return status == Status::Written; }
    explicit operator bool() const { return ok(); }
};

// The bots store: bots, teams, the installed models and the view-weapons
// text, shared by the editors and the spawn dialogs for the whole run.
//
// Editors read and change entries in place through the tables; they add
// through addBot/addTeam (which enforce the limits and tell the spawn dialogs)
// and remove through DeleteBot/DeleteTeam. Every walk goes by the counts,
// never stopping at an empty name, so an entry with an empty name never hides
// the entries after it.
class BotsStore final : public QObject
{
    Q_OBJECT

public:
    BotsStore(UserSeam &seam, const PlatformFlavour &flavour, QObject *parent = nullptr);
    ~BotsStore() override;

    void setPaths(std::function<BotsPaths()> provider) { m_paths = std::move(provider); }
    void setPaths(const BotsPaths &paths);
    BotsPaths paths() const;

    // The files, resolved ignoring case where the file system does not.
    QString botsFileReadPath() const;  // <game>/tarvex/BOTS.CFG
    QString tempFilePath() const;      // <program>/KZMBOTS.TMP
    QString botsFileWritePath() const; // <game>/<mod>/bots.cfg
    QString playersDirectory() const;  // <game>/baseq2/players

    // The tables.
    QList<BotEntry> &BotTable() { return m_bots; }
    const QList<BotEntry> &BotTable() const { return m_bots; }
    QList<TeamEntry> &TeamTable() { return m_teams; }
    const QList<TeamEntry> &TeamTable() const { return m_teams; }
    const QList<ModelEntry> &ModelTable() const { return m_models; }
    int BotCount() const { return int(m_bots.size()); }
    int TeamCount() const { return int(m_teams.size()); }
    int ModelCount() const { return int(m_models.size()); }
    QString &VWepModels() { return m_vwep; }
    const QString &VWepModels() const { return m_vwep; }
    const QString &BotsCfgPath() const { return m_botsCfgPath; }

    // Adding: false (and nothing changes) when the table is full.
    bool addBot(const BotEntry &bot);
    bool addTeam(const TeamEntry &team);
    // Removing: the later entries move up by one; an index out of range does nothing.
    void DeleteBot(int index);
    void DeleteTeam(int index);

    // True once the bots file was read at start-up; until then the store
    // refuses to overwrite a bots.cfg with its empty tables.
    bool wasLoaded() const { return m_loaded; }

    // The encoding the bots file was read in, which every write keeps (a new
    // file's until one was read). Texts the editors put into the store must
    // be ones it can hold; the message names the text that is not.
    TextEncoding encoding() const { return m_encoding; }
    bool canHold(QStringView text) const { return kzm::canHold(text, m_encoding); }
    QString unheldTextMessage(const QString &text) const;

    // Reading: open (the whole file is taken into memory), parse, close.
    bool OpenBotsCfgRead(BotsFile which);
    ParseOutcome ParseBotsCfg();
    bool CloseBotsCfg();

    // Writing: open (names the target), WriteBots and WriteTeams put the text
    // together, CloseBotsCfg replaces the file atomically.
    bool OpenBotsCfgWrite();
    void WriteBots();
    void WriteTeams();
    // The whole write. Refused (NotLoaded) when the bots file was never read,
    // and (Refused) when a text is one the file's encoding cannot hold, the
    // file then left as it was.
    SaveResult SaveBotsCfg();
    // The first text of the tables that the file's encoding cannot hold.
    std::optional<QString> firstUnheldText() const;
    // Why the last write failed (after a false CloseBotsCfg/OpenBotsCfgWrite).
    const QString &lastError() const { return m_lastError; }

    // Lists the models again; false after showing "Model limit exceeded".
    bool RebuildModelTable();
    // Starts listing the models of a game directory in the background, so a
    // large players folder is read while the window is being built. The next
    // RebuildModelTable takes that listing when its players folder is the
    // same, else lists again; endPrefetch waits for a listing not taken.
    void prefetchModelTable(const QString &gameDirectory);
    void endPrefetch();

    // Replaces the tables outright (tests, benchmarks).
    void setTables(QList<BotEntry> bots, QList<TeamEntry> teams, QString vwep);

signals:
    // A read is starting: the deathmatch spawn text is emptied on it.
    void parseStarted();
    // Entries were added (editors, factory, a read) or removed: the spawn
    // dialogs are built afresh on their next opening.
    void entriesAdded();
    void entriesRemoved();
    // ModelTable was listed again.
    void modelsChanged();

private:
    enum class Mode { Closed, Reading, Writing };

    UserSeam &m_seam;
    const PlatformFlavour &m_flavour;
    std::function<BotsPaths()> m_paths;

    QList<BotEntry> m_bots;
    QList<TeamEntry> m_teams;
    QList<ModelEntry> m_models;
    struct Prefetch
    {
        QString playersDirectory;
        std::future<std::optional<QList<ModelEntry>>> models;
    };
    std::optional<Prefetch> m_prefetch;
    QString m_vwep;
    QString m_botsCfgPath;
    bool m_loaded = false;
    TextEncoding m_encoding = newFileEncoding();

    // The one file "handle": what is being read or written.
    Mode m_mode = Mode::Closed;
    BotsFile m_reading = BotsFile::Bots;
    QByteArray m_buffer;
    QString m_lastError;
};

// The texts of the reader's messages.
namespace botsmessages {
QString parseErrorTitle(); // "Error parsing the bots.cfg file"
QString parseErrorLine(const BotsCfgParseError &error);
QString parseErrorEnding(); // "Please correct the bots.cfg file. KZM is ending now."
QString tempErrorTitle();   // "Error adding in the new bots"
QString tempErrorText();
QString modelLimitTitle(); // "Model limit exceeded"
QString modelLimitText();
// For the box of a failed user-asked write: the file and the reason.
QString saveFailureTitle(); // "Bots file not saved"
QString saveFailureText(const SaveResult &result);
} // namespace botsmessages

} // namespace kzm
