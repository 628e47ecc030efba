#include "launch/LaunchRunner.h"

#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "launch/SettingsStore.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProcessLauncher.h"
#include "platform/SystemProcessLauncher.h"
#include "platform/TextCodec.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace kzm {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTarvex = QStringLiteral("tarvex");
} // namespace

LaunchRunner::LaunchRunner(LaunchSettings &settings, GameLocation &location, SettingsLocation &where,
                           UserSeam &user, ProcessLauncher &processes, const PlatformFlavour &flavour, Hooks hooks)
    : m_settings(settings), m_location(location), m_where(where), m_user(user), m_processes(processes),
      m_flavour(flavour), m_hooks(std::move(hooks))
{
}

QString LaunchRunner::configFilePath()
{
    return m_location.pathUnderGame({m_settings.text(FieldId::cmbGameDir), QStringLiteral("kzm.cfg")});
}

QString LaunchRunner::batchFilePath()
{
    return m_location.pathUnderGame({kTarvex, m_flavour.launchBatchName});
}

QString LaunchRunner::userBatchFilePath()
{
    return m_location.pathUnderGame({kTarvex, m_flavour.userBatchName});
}

QString LaunchRunner::configFileText(const QString &configText) const
{
    return QStringLiteral("echo") + kCrLf + QStringLiteral("echo Tarvex Bot Launcher") + kCrLf +
           QStringLiteral("echo by ") + creditName() + kCrLf + QStringLiteral("echo") + kCrLf + configText + kCrLf;
}

QString LaunchRunner::batchFileText(const QString &launchCommand)
{
    // The user batch as it stands on disk, where MakeBatch found or made it.
    return m_flavour.launchBatchText(resolveForRead(userBatchFilePath(), m_flavour), launchCommand,
                                     m_processes.findProgram(QStringLiteral("wine")));
}

std::optional<QString> LaunchRunner::startableCommand(const QString &launchCommand, Unstartable *why)
{
    Unstartable unused;
    Unstartable &reason = why ? *why : unused;
    reason = {};
    const QStringList words = QProcess::splitCommand(launchCommand);
    if (words.isEmpty() || words.front().isEmpty())
        return std::nullopt;
    const QString &program = words.front();
    const bool bare =
        !program.contains(QLatin1Char('/')) && !(m_flavour.isWindows() && program.contains(u'\\'));
    QString found;
    if (bare) {
        found = m_processes.findProgram(program);
    } else {
        // A folder given relative to the game directory, which the game starts in.
        const QString path = QDir::isAbsolutePath(program) ? program : m_location.pathUnderGame({program});
        found = resolveForRead(path, m_flavour);
    }
    if (found.isEmpty() || !FileExists(found))
        return std::nullopt;
    if (!m_flavour.isWindows() && !QFileInfo(found).isExecutable()) {
        const bool windowsProgram = found.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
        if (!windowsProgram) {
            reason = {Unstartable::Reason::NotRunnable, found};
            return std::nullopt;
        }
        if (m_processes.findProgram(QStringLiteral("wine")).isEmpty()) {
            reason = {Unstartable::Reason::NoWine, found};
            return std::nullopt;
        }
    }
    return found == program ? launchCommand : replaceCommandProgram(launchCommand, found);
}

bool LaunchRunner::writeText(const QString &path, const QString &text, TextEncoding encoding)
{
    if (refuseUnheld(path, text, encoding))
        return false;
    QString reason;
    if (writeFileAtomically(resolveForWrite(path, m_flavour), encodeText(text, encoding), &reason))
        return true;
    tellNotWritten(path, reason);
    return false;
}

bool LaunchRunner::refuseUnheld(const QString &path, const QString &text, TextEncoding encoding)
{
    const auto unheld = firstUnheldLine(text, encoding);
    if (unheld)
        tellNotWritten(path, unheldTextMessage(*unheld, QFileInfo(path).fileName(), encoding));
    return unheld.has_value();
}

