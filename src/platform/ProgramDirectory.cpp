#include "platform/ProgramDirectory.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kzm {

namespace {

const QString kProfileName = QStringLiteral("kzm.ini");

// Whether the program can make and replace its files there: tried, as
// neither the folder's name nor its permission bits tell (Program Files
// refuses a program run without elevation; Wine and a USB stick do not).
bool canWriteIn(const QString &directory)
{
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return false;
    QTemporaryFile probe(QDir(directory).filePath(QStringLiteral("kzm-probe-XXXXXX.tmp")));
    if (!probe.open())
        return false;
    const QString profile = QDir(directory).filePath(kProfileName);
    if (!QFileInfo::exists(profile))
        return true;
    QFile existing(profile);
    return existing.open(QIODevice::ReadWrite | QIODevice::Append);
}

// The settings beside the program come along once to the per-user place:
// kzm.ini and the saved sets, never over a file already there.
QStringList carryOver(const QString &from, const QString &to)
{
    QStringList carried;
    for (const QString &name : QDir(from).entryList({kProfileName, QStringLiteral("*.kzm")}, QDir::Files)) {
        const QString target = QDir(to).filePath(name);
        if (!QFileInfo::exists(target) && QFile::copy(QDir(from).filePath(name), target))
            carried << name;
    }
    return carried;
}

QString g_notice;

} // namespace

QString userProgramDirectory(const PlatformFlavour &flavour)
{
    // Not AppConfigLocation: the folder must be "kzm" ("KZM" on Windows)
    // whatever organisation or application name the program sets.
    QString base;
    if (flavour.isWindows()) {
        // The roaming application data folder: AppDataLocation is
        // <roaming>/<organisation>/<application>.
        QString app = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        for (const QString &part : {QCoreApplication::applicationName(), QCoreApplication::organizationName()})
            if (!part.isEmpty() && app.endsWith(QLatin1Char('/') + part))
                app.chop(part.size() + 1);
        base = app;
    } else {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    }
    const QString dir = QDir(base).filePath(flavour.isWindows() ? QStringLiteral("KZM") : QStringLiteral("kzm"));
    // A failure shows up at the first write there, which names the file.
    QDir().mkpath(dir);
    return flavour.isWindows() ? QDir::toNativeSeparators(dir) : dir;
}

QString userProgramDirectory()
{
    return userProgramDirectory(PlatformFlavour::host());
}

ProgramPlace chooseProgramDirectory(const QString &executableDirectory, const PlatformFlavour &flavour)
{
    return chooseProgramDirectory(executableDirectory, flavour, [&flavour] { return userProgramDirectory(flavour); });
}

ProgramPlace chooseProgramDirectory(const QString &executableDirectory, const PlatformFlavour &flavour,
                                    const std::function<QString()> &userDirectory)
{
    const bool besideProfile =
        !executableDirectory.isEmpty() && FileExists(QDir(executableDirectory).filePath(kProfileName));
    if (!flavour.isWindows()) {
        if (besideProfile)
            return {executableDirectory, {}};
        return {userDirectory(), {}};
    }
    if (besideProfile && canWriteIn(executableDirectory))
        return {executableDirectory, {}};
    const QString user = userDirectory();
    const bool userProfile = FileExists(QDir(user).filePath(kProfileName));
    if (!besideProfile && !userProfile && canWriteIn(executableDirectory))
        return {executableDirectory, {}};
    ProgramPlace place{user, {}};
    if (besideProfile && !userProfile) {
        const QStringList carried = carryOver(executableDirectory, user);
        if (carried.contains(kProfileName))
            place.notice = settingsMovedMessage(executableDirectory, user);
    }
    return place;
}

QString programDirectory(const QString &executableDirectory, const PlatformFlavour &flavour)
{
    return chooseProgramDirectory(executableDirectory, flavour).directory;
}

QString settingsMovedMessage(const QString &from, const QString &to)
{
    return QStringLiteral("KZM cannot write its settings in its own folder, %1, so they now live in %2. "
                          "The settings and saved sets found beside the program were carried over there.")
        .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to));
}

QString programDirectory()
{
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const PlatformFlavour &flavour = PlatformFlavour::host();
    ProgramPlace place =
        chooseProgramDirectory(flavour.isWindows() ? QDir::toNativeSeparators(exeDir) : exeDir, flavour);
    if (!place.notice.isEmpty())
        g_notice = place.notice;
    return place.directory;
}

QString takeProgramDirectoryNotice()
{
    return std::exchange(g_notice, QString());
}

} // namespace kzm
