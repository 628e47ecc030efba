#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "profile/ui/GameLocationDialog.h"
#include "support/ScriptedUserSeam.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

struct Fixture
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::windows()};
    test::ScriptedUserSeam user;

    QString field(GameLocationDialog &d, const char *name)
    {
        return d.findChild<QLineEdit *>(QLatin1String(name))->text();
    }
    void storePath(const QString &pth, const QString &exec)
    {
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), pth);
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"), exec);
    }
};

} // namespace

TEST(GameLocationDialog, FirstRunShowsEmptyFieldsThePromptAndNoCloseButton)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user);
    EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("Browse to locate the Q2 Executable"));
    EXPECT_EQ(fx.field(d, "txtExecutable"), QString());
    EXPECT_EQ(fx.field(d, "txtPathName"), QString());
    EXPECT_TRUE(d.findChild<QPushButton *>(QStringLiteral("cmdClose"))->isHidden());
    d.save();
    EXPECT_TRUE(fx.user.boxes().isEmpty()); // no "Restart KZM" before the profile exists
    // Saved empty; the next load reads them back and shows the prompt again.
    EXPECT_EQ(fx.location.shownPath(), QStringLiteral("Browse to locate the Q2 Executable"));
}

TEST(GameLocationDialog, BrowseCutsTheDirectoryAtTheFirstSeparatorAndFileName)
{
    struct Case
    {
        QString chosen, directory, executable;
    };
    const Case cases[] = {
        {QStringLiteral("D:/Games/Quake2/quake2.exe"), QStringLiteral("D:\\Games\\Quake2"), QStringLiteral("quake2.exe")},
        {QStringLiteral("D:/quake2.exe/q/quake2.exe"), QStringLiteral("D:"), QStringLiteral("quake2.exe")},
    };
    for (const Case &c : cases) {
        Fixture fx;
        fx.storePath(QStringLiteral("C:\\q2"), QStringLiteral("quake2.exe"));
        GameLocationDialog d(fx.location, fx.user);
        fx.user.answerFile(c.chosen);
        d.browse();
        ASSERT_EQ(fx.user.boxes().size(), 1);
        const auto &box = fx.user.boxes()[0];
        EXPECT_EQ(box.title, QStringLiteral("Open File"));
        EXPECT_EQ(box.initial, QStringLiteral("C:\\q2"));
        ASSERT_EQ(box.filters.size(), 2);
        EXPECT_EQ(box.filters[0].name, QStringLiteral("Quake II Executable (quake2.exe)"));
        EXPECT_EQ(box.filters[0].patterns, QStringLiteral("*.exe"));
        EXPECT_EQ(box.filters[1].patterns, QStringLiteral("*.*"));
        EXPECT_EQ(fx.field(d, "txtPath"), QString(c.chosen).replace(QLatin1Char('/'), QLatin1Char('\\')));
        EXPECT_EQ(fx.field(d, "txtPathName"), c.directory);
        EXPECT_EQ(fx.field(d, "txtExecutable"), c.executable);
        EXPECT_EQ(fx.location.directory(), c.directory); // in force while the dialog lives
    }
}

TEST(GameLocationDialog, CancelChangesNothingAndCloseDropsABrowsedLocation)
{
    Fixture fx;
    fx.storePath(QStringLiteral("C:\\q2"), QStringLiteral("quake2.exe"));
    {
        GameLocationDialog d(fx.location, fx.user);
        d.browse(); // unscripted: cancelled
        EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("C:\\q2\\quake2.exe"));
        fx.user.answerFile(QStringLiteral("E:/other/q2.exe"));
        d.browse();
        EXPECT_FALSE(d.findChild<QPushButton *>(QStringLiteral("cmdClose"))->isHidden());
        d.reject();
    }
    EXPECT_EQ(fx.location.directory(), QStringLiteral("C:\\q2"));
    EXPECT_EQ(fx.location.executable(), QStringLiteral("quake2.exe"));
}

TEST(GameLocationDialog, SaveStoresTheLocationAndAsksForARestart)
{
    Fixture fx;
    fx.storePath(QStringLiteral("C:\\q2"), QStringLiteral("quake2.exe"));
    GameLocationDialog d(fx.location, fx.user);
    fx.user.answerFile(QStringLiteral("D:/Games/Quake2/quake2.exe"));
    d.browse();
    d.save();
    EXPECT_EQ(fx.user.titles().last(), QStringLiteral("Restart KZM"));
    EXPECT_EQ(fx.user.boxes().last().text,
              QStringLiteral("If you have changed the directory you are running Quake 2 from then you should "
                             "restart KZM."));
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), QString(), 49),
              QStringLiteral("D:\\Games\\Quake2"));
    EXPECT_EQ(fx.location.shownPath(), QStringLiteral("D:\\Games\\Quake2\\quake2.exe"));
}

TEST(GameLocationDialog, AProfileWithoutAPathSectionShowsTheDefaults)
{
    Fixture fx;
    WriteProfileValue(fx.where.profileFilePath(), QStringLiteral("Save"), QStringLiteral("map"), QStringLiteral("x"));
    GameLocationDialog d(fx.location, fx.user);
    EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("c:\\quake2\\quake2.exe"));
}
