#include <QCoreApplication>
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
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
