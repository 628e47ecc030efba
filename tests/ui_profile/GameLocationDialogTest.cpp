#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "profile/ui/GameLocationDialog.h"
#include "support/ScriptedUserSeam.h"
#include "support/WindowsFonts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <utility>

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

TEST(GameLocationDialog, WithNoCopyFoundTheListIsHidden)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user);
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->isHidden());
    EXPECT_EQ(found->count(), 0);
}

// The finder tells the copies as it finds them, the dialog already shown:
// the list appears with the first and the dialog grows to hold it.
TEST(GameLocationDialog, CopiesFoundAfterItOpensAreAddedAndShown)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    GameLocationDialog d(fx.location, fx.user);
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->isHidden());
    d.addFoundGame(QStringLiteral("D:\\Games\\Quake2\\quake2.exe"));
    d.addFoundGame(QStringLiteral("E:\\quake2\\quake2.exe"));
    QTRY_VERIFY(found->isVisible());
    ASSERT_EQ(found->count(), 2);
    EXPECT_EQ(found->item(1)->text(), QStringLiteral("E:\\quake2\\quake2.exe"));
    QTRY_VERIFY(d.rect().contains(found->geometry()));
    EXPECT_TRUE(found->selectedItems().isEmpty()) << "nothing is picked until the user picks";
}

TEST(GameLocationDialog, AFoundCopyPickedFillsTheFieldsAsBrowseWouldAndSaveStoresIt)
{
    Fixture fx;
    fx.location.setFirstRun(true);
    const QStringList copies{QStringLiteral("D:\\Games\\Quake2\\quake2.exe"),
                             QStringLiteral("D:\\quake2.exe\\q\\quake2.exe")};
    GameLocationDialog d(fx.location, fx.user, copies);
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found->isVisible());
    ASSERT_EQ(found->count(), 2);
    EXPECT_EQ(found->item(0)->text(), copies[0]);
    EXPECT_EQ(found->item(1)->text(), copies[1]);
    EXPECT_TRUE(d.rect().contains(found->geometry()));
    // Nothing is picked until the user picks: the first-run fields stay empty.
    EXPECT_TRUE(found->selectedItems().isEmpty());
    EXPECT_EQ(fx.field(d, "txtPath"), QStringLiteral("Browse to locate the Q2 Executable"));

    // The directory is cut at the first separator + file name, as Browse cuts it.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {}, found->visualItemRect(found->item(1)).center());
    EXPECT_EQ(fx.field(d, "txtPath"), copies[1]);
    EXPECT_EQ(fx.field(d, "txtExecutable"), QStringLiteral("quake2.exe"));
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("D:"));
    EXPECT_EQ(d.focusWidget(), d.findChild<QPushButton *>(QStringLiteral("cmdSave")));

    // Browsing elsewhere takes the highlight off the list.
    fx.user.answerFile(QStringLiteral("E:/other/q2.exe"));
    d.browse();
    EXPECT_TRUE(found->selectedItems().isEmpty());
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("E:\\other"));

    found->item(0)->setSelected(true);
    EXPECT_EQ(fx.field(d, "txtPathName"), QStringLiteral("D:\\Games\\Quake2"));
    d.save();
    EXPECT_TRUE(fx.user.titles().filter(QStringLiteral("Restart KZM")).isEmpty());
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), QString(), 49),
              QStringLiteral("D:\\Games\\Quake2"));
    EXPECT_EQ(ReadProfileValue(fx.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"), QString(), 49),
              QStringLiteral("quake2.exe"));
}

TEST(GameLocationDialog, APosixCopyPickedTakesEverythingBeforeTheFileAsTheDirectory)
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    test::ScriptedUserSeam user;
    const QString copy = QStringLiteral("/home/ann/.steam/steam/steamapps/common/Quake 2/quake2/quake2");
    GameLocationDialog d(location, user, {copy});
    d.show();
    auto *found = d.findChild<QListWidget *>(QStringLiteral("lstFoundGames"));
    ASSERT_NE(found, nullptr);
    found->item(0)->setSelected(true);
    EXPECT_EQ(location.shownPath(), copy);
    EXPECT_EQ(location.executable(), QStringLiteral("quake2"));
    EXPECT_EQ(location.directory(), QStringLiteral("/home/ann/.steam/steam/steamapps/common/Quake 2/quake2"));
}

namespace {

// The label's lines as its word wrap lays them out at its width and font.
QStringList shownLines(const QLabel &label)
{
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

struct ExampleRow
{
    const char *label;
    const PlatformFlavour *flavour;
    QString example;
};

class FolderLabel : public ::testing::TestWithParam<ExampleRow>
{
};

// At the platform's font, the Windows fonts, and narrower, wider and larger ones.
TEST_P(FolderLabel, ShowsThePlatformsExampleOnItsSecondLine)
{
    const QFont platformFont = QApplication::font();
    QList<QFont> fonts{platformFont};
    for (const auto &[family, points] : {std::pair{"DejaVu Sans", 7}, std::pair{"DejaVu Serif", 12},
                                         std::pair{"DejaVu Sans Mono", 10}, std::pair{"DejaVu Sans", 16}})
        fonts << QFont(QLatin1String(family), points);
    for (const test::WindowsFont &windows : test::windowsFonts())
        fonts << windows.font();
    for (const QFont &font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        QApplication::setFont(font);
        QTemporaryDir program;
        SettingsLocation where{program.path(), GetParam().flavour->separator};
        GameLocation location{where, *GetParam().flavour};
        test::ScriptedUserSeam user;
        GameLocationDialog d(location, user);
        d.show();
        auto *folder = d.findChild<QLabel *>(QStringLiteral("lblFolder"));
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(
            folder->text(),
            QStringLiteral("Browse to find the location of the file you use to start Quake II.           ") +
                GetParam().example);
        EXPECT_EQ(
            shownLines(*folder),
            (QStringList{QStringLiteral("Browse to find the location of the file you use to start Quake II."),
                         GetParam().example}));
        EXPECT_LE(folder->heightForWidth(folder->width()), folder->height()) << "a line is cut off";
        EXPECT_TRUE(d.rect().contains(folder->geometry()));
    }
    QApplication::setFont(platformFont);
}

INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, FolderLabel,
    ::testing::Values(ExampleRow{"Windows", &PlatformFlavour::windows(),
                                 QStringLiteral("( c:\\quake2\\quake2.exe )")},
                      ExampleRow{"Posix", &PlatformFlavour::posix(), QStringLiteral("( ~/quake2/quake2 )")}),
    [](const ::testing::TestParamInfo<ExampleRow> &info) { return std::string(info.param.label); });

} // namespace
