/*
 * Pins the rule by which programDirectory picks its folder. With Windows rules it is the folder
 * passed in; with POSIX rules it is that folder when a kzm.ini file lies in it, and otherwise a
 * kzm folder under the user's generic config location. The flavour is an argument, so both sets of
 * rules are tried on one host, while the last test calls the overload without arguments, which
 * follows the host.
 */
#include "platform/ProgramDirectory.h"
#include "platform/PlatformFlavour.h"

#include "support/GameTreeBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::GameTreeBuilder;

namespace {

QString userDirectoryExpected()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kzm"));
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryOnWindows)
{
    GameTreeBuilder tree(QStringLiteral("KZM"));
    EXPECT_EQ(programDirectory(tree.gameDirectory(), PlatformFlavour::windows()), tree.gameDirectory());
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryOfAPortableInstallOnPosix)
{
    GameTreeBuilder tree(QStringLiteral("kzm-portable"));
    tree.addFile(QStringLiteral("kzm.ini"), "[Path]\r\n");
    EXPECT_EQ(programDirectory(tree.gameDirectory(), PlatformFlavour::posix()), tree.gameDirectory());
}

TEST(ProgramDirectory, IsTheUsersConfigFolderNamedKzmOtherwiseOnPosix)
{
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled()) << "a test must never reach the real config";
    GameTreeBuilder tree(QStringLiteral("bin"));
    // A folder named kzm.ini is no profile file.
    tree.addDirectory(QStringLiteral("kzm.ini"));
    const QString dir = programDirectory(tree.gameDirectory(), PlatformFlavour::posix());
    EXPECT_EQ(dir, userDirectoryExpected());
    EXPECT_EQ(QFileInfo(dir).fileName(), QStringLiteral("kzm"));
    EXPECT_TRUE(QFileInfo(dir).isDir()) << "created on demand";
    // No program folder means no kzm.ini to find, so an empty path takes the user's folder as
    // well.
    EXPECT_EQ(programDirectory(QString(), PlatformFlavour::posix()), userDirectoryExpected());
}

TEST(ProgramDirectory, OfThisProgramFollowsTheSameRule)
{
#ifdef Q_OS_WIN
    // applicationDirPath() gives forward slashes even on Windows, so they are turned before
    // comparing.
    EXPECT_EQ(programDirectory(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
#else
    // The test binary's directory holds no kzm.ini.
    ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/kzm.ini")));
    EXPECT_EQ(programDirectory(), userDirectoryExpected());
#endif
}

} // namespace
