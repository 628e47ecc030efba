/*
 * Checks which folder is chosen for the settings, under the Windows rule and the POSIX rule. The
 * rule comes in as a PlatformFlavour, so most tests can try either one on any system. A temporary
 * tree plays the program's folder. The Windows table also passes in a user folder of its own,
 * while the other tests that need one go through QStandardPaths and rely on its test mode to stay
 * away from real settings.
 */
#include "platform/ProgramDirectory.h"
#include "platform/PlatformFlavour.h"

#include "support/GameTreeBuilder.h"
#include "support/ReadOnlyDirectory.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>

using namespace kzm;
using kzm::test::GameTreeBuilder;

namespace {

// The generic location has no application name in it, so the result does not depend on what the
// test binary is called.
QString userDirectoryExpected()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("kzm"));
}

// A file that cannot be opened gives a marker instead of nothing, so that a failed comparison
// tells a missing file from an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The folder must exist, as opening a file does not create it. A failed assertion leaves only this
// function and the caller goes on. The bytes are on disk once the file object is gone, at the
// return.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// On Windows the program's folder is tried: an install for every user sits
// in Program Files, which a program run without elevation cannot write.
struct WindowsPlaceRow
{
    // Also the source of the test's name, so two rows must differ in letters or digits and not in
    // punctuation alone.
    const char *what;
    bool programFolderWritable;
    // Puts a saved set, duel.kzm, there along with kzm.ini.
    bool iniBeside;
    bool userHasSettings;
    bool expectBeside;  // else the user's roaming folder
    bool expectCarried; // kzm.ini and the sets copied over, and the user told
};

void PrintTo(const WindowsPlaceRow &row, std::ostream *out)
{
    *out << row.what;
}

class WindowsPlace : public ::testing::TestWithParam<WindowsPlaceRow>
{
};

TEST_P(WindowsPlace, IsBesideTheProgramOnlyWhereItCanWriteThere)
{
    const WindowsPlaceRow &row = GetParam();
    const PlatformFlavour &windows = PlatformFlavour::windows();
    // The user's roaming folder of this test alone: the rows run side by side.
    QTemporaryDir roaming;
    const QString user = roaming.filePath(QStringLiteral("KZM"));
    const auto userDirectory = [&user] { return user; };
    GameTreeBuilder tree(QStringLiteral("Program Files/KZM/bin"));
    const QString beside = tree.gameDirectory();
    // The two places get different paths, C:\quake2 here and D:\mine for the user, so the bytes
    // tell later which file is left.
    if (row.iniBeside) {
        putFile(QDir(beside).filePath(QStringLiteral("kzm.ini")), "[Path]\r\npth=C:\\quake2\r\n");
        putFile(QDir(beside).filePath(QStringLiteral("duel.kzm")), "[Save]\r\nmap=q2dm1\r\n");
    }
    // Made for each row, so that "no settings" means an empty folder and not a missing one.
    QDir().mkpath(user);
    if (row.userHasSettings)
        putFile(QDir(user).filePath(QStringLiteral("kzm.ini")), "[Path]\r\npth=D:\\mine\r\n");
    // The folder is locked only after its files are in place. Declared after the tree, the lock is
    // also gone before the tree is.
    std::optional<test::ReadOnlyDirectory> readOnly;
    if (!row.programFolderWritable) {
        readOnly.emplace(beside);
        // Some users, such as root on POSIX, can write whatever the permissions say; the row would
        // then test the wrong case.
        if (!readOnly->holds())
            GTEST_SKIP() << "the folder cannot be made read-only here: " << readOnly->how().toStdString();
    }

    const ProgramPlace place = chooseProgramDirectory(beside, windows, userDirectory);
    EXPECT_EQ(place.directory, row.expectBeside ? beside : user);
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(beside).entryList(QDir::Files).size(), row.iniBeside ? 2 : 0);
    if (row.expectCarried) {
        // The count above still found both files beside the program, so these are copies and the
        // originals stay.
        EXPECT_EQ(fileBytes(QDir(user).filePath(QStringLiteral("kzm.ini"))), "[Path]\r\npth=C:\\quake2\r\n");
        EXPECT_EQ(fileBytes(QDir(user).filePath(QStringLiteral("duel.kzm"))), "[Save]\r\nmap=q2dm1\r\n");
        EXPECT_EQ(place.notice, settingsMovedMessage(beside, user));
        EXPECT_TRUE(place.notice.contains(QDir::toNativeSeparators(user))) << place.notice.toStdString();
        // Once there, the settings stay there: nothing more is carried or told.
        const ProgramPlace again = chooseProgramDirectory(beside, windows, userDirectory);
        // This second call meets the same state as the table's last row: a locked folder and a
        // kzm.ini in both places.
        EXPECT_EQ(again.directory, user);
        EXPECT_TRUE(again.notice.isEmpty());
    } else {
        EXPECT_TRUE(place.notice.isEmpty()) << place.notice.toStdString();
        // The test puts duel.kzm beside the program only, so finding it here would mean that
        // something was copied.
        EXPECT_FALSE(QFileInfo::exists(QDir(user).filePath(QStringLiteral("duel.kzm"))));
        if (row.userHasSettings) {
            EXPECT_EQ(fileBytes(QDir(user).filePath(QStringLiteral("kzm.ini"))), "[Path]\r\npth=D:\\mine\r\n");
        }
    }
}

