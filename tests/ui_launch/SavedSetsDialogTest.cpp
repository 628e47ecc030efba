/*
 * Sets the list's current row and its highlighted row apart, then clicks the buttons to learn
 * which of the two they read. The scripted user records each message, and the disk, the list
 * widget and names() are compared after a deletion.
 */
#include "launch/SavedSetsWorld.h"
#include "launch/ui/SavedSetsDialog.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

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
    test::SavedSetsWorld s;
    s.touch(QStringLiteral("Alpha.kzm"));
    s.touch(QStringLiteral("Beta.kzm"));
    const auto file = [&](const char *name) {
        return QDir(s.program.path()).filePath(QLatin1String(name) + QStringLiteral(".kzm"));
    };
    SavedSetsDialog dialog(s.sets, s.user, s.sets.FindSaves());
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lstSavedGameFiles"));
    ASSERT_NE(list, nullptr);
    auto *remove = dialog.findChild<QPushButton *>(QStringLiteral("cmdDeleteSettings"));
    auto *load = dialog.findChild<QPushButton *>(QStringLiteral("cmdLoadSettings"));
    ASSERT_EQ(items(list), QStringList({"Alpha", "Beta"}));

    // NoUpdate moves the current row and leaves the selection empty, so both clicks must end in
    // the same request to select a file.
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::mouseClick(load, Qt::LeftButton);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(s.user.titles(), QStringList({"Select a save file", "Select a save file"}));
    EXPECT_TRUE(QFile::exists(file("Alpha")));

    // Beta highlighted, Alpha current: Beta goes, from the disk and the list.
    list->setCurrentRow(1);
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Emptied so that boxes()[0] below is the deletion message.
    s.user.clear();
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(s.user.titles(), QStringList({"Deleted save game"}));
    EXPECT_EQ(s.user.boxes()[0].text, "Beta has been deleted.");
    EXPECT_FALSE(QFile::exists(file("Beta")));
    EXPECT_TRUE(QFile::exists(file("Alpha")));
    EXPECT_EQ(items(list), QStringList({"Alpha"}));
    EXPECT_EQ(dialog.names(), QStringList({"Alpha"}));
}
