#include "app/CommandLine.h"
#include "app/ui/DeferredIconStyle.h"
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QuitAfterFirstFrame.h"
#include "app/ui/ScreenshotTour.h"
#include "bots/BotsStore.h"
#include "game/GameInstallations.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProgramDirectory.h"
#include "platform/SystemProcessLauncher.h"
#include "platform/SystemRegistry.h"
#include "platform/ui/QtUserSeam.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Qt has taken its own options off by now.
    const kzm::CommandLineRequest request = kzm::parseCommandLine(QCoreApplication::arguments());
    switch (request.action) {
    case kzm::CommandLineRequest::Action::ShowHelp:
    case kzm::CommandLineRequest::Action::ShowVersion:
        print(stdout, request.text);
        return 0;
    case kzm::CommandLineRequest::Action::Refuse:
        print(stderr, request.text);
        return kzm::CommandLineRequest::usageExitCode;
    case kzm::CommandLineRequest::Action::Run:
        break;
    }

    // Before any widget, so every window uses it.
    QApplication::setStyle(new kzm::DeferredIconStyle);
    QApplication::setApplicationName(QStringLiteral("kzm"));
    // No display name: Qt would append it to every native title bar, which
    // must show each window's caption alone. The desktop entry names the
    // program instead.
    QApplication::setDesktopFileName(QStringLiteral("kzm"));

    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    const kzm::GameSearch search{QDir::homePath(),
                                 [](const QString &name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); },
                                 &kzm::SystemRegistry::host(), QString()};
    kzm::QtUserSeam user;
    kzm::SystemProcessLauncher processes;
    // Never deleted: the program saves nothing when it ends, and the system
    // takes its memory back at once, where taking two hundred controls apart
    // one by one only holds up the exit. The application object still closes
    // the windows.
    auto &kzm = *new kzm::KzmApplication({user, processes, flavour, kzm::programDirectory(),
                                          [&flavour, &search] { return kzm::findGameInstallations(flavour, search); }});
    user.setParent(&kzm.window());

    // A set named on the command line must exist before anything is shown.
    std::optional<QString> set;
    if (!request.setName.isEmpty()) {
        set = kzm.savedSetNamed(request.setName);
        if (!set) {
            kzm.bots().endPrefetch();
            print(stderr, kzm::unknownSetMessage(request.setName, kzm.savedSetNames(), kzm.settingsLocation().programDirectory()));
            return kzm::CommandLineRequest::usageExitCode;
        }
    }

    // A launch with "Close on Launch" may ask to end before the event loop
    // runs, where QApplication::exit() would do nothing.
    bool quitAsked = false;
    QObject::connect(&kzm, &kzm::KzmApplication::quitRequested, &app, [&] {
        quitAsked = true;
        kzm.window().close();
        QApplication::exit(0);
    });
    if (!kzm.start())
        return 1;
    if (set)
        kzm.startWithSavedSet(*set, request.launch);
    if (quitAsked)
        return 0;
    // For start-up measurements: end once the window's first frame is painted.
    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
        new kzm::QuitAfterFirstFrame(&kzm.window());
    kzm.window().show();
    if (const QString dir = kzm::ScreenshotTour::requestedDirectory(); !dir.isEmpty())
        kzm::ScreenshotTour::start(kzm.window(), dir);
    return app.exec();
}