TEST(ProgramDirectory, OfTheUserOnWindowsIsKzmInTheRoamingApplicationData)
{
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled()) << "a test must never reach the real settings";
    const QString dir = userProgramDirectory(PlatformFlavour::windows());
    EXPECT_EQ(QFileInfo(dir).fileName(), QStringLiteral("KZM"));
    EXPECT_TRUE(QFileInfo(dir).isDir()) << "created on demand";
    // Beside the folders of every other program, never inside one of ours.
    QString roaming = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // AppDataLocation ends in the application's own name. Cutting it off, with its slash, gives
    // the folder that KZM is expected in.
    if (roaming.endsWith(QLatin1Char('/') + QCoreApplication::applicationName()))
        roaming.chop(QCoreApplication::applicationName().size() + 1);
    EXPECT_EQ(QDir::fromNativeSeparators(dir), QDir(roaming).filePath(QStringLiteral("KZM")));
}

// The program's folder wins only if it can be written and either holds a kzm.ini or the user has
// none. Settings are carried over in one case only: the folder is locked, it holds a kzm.ini and
// the user has none.
INSTANTIATE_TEST_SUITE_P(
    Installs, WindowsPlace,
    ::testing::Values(
        WindowsPlaceRow{.what = "a portable copy on its first start", .programFolderWritable = true,
                        .iniBeside = false, .userHasSettings = false, .expectBeside = true,
                        .expectCarried = false},
        WindowsPlaceRow{.what = "a portable copy with its settings", .programFolderWritable = true,
                        .iniBeside = true, .userHasSettings = true, .expectBeside = true,
                        .expectCarried = false},
        WindowsPlaceRow{.what = "a writable folder without settings, the user's own there",
                        .programFolderWritable = true, .iniBeside = false, .userHasSettings = true,
                        .expectBeside = false, .expectCarried = false},
        WindowsPlaceRow{.what = "Program Files on the first start", .programFolderWritable = false,
                        .iniBeside = false, .userHasSettings = false, .expectBeside = false,
                        .expectCarried = false},
        WindowsPlaceRow{.what = "Program Files holding a kzm.ini", .programFolderWritable = false,
                        .iniBeside = true, .userHasSettings = false, .expectBeside = false,
                        .expectCarried = true},
        WindowsPlaceRow{.what = "Program Files holding a kzm.ini, the user's own already there",
                        .programFolderWritable = false, .iniBeside = true, .userHasSettings = true,
                        .expectBeside = false, .expectCarried = false}),
    [](const ::testing::TestParamInfo<WindowsPlaceRow> &info) {
        // Test names may not hold blanks or dots, so "Program Files holding a kzm.ini" becomes
        // ProgramFilesholdingakzmini. The cast is needed because isalnum is not defined for
        // negative values.
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST(ProgramDirectory, IsTheExecutablesDirectoryOfAPortableInstallOnPosix)
{
    GameTreeBuilder tree(QStringLiteral("kzm-portable"));
    // The file's presence is what marks a portable install here; it holds no settings at all.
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
    // With no executable folder to look in, the choice also falls on the user's folder.
    EXPECT_EQ(programDirectory(QString(), PlatformFlavour::posix()), userDirectoryExpected());
}

// Without arguments the function has to find the executable's folder and the platform's rule by
// itself.
TEST(ProgramDirectory, OfThisProgramFollowsTheSameRule)
{
#ifdef Q_OS_WIN
    // The tests' folder can be written, and the user has no settings in
    // test mode.
    EXPECT_EQ(programDirectory(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
#else
    // The test binary's directory holds no kzm.ini.
    ASSERT_FALSE(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/kzm.ini")));
    EXPECT_EQ(programDirectory(), userDirectoryExpected());
#endif
}

} // namespace
