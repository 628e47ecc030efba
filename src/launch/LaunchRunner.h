#pragma once

#include "platform/TextCodec.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kzm {

class GameLocation;
class LaunchSettings;
class ProcessLauncher;
class SettingsLocation;
class UserSeam;
struct PlatformFlavour;

// What a launch does after the texts are composed: saves the bots file and the
// spawn file, the settings, writes kzm.cfg, writes and runs the batch or runs
// the launch command, and asks to end the program with "Close on Launch".
class LaunchRunner final
{
public:
    enum class Outcome {
        Started,       // the game was started; the program stays open
        StartedAndQuit, // started, and "Close on Launch" asks to end the program
        NotStarted,    // a failure was reported to the user
    };

    struct Hooks
    {
        // Writes bots.cfg and then launcher.cfg; nothing when unset.
        std::function<void()> saveBotsAndSpawn;
        // Shows the game location dialog modally.
        std::function<void()> showGameLocation;
        // Closes the Command Line Editor when it is open.
        std::function<void()> closeEditor;
    };

    LaunchRunner(LaunchSettings &settings, GameLocation &location, SettingsLocation &where, UserSeam &user,
                 ProcessLauncher &processes, const PlatformFlavour &flavour, Hooks hooks);

    // Runs a launch with the two texts as they stand (the editor's, when it is
    // open). omittedNames: names the composer had to leave out of the console
    // lines; the user is told of them.
    Outcome launch(const QString &launchCommand, const QString &configText,
                   const QStringList &omittedNames = {});

    // Makes sure both batch files exist in the "tarvex" directory; on failure
    // tells the user and shows the game location dialog. False on failure.
    bool makeBatch();

    // The texts of kzm.cfg and of the launch batch.
    QString configFileText(const QString &configText) const;
    QString batchFileText(const QString &launchCommand);

    // The launch command with its program named as it was found on disk (a
    // name of another case, a name found on the PATH), when that program can
    // be started: a file, on POSIX with its run bit or an .exe with wine on the
    // PATH. Nothing when it cannot; both ways of launching check it first.
    // Why a command cannot be started, for the message that names it: the
    // file is not there, or it is (found) but cannot run.
    struct Unstartable
    {
        enum class Reason { Missing, NotRunnable, NoWine } reason = Reason::Missing;
        QString found;
    };
    std::optional<QString> startableCommand(const QString &launchCommand, Unstartable *why = nullptr);

    QString configFilePath();
    QString batchFilePath();
    QString userBatchFilePath();

    // The credit line's name in kzm.cfg.
    static QString creditName() { return QStringLiteral("the KZM developers"); }

private:
    // Names the program the launch command starts: the game location's
    // executable and directory when it is that one.
    // A file that is there but cannot run is told as such, with the fix.
    void reportMissingExecutable(const QString &launchCommand, const Unstartable &why);
    // Made afresh at every launch: kzm.cfg in the encoding of a new file
    // (on POSIX the file names' own, so the game finds the maps and configs
    // named), the batch in what its interpreter reads. False, and the user
    // told, when it was not written.
    bool writeText(const QString &path, const QString &text, TextEncoding encoding = newFileEncoding());
    // Tells the user, and true, when the text holds a line the encoding
    // cannot hold.
    bool refuseUnheld(const QString &path, const QString &text, TextEncoding encoding);
    void tellNotWritten(const QString &path, const QString &reason);

    LaunchSettings &m_settings;
    GameLocation &m_location;
    SettingsLocation &m_where;
    UserSeam &m_user;
    ProcessLauncher &m_processes;
    const PlatformFlavour &m_flavour;
    Hooks m_hooks;
};

} // namespace kzm
