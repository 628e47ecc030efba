// The least a Qt Widgets program of the same shape costs to start: a main
// window holding a five-tab strip, shown, then ended once its first frame is
// painted when KZM_QUIT_WHEN_SHOWN is set, as the launcher is. bench_startup
// measures the launcher's start-up against this program's.
#include "app/ui/QuitAfterFirstFrame.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *tabs = new QTabWidget(&window);
    for (int i = 1; i <= 5; ++i)
        tabs->addTab(new QLabel(QStringLiteral("Page %1").arg(i)), QStringLiteral("Tab %1").arg(i));
    window.setCentralWidget(tabs);
    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
        new kzm::QuitAfterFirstFrame(&window);
    window.show();
    return app.exec();
}
