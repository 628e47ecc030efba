#include "app/CommandLine.h"
#include "app/ui/DeferredIconStyle.h"
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QuitAfterFirstFrame.h"
#include "app/ui/ScreenshotTour.h"
#include "bots/BotsStore.h"
#include "game/GameInstallations.h"
#include "launch/SavedSets.h"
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
#include <vector>

namespace {

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char **argv)
{
    // The command line is answered before anything needs a display: with
    // none, Qt is given its offscreen platform, which needs none, for the
    // answer alone. The program is named as it is typed, in Qt's help too.
    std::vector<char *> arguments(argv, argv + argc);
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    const bool display = kzm::displayAvailable(
        given, [](const char *name) { return qEnvironmentVariable(name); },
        !kzm::PlatformFlavour::host().isWindows());
    static char programName[] = "kzm";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    if (!arguments.empty())
        arguments[0] = programName;
    if (!display) {
        arguments.push_back(platformOption);
        arguments.push_back(offscreen);
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    QApplication app(count, arguments.data());
    QApplication::setApplicationName(QStringLiteral("kzm"));
    // What goes wrong is told on standard error, and where a person sees the
    // display (a desktop shortcut has no terminal), in a box as well.
    const bool seen = display && kzm::platformIsSeen(QGuiApplication::platformName());
    kzm::QtUserSeam user;
    const auto refuse = [&](const QString &text, int code) {
        print(stderr, text);
        if (seen)
            user.message(QStringLiteral("KZM"), kzm::refusalForBox(text), kzm::UserSeam::Icon::Critical);
        return code;
    };

    // Qt has taken its own options off by now.
    const kzm::CommandLineRequest request = kzm::parseCommandLine(QCoreApplication::arguments());
    switch (request.action) {
    case kzm::CommandLineRequest::Action::ShowHelp:
    case kzm::CommandLineRequest::Action::ShowVersion:
        print(stdout, request.text);
        return 0;
    case kzm::CommandLineRequest::Action::ShowHelpAll:
        kzm::printHelpAll();
    case kzm::CommandLineRequest::Action::Refuse:
        return refuse(request.text, kzm::CommandLineRequest::usageExitCode);
    case kzm::CommandLineRequest::Action::Run:
        break;
    }

    const kzm::PlatformFlavour &flavour = kzm::PlatformFlavour::host();
    const QString programDirectory = kzm::programDirectory();
    // A set named on the command line must exist before anything is shown.
    std::optional<QString> set;
    if (!request.setName.isEmpty()) {
        const QStringList sets = kzm::SavedSets::findSavesIn(programDirectory, flavour);
        for (const QString &name : sets)
            if (name.compare(request.setName, Qt::CaseInsensitive) == 0)
                set = name;
        if (!set)
            return refuse(kzm::unknownSetMessage(request.setName, sets, programDirectory),
                          kzm::CommandLineRequest::usageExitCode);
    }
    if (!display) {
        print(stderr,
              QStringLiteral("kzm: The window needs a display, and there is none: neither DISPLAY nor "
                             "WAYLAND_DISPLAY names one.\n"));
        return kzm::CommandLineRequest::noDisplayExitCode;
    }

    // Before any widget, so every window uses it.
    QApplication::setStyle(new kzm::DeferredIconStyle);
    // No display name: Qt would append it to every native title bar, which
    // must show each window's caption alone. The desktop entry names the
    // program instead.
    QApplication::setDesktopFileName(QStringLiteral("kzm"));

    const kzm::GameSearch search{
        QDir::homePath(),
        [](const QString &name) { return qEnvironmentVariable(name.toLocal8Bit().constData()); },
        &kzm::SystemRegistry::host(), QString()};
    kzm::SystemProcessLauncher processes;
    // Never deleted: the program saves nothing when it ends, and the system
    // takes its memory back at once, where taking two hundred controls apart
    // one by one only holds up the exit. The application object still closes
    // the windows.
    auto &kzm = *new kzm::KzmApplication(
        {user, processes, flavour, programDirectory,
         [&flavour, &search](const kzm::GameFinder::Found &found, const std::function<bool()> &stopped) {
             kzm::findGameInstallations(flavour, search, found, stopped);
         }});
    user.setParent(&kzm.window());

    // A launch with "Close on Launch" may ask to end before the event loop
    // runs, where QApplication::exit() would do nothing.
    bool quitAsked = false;
    QObject::connect(&kzm, &kzm::KzmApplication::quitRequested, &app, [&] {
        quitAsked = true;
        kzm.window().close();
        QApplication::exit(0);
    });
    const QString tour = kzm::ScreenshotTour::requestedDirectory();
    if (set) {
        // A set to load, maybe to launch at once: everything is read first.
        if (!kzm.start())
            return 1;
        kzm.startWithSavedSet(*set, request.launch);
        if (quitAsked)
            return 0;
        // For start-up measurements: end once the window's first frame is painted.
        if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
            new kzm::QuitAfterFirstFrame(&kzm.window());
        kzm.window().show();
        if (!tour.isEmpty())
            kzm::ScreenshotTour::start(kzm.window(), tour);
        return app.exec();
    }
    // A bots file that cannot be parsed ends the program, as before the window showed.
    QObject::connect(&kzm, &kzm::KzmApplication::startFailed, &app, [&] {
        kzm.window().close();
        QApplication::exit(1);
    });
    if (!tour.isEmpty())
        QObject::connect(&kzm, &kzm::KzmApplication::loaded, &app,
                         [&kzm, tour] { kzm::ScreenshotTour::start(kzm.window(), tour); });
    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
        new kzm::QuitAfterFirstFrame(&kzm.window());
    // For measurements of the whole load: end once everything is read.
    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_LOADED"))
        QObject::connect(
            &kzm, &kzm::KzmApplication::loaded, &app,
            [] {
                kzm::QuitAfterFirstFrame::stampFrame();
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    kzm.startShown();
    return app.exec();
}