void LaunchRunner::tellNotWritten(const QString &path, const QString &reason)
{
    m_user.message(QStringLiteral("Error writing file"),
                   QStringLiteral("KZM could not write %1: %2").arg(QDir::toNativeSeparators(path), reason),
                   UserSeam::Icon::Critical);
}

void LaunchRunner::reportMissingExecutable(const QString &launchCommand, const Unstartable &why)
{
    QString file = m_location.executable();
    QString directory = m_location.directory();
    // An edited command line may start another program than the game's.
    const QStringList words = QProcess::splitCommand(launchCommand);
    if (!words.isEmpty() && !words.front().isEmpty() && words.front() != m_location.pathUnderGame({file})) {
        const qsizetype cut = std::max(words.front().lastIndexOf(QLatin1Char('/')),
                                       m_flavour.isWindows() ? words.front().lastIndexOf(u'\\') : -1);
        file = words.front().mid(cut + 1);
        directory = cut < 0 ? directory : words.front().left(cut);
    }
    // The file as it stands on disk, which may differ in case from the name stored.
    if (!why.found.isEmpty()) {
        const QFileInfo found(why.found);
        file = found.fileName();
        directory = found.absolutePath();
    }
    switch (why.reason) {
    case Unstartable::Reason::Missing:
        m_user.message(QStringLiteral("Error finding executable used to launch Quake 2"),
                       QStringLiteral("The file ") + file + QStringLiteral(" is not located in your ") +
                           directory + QStringLiteral(" directory. Please select") + kCrLf +
                           QStringLiteral("a different file or locate the executable used to start Quake 2."),
                       UserSeam::Icon::Critical);
        break;
    case Unstartable::Reason::NotRunnable:
        m_user.message(QStringLiteral("Error starting executable used to launch Quake 2"),
                       QStringLiteral("The file ") + file + QStringLiteral(" is in your ") + directory +
                           QStringLiteral(" directory, but it cannot be run: it is not marked as a program.") +
                           kCrLf + QStringLiteral("Make it runnable with the command") + kCrLf +
                           QStringLiteral("chmod +x ") + PlatformFlavour::shellQuoted(why.found) + kCrLf +
                           QStringLiteral("or locate the executable used to start Quake 2."),
                       UserSeam::Icon::Critical);
        break;
    case Unstartable::Reason::NoWine:
        m_user.message(QStringLiteral("Error starting executable used to launch Quake 2"),
                       QStringLiteral("The file ") + file + QStringLiteral(" is in your ") + directory +
                           QStringLiteral(" directory, but it is a Windows program, and wine, which starts it "
                                          "here, is not installed.") +
                           kCrLf +
                           QStringLiteral("Install wine, or locate the executable used to start Quake 2."),
                       UserSeam::Icon::Critical);
        break;
    }
    if (m_hooks.closeEditor)
        m_hooks.closeEditor();
    if (m_hooks.showGameLocation)
        m_hooks.showGameLocation();
}

