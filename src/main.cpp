#include "app/ui/DeferredIconStyle.h"
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "app/ui/QuitAfterFirstFrame.h"
#include "app/ui/ScreenshotTour.h"
#include "platform/PlatformFlavour.h"
#include "platform/ProgramDirectory.h"
#include "platform/SystemProcessLauncher.h"
#include "platform/ui/QtUserSeam.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Before any widget, so every window uses it.
    QApplication::setStyle(new kzm::DeferredIconStyle);
    QApplication::setApplicationName(QStringLiteral("kzm"));
    // No display name: Qt would append it to every native title bar, which
    // must show each window's caption alone. The desktop entry names the
    // program instead.
    QApplication::setDesktopFileName(QStringLiteral("kzm"));

    kzm::QtUserSeam user;
    kzm::SystemProcessLauncher processes;
    // Never deleted: the program saves nothing when it ends, and the system
    // takes its memory back at once, where taking two hundred controls apart
    // one by one only holds up the exit. The application object still closes
    // the windows.
    auto &kzm = *new kzm::KzmApplication({user, processes, kzm::PlatformFlavour::host(), kzm::programDirectory()});
    user.setParent(&kzm.window());
    QObject::connect(&kzm, &kzm::KzmApplication::quitRequested, &app, [&] {
        kzm.window().close();
        QApplication::exit(0);
    });
    if (!kzm.start())
        return 1;
    // For start-up measurements: end once the window's first frame is painted.
    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
        new kzm::QuitAfterFirstFrame(&kzm.window());
    kzm.window().show();
    if (const QString dir = kzm::ScreenshotTour::requestedDirectory(); !dir.isEmpty())
        kzm::ScreenshotTour::start(kzm.window(), dir);
    return app.exec();
}
