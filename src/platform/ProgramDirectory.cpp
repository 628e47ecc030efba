#include "platform/ProgramDirectory.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kzm {

QString userProgramDirectory()
{
    // The generic location rather than AppConfigLocation: the folder must be
    // "kzm" whatever organisation or application name the program sets.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dir = QDir(base).filePath(QStringLiteral("kzm"));
    // A failure shows up at the first write there, which names the file.
    QDir().mkpath(dir);
    return dir;
}

QString programDirectory(const QString &executableDirectory, const PlatformFlavour &flavour)
{
    if (flavour.isWindows())
        return executableDirectory;
    if (!executableDirectory.isEmpty() &&
        FileExists(QDir(executableDirectory).filePath(QStringLiteral("kzm.ini"))))
        return executableDirectory;
    return userProgramDirectory();
}

QString programDirectory()
{
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return programDirectory(QDir::toNativeSeparators(exeDir), PlatformFlavour::host());
}

} // namespace kzm
