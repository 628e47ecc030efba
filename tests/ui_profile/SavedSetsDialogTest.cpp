/*
 * Checks that the saved-sets dialog loads and deletes by highlighted row, using real files in a
 * temporary directory. Files are created first, FindSaves turns them into the names given to the
 * dialog, and button clicks then act through SavedSets, whose messages the scripted seam records.
 */
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SavedSets.h"
#include "profile/SettingsLocation.h"
#include "profile/ui/SavedSetsDialog.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

// Member order matters: sets is built from the members above it, and where needs the path of
// program.
struct Sets
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    LaunchSettings settings;
    test::ScriptedUserSeam user;
    SavedSets sets{settings, location, where, user};

    QString file(const QString &name) const { return QDir(program.path()).filePath(name + QStringLiteral(".kzm")); }
    // An empty file is enough for a name to be listed.
    void touch(const QString &name)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

// Reads the rows in display order.
QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Taking the keyboard focus, the list makes a row current without
// highlighting it; Load and Delete act on the highlighted row alone.
TEST(SavedSetsDialog, LoadAndDeleteActOnTheHighlightedRowNotTheCurrentOne)
{
    Sets s;
    s.touch(QStringLiteral("Alpha"));
    s.touch(QStringLiteral("Beta"));
    SavedSetsDialog dialog(s.sets, s.user, s.sets.FindSaves());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstSavedGameFiles"));
    ASSERT_NE(list, nullptr);
    auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("cmdDeleteSettings"));
    auto *load = dialog.findChild<QPushButton *>(QStringLiteral("cmdLoadSettings"));
    ASSERT_EQ(items(list), QStringList({"Alpha", "Beta"}));

    // NoUpdate makes row 0 current and leaves the selection empty.
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::mouseClick(load, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    // One prompt for each of the two clicks, and nothing is deleted.
    EXPECT_EQ(s.user.titles(), QStringList({"Select a save file", "Select a save file"}));
    EXPECT_TRUE(QFile::exists(s.file(QStringLiteral("Alpha"))));

    // Beta highlighted, Alpha current: Beta goes, from the disk and the list.
    list->setCurrentRow(1);
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Forgets the two earlier prompts, so the checks below see this click alone.
    s.user.clear();
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(s.user.titles(), QStringList({"Deleted save game"}));
    EXPECT_EQ(s.user.boxes()[0].text, "Beta has been deleted.");
    EXPECT_FALSE(QFile::exists(s.file(QStringLiteral("Beta"))));
    EXPECT_TRUE(QFile::exists(s.file(QStringLiteral("Alpha"))));
    EXPECT_EQ(items(list), QStringList({"Alpha"}));
    // The dialog's own list of names has to shrink together with the widget's rows.
    EXPECT_EQ(dialog.names(), QStringList({"Alpha"}));
}