LaunchRunner::Outcome LaunchRunner::launch(const QString &launchCommand, const QString &configText,
                                           const QStringList &omittedNames)
{
    // Every file of the launch is written into the mod directory, and its name
    // goes into "set game" unquoted: only a plain folder name is launched.
    const QString &mod = m_settings.text(FieldId::cmbGameDir);
    if (const std::optional<QString> fault = modDirectoryFault(mod)) {
        m_user.message(modDirectoryRefusedTitle(),
                       modDirectoryRefusedText(mod, QStringLiteral("the box"), *fault),
                       UserSeam::Icon::Critical);
        return Outcome::NotStarted;
    }
    if (!omittedNames.isEmpty()) {
        m_user.message(
            QStringLiteral("Names left out"),
            QStringLiteral("These names hold a double quote, a line break or a NUL, which the game's "
                           "console cannot take, and were left out of kzm.cfg:") +
                kCrLf + omittedNames.join(kCrLf),
            UserSeam::Icon::Warning);
    }

    // cmd reads the batch in the console's code page, which may lack a
    // letter of a path the ANSI code page has: a batch naming a file that is
    // not there would fail unseen, so that is told before anything is done.
    if (m_settings.isSet(FieldId::chkAddBatch) &&
        refuseUnheld(batchFilePath(), userBatchFilePath() + kCrLf + launchCommand, m_flavour.batchEncoding))
        return Outcome::NotStarted;

    // 1. The bots file and the spawn file.
    if (m_hooks.saveBotsAndSpawn)
        m_hooks.saveBotsAndSpawn();

    // 2. The settings, always into kzm.ini.
    m_where.pointAtProfile();
    QString reason;
    if (!WriteSettings(m_settings, m_location, m_where, &reason)) {
        // The launch goes on; the user learns the settings will not come back.
        m_user.message(QStringLiteral("Error saving settings"),
                       QStringLiteral("KZM could not write %1: %2")
                           .arg(QDir::toNativeSeparators(m_where.profileFilePath()), reason),
                       UserSeam::Icon::Critical);
    }

    // 3. The game directory becomes current. On POSIX the game gets it as its
    // working directory instead, and there is no drive.
    const QString gameDirectory = m_location.directory();
    // On Windows a directory with a drive letter makes that drive current too.
    if (m_flavour.isWindows())
        QDir::setCurrent(gameDirectory);

    // 4. kzm.cfg: starting the game with an old one would run stale settings.
    if (!writeText(configFilePath(), configFileText(configText)))
        return Outcome::NotStarted;

    const QString workingDirectory = resolveForRead(gameDirectory, m_flavour);
    // 5. and 6. Both ways start the program as it was found, and only after
    // it was checked: a script naming a file that is not there, or cannot
    // run, would fail where no one sees it.
    Unstartable why;
    const std::optional<QString> command = startableCommand(launchCommand, &why);
    if (!command) {
        reportMissingExecutable(launchCommand, why);
        return Outcome::NotStarted;
    }
    if (m_settings.isSet(FieldId::chkAddBatch)) {
        const QString batch = batchFilePath();
        if (!writeText(batch, batchFileText(*command), m_flavour.batchEncoding))
            return Outcome::NotStarted;
        if (!m_processes.startBatch(resolveForRead(batch, m_flavour), workingDirectory)) {
            reportMissingExecutable(launchCommand, Unstartable());
            return Outcome::NotStarted;
        }
    } else if (!m_processes.startCommandLine(*command, workingDirectory,
                                             ProcessLauncher::WindowState::Maximized)) {
        reportMissingExecutable(launchCommand, Unstartable());
        return Outcome::NotStarted;
    }

    // 7.
    return m_settings.isSet(FieldId::chkClose) ? Outcome::StartedAndQuit : Outcome::Started;
}

bool LaunchRunner::makeBatch()
{
    for (const QString &path : {userBatchFilePath(), batchFilePath()}) {
        if (FileExists(resolveForRead(path, m_flavour)))
            continue;
        QString reason;
        if (writeFileAtomically(resolveForWrite(path, m_flavour), QByteArray(), &reason))
            continue;
        // The directory is there: the file itself is what cannot be made (a
        // folder of its name, no permission), told as every failed write is.
        if (QFileInfo(resolveForRead(m_location.pathUnderGame({kTarvex}), m_flavour)).isDir()) {
            m_user.message(
                QStringLiteral("Error writing file"),
                QStringLiteral("KZM could not write %1: %2").arg(QDir::toNativeSeparators(path), reason),
                UserSeam::Icon::Critical);
            return false;
        }
        m_user.message(QStringLiteral("Error finding Tarvex directory"),
                       QStringLiteral("KZM cannot find your tarvex Directory. The directory") + kCrLf +
                           QStringLiteral("location is incorrect in KZM or the mod is not installed."),
                       UserSeam::Icon::Critical);
        if (m_hooks.showGameLocation)
            m_hooks.showGameLocation();
        return false;
    }
    return true;
}

} // namespace kzm
