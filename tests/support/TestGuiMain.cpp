#include <QApplication>
#include <QDir>
#include <QFont>
#include <QStandardPaths>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#endif

int main(int argc, char **argv)
{
#ifdef Q_OS_WIN
    // CTest reads the list of tests line by line, and the CR of a text-mode
    // stdout would stay in every test suite's name.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // The offscreen platform reads its fonts from one folder, Qt's own unless
    // told: the system's. Wine keeps its fonts outside the Windows folder;
    // the stand-ins' folder holds them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        QString fonts = qEnvironmentVariable("SystemRoot") + QStringLiteral("/Fonts");
        if (QDir(fonts).entryList({QStringLiteral("*.ttf")}, QDir::Files).isEmpty())
            fonts = QStringLiteral(KZM_WINDOWS_FONTS_DIR);
        qputenv("QT_QPA_FONTDIR", QFile::encodeName(fonts));
    }
#endif
    QApplication app(argc, argv);
    // Qt's own dialogs everywhere: a system file dialog has no Qt widgets to
    // drive, and would wait for a user.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
#ifdef Q_OS_WIN
    // Offscreen knows no desktop font and falls back to the first font of
    // its folder: the windows get the Windows desktop's dialog font instead
    // (MS Shell Dlg 2, which is Tahoma 8 pt).
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setFont(QFont(QStringLiteral("Tahoma"), 8));
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
