#pragma once

#include "bots/BotsCfgFormat.h"
#include "bots/ModelTable.h"
#include "platform/ReadAhead.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kzm {

class UserSeam;
struct PlatformFlavour;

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

    // Lists the models again. What the table has no room for is left out and
    // named in "Model limit exceeded", once for each new set of names.
    void RebuildModelTable();
    // Of the full paths given, those the user was not told of at an earlier
    // start (and from now on was): with it, "Model limit exceeded" is shown
    // only when a name left out is new. Unset: shown at every start.
    void setToldNames(std::function<QStringList(const QStringList &paths)> takeNew) { m_takeNew = std::move(takeNew); }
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
    ReadAhead<QString, ModelListing> m_prefetch;
    QStringList m_toldLeftOut;
    std::function<QStringList(const QStringList &)> m_takeNew;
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
// The text as it always was, then what was left out (the first few names).
QString modelLimitText(const QStringList &leftOut);
// A bots file that is there but could not be read: the file and the reason.
QString readFailureTitle(); // "Bots file not read"
QString readFailureText(const QString &path, const QString &reason);
// For the box of a failed user-asked write: the file and the reason.
QString saveFailureTitle(); // "Bots file not saved"
QString saveFailureText(const SaveResult &result);
} // namespace botsmessages

} // namespace kzm
