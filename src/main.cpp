#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName(QStringLiteral("frmKZM"));
    window.setWindowTitle(QStringLiteral("Tarvex Bot Launcher"));
    window.show();
    return app.exec();
}
