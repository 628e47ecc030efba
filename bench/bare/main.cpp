// The least a Qt Widgets program of the same shape costs to start: a main
// window holding a five-tab strip, shown, then ended at once when
// KZM_QUIT_WHEN_SHOWN is set, as the launcher is. bench_startup measures the
// launcher's start-up against this program's.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *tabs = new QTabWidget(&window);
    for (int i = 1; i <= 5; ++i)
        tabs->addTab(new QLabel(QStringLiteral("Page %1").arg(i)), QStringLiteral("Tab %1").arg(i));
    window.setCentralWidget(tabs);
    window.show();
    if (qEnvironmentVariableIsSet("KZM_QUIT_WHEN_SHOWN"))
        QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}
