#include "app/ui/NetWindows.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace kzm {

namespace {

struct Loaded
{
    NetWindows *windows = nullptr;
    QString error;
    bool tried = false;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

} // namespace

NetWindows *loadNetWindows(QString *error)
{
    Loaded &state = loaded();
    if (!state.tried) {
        state.tried = true;
        // Never unloaded: its windows run its code. Beside the program (the
        // Windows install), else in the install's library folder beside the
        // program's own (the POSIX install, and the build tree).
        static QLibrary library;
        const QString programDirectory = QCoreApplication::applicationDirPath();
        QStringList tried;
        for (const QString &directory :
             {programDirectory, programDirectory + QStringLiteral("/../lib/kzm/modules")}) {
            library.setFileName(directory + QStringLiteral("/kzm_net"));
            if (library.load()) {
                if (auto entry = reinterpret_cast<NetWindowsEntry>(library.resolve(NetWindowsEntryPoint))) {
                    state.windows = entry();
                    break;
                }
            }
            tried << library.errorString();
        }
        if (!state.windows)
            state.error = tried.join(QStringLiteral("; "));
    }
    if (error)
        *error = state.error;
    return state.windows;
}

bool netWindowsLoaded()
{
    return loaded().windows != nullptr;
}

} // namespace kzm
