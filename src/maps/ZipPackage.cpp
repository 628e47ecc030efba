#include "maps/ZipPackage.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace kzm {

namespace {

// Beside the program (the Windows install), else in the install's library
// folder beside the program's own (the POSIX install, and the build tree).
ZipModuleOpen loadZipModule()
{
    // Never unloaded: the packages it hands out run its code.
    static QLibrary library;
    const QString programDirectory = QCoreApplication::applicationDirPath();
    QStringList tried;
    for (const QString &directory :
         {programDirectory, programDirectory + QStringLiteral("/../lib/kzm/modules")}) {
        library.setFileName(directory + QStringLiteral("/kzm_zip"));
        if (library.load())
            if (auto open = reinterpret_cast<ZipModuleOpen>(library.resolve(ZipModuleEntryPoint)))
                return open;
        tried << library.errorString();
    }
    qWarning("The .pk3 reader could not be loaded: %s", qUtf8Printable(tried.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

std::unique_ptr<ZipPackage> openZipPackage(const QString &path)
{
    static const ZipModuleOpen open = loadZipModule();
    if (!open)
        return nullptr;
    return std::unique_ptr<ZipPackage>(open(path));
}

} // namespace kzm
