/*
 * Runs the whole application against a throwaway game tree and checks how maps are installed by
 * drop or menu, and how map pictures reach the tool tips. Each test builds a Program, queues the
 * answers the user is to give, and only then sends the drop or triggers the menu item. The
 * application asks its questions through the scripted user, which records the boxes for later
 * checks. Results may arrive after the event has returned, so the first check of an outcome is a
 * waiting TRY_ one, and the plain checks after it rely on that wait.
 */
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "launch/LaunchSettings.h"
#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "platform/PlatformFlavour.h"
#include "platform/SystemProcessLauncher.h"
#include "profile/ProfileFile.h"
#include "support/BspMapBuilder.h"
#include "support/GameTreeBuilder.h"
#include "support/MapFileBuilder.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"
#include "support/TryAssert.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

using namespace kzm;
using kzm::test::BspMapBuilder;
using kzm::test::GameTreeBuilder;
using kzm::test::ScriptedUserSeam;

namespace {

// The message ends up as the title in the window's map names label, so each caller passes a
// different text to tell which file the label was read from.
QByteArray mapBytes(const QByteArray &message)
{
    BspMapBuilder map(message);
    map.addRoom(0, 0, 512, 256, 0, 128);
    map.addRoom(512, 64, 768, 192, 32, 160);
    map.addStart("info_player_deathmatch", 64, 64, 24);
    return map.bytes();
}

// The members are destroyed in reverse order, so app, declared last, goes first, while the tree,
// the folder, the user and the launcher it was built with still exist. Keep it last.
struct Program
{
    GameTreeBuilder tree;
    QTemporaryDir programDirectory;
    ScriptedUserSeam user;
    SystemProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;

    Program()
    {
        // The tree has to be complete before start() below. The map "seen" is the one installed
        // map that the picture and replace tests count on.
        tree.addFile(QStringLiteral("baseq2/maps/seen.bsp"), mapBytes("Seen Map"));
        tree.addMod(QStringLiteral("tarvex"));
        const QString profile = QDir(programDirectory.path()).filePath(QStringLiteral("kzm.ini"));
        // The profile is written before the application is built, so that it starts with its game
        // path already set to the temporary tree.
        WriteProfileValue(profile, QStringLiteral("Path"), QStringLiteral("pth"),
                          QDir::toNativeSeparators(tree.gameDirectory()));
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, PlatformFlavour::host(), programDirectory.path(), {}});
        // Each dialog handed to the runner is rejected at once, since nobody is there to close one
        // and a modal dialog would block the test.
        app->setDialogRunner([](QDialog &d) { d.reject(); });
        // A constructor cannot use the ASSERT_ macros, which return from the function, so a failed
        // start is reported here but the test body still runs.
        EXPECT_TRUE(app->start());
        app->window().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&app->window()));
    }
    QString map() const { return app->settings().text(FieldId::cmbMap); }
    // The comparison minds case: the replace test needs "seen" and "SEEN" to count as two names.
    bool offers(const QString &name) const { return app->settings().offered(FieldId::cmbMap).contains(name); }
    // The pack holds two maps and one file that is no map, so that a test can check which map is
    // chosen first, that the other is offered too, and that the text file is mentioned. It lies in
    // a downloads folder, so a map found in baseq2/maps has been installed there.
    QString zipOfMaps()
    {
        const QString path = tree.siblingDirectory(QStringLiteral("downloads")) + QStringLiteral("/pack.zip");
        EXPECT_TRUE(test::WriteZip(path, {{"readme.txt", "read me"},
                                          {"maps/zdm1.bsp", mapBytes("Zipped One")},
                                          {"maps/zdm2.bsp", mapBytes("Zipped Two")}}));
        return path;
    }
    // Imitates a file manager's drop by sending the two events straight to the target. The enter
    // event has to be accepted as well, because in real use Qt delivers no drop to a widget that
    // refused the drag.
    void drop(QWidget *target, const QStringList &files)
    {
        // The events only point to this data and do not own it. It lives until drop() returns, so
        // a handler must take the file paths out during the event, even if the install itself goes
        // on later.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
    }
};

} // namespace

TEST(MapDropAndPicture, AChosenMapShowsItsPictureInTheTipsOfTheMapBoxAndTitles)
{
    Program program;
    MainWindow &window = program.app->window();
    program.app->settings().setText(FieldId::cmbMap, QStringLiteral("seen"));
    auto *box = qobject_cast<QComboBox *>(window.control(FieldId::cmbMap));
    ASSERT_NE(box, nullptr);
    // Taken before a tip is asked for, to prove at the end that showing the picture moves or
    // resizes neither widget.
    const QRect boxBefore = box->geometry(), labelBefore = window.mapNamesLabel()->geometry();
    // The old tip is hidden first on each round, or the box's picture would satisfy the check for
    // the label. The label comes last, so its tip is the one still showing for the text check
    // after the loop.
    for (QWidget *widget : {static_cast<QWidget *>(box), static_cast<QWidget *>(window.mapNamesLabel())}) {
        QToolTip::hideText();
        // The lambda is called anew on each try and so sends a fresh tool tip event each time. A
        // tip asked for before the picture is ready can therefore be followed by one that has it,
        // within ten seconds.
        TRY_ASSERT_TRUE_WITHIN(
            [widget] {
                QHelpEvent event(QEvent::ToolTip, QPoint(3, 3), widget->mapToGlobal(QPoint(3, 3)));
                QCoreApplication::sendEvent(widget, &event);
                return QToolTip::text().contains(QLatin1String("data:image/png;base64,"));
            }(),
            10000);
    }
    // The label's own tip stays below the picture.
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("Name of the map in the map drop down box.")));
    EXPECT_EQ(box->geometry(), boxBefore);
    EXPECT_EQ(window.mapNamesLabel()->geometry(), labelBefore);
    QToolTip::hideText();
}

TEST(MapDropAndPicture, AZipDroppedOnTheWindowIsInstalledAndItsFirstMapChosen)
{
#ifdef Q_OS_WIN
    // Under Wine such a test program (the zip reader loaded, the install's
    // thread used) hangs now and then as it ends, after the test has passed;
    // the zip install itself is covered by MapInstallTest on this platform.
    GTEST_SKIP() << "a test program that installs from a zip hangs at its end under Wine now and then";
#endif
    Program program;
    const QString zip = program.zipOfMaps();
    program.user.answerYes(); // install
    program.drop(&program.app->window(), {zip});

    // The map box changes only as a result of the install, so once zdm1 is chosen the plain checks
    // below can look at the other map, the box and the files without waiting.
    TRY_ASSERT_EQ(program.map(), QStringLiteral("zdm1"));
    EXPECT_TRUE(program.offers(QStringLiteral("zdm2")));
    ASSERT_FALSE(program.user.boxes().isEmpty());
    // The first box is the question put before the install. It names each map with its source and
    // its target below the game folder, the target in the platform's own separators, and also the
    // file that is no map.
    const ScriptedUserSeam::Box &asked = program.user.boxes().first();
    EXPECT_EQ(asked.title, QStringLiteral("Install Maps"));
    EXPECT_TRUE(asked.text.contains(QStringLiteral("pack.zip: maps/zdm1.bsp to ") +
                                    QDir::toNativeSeparators(QStringLiteral("baseq2/maps/zdm1.bsp"))));
    EXPECT_TRUE(asked.text.contains(QStringLiteral("pack.zip: readme.txt")));
    EXPECT_TRUE(QFile::exists(program.tree.path(QStringLiteral("baseq2/maps/zdm2.bsp"))));
    // The title comes from the new file at once.
    TRY_ASSERT_EQ(program.app->window().mapNamesLabel()->text(), QStringLiteral("Zipped One"));
}

TEST(MapDropAndPicture, AZipDroppedOnATextBoxOfTheWindowIsInstalledNotTyped)
{
#ifdef Q_OS_WIN
    // Under Wine such a test program (the zip reader loaded, the install's
    // thread used) hangs now and then as it ends, after the test has passed;
    // the zip install itself is covered by MapInstallTest on this platform.
    GTEST_SKIP() << "a test program that installs from a zip hangs at its end under Wine now and then";
#endif
    Program program;
    auto *fragLimit = qobject_cast<QComboBox *>(program.app->window().control(FieldId::cmbFragL));
    ASSERT_NE(fragLimit, nullptr);
    ASSERT_NE(fragLimit->lineEdit(), nullptr);
    // A line edit takes dropped text by itself, so the text is kept to show that the path of the
    // zip was not inserted.
    const QString typed = fragLimit->currentText();
    program.user.answerYes();
    program.drop(fragLimit->lineEdit(), {program.zipOfMaps()});
    TRY_ASSERT_EQ(program.map(), QStringLiteral("zdm1"));
    EXPECT_EQ(fragLimit->currentText(), typed);
}

TEST(MapDropAndPicture, ADroppedPackagesMapsAreOfferedAndTheFirstChosen)
{
    Program program;
    const QString pak =
        program.tree.siblingDirectory(QStringLiteral("downloads")) + QStringLiteral("/extra.pak");
    {
        // The inner block closes the file, which flushes it to disk, before the application is
        // told to read it.
        QFile file(pak);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::PakBytes(
            {{"maps/pak1st.bsp", mapBytes("First In Pak")}, {"maps/pak2nd.bsp", mapBytes("Second In Pak")}}));
    }
    program.user.answerYes();
    program.drop(&program.app->window(), {pak});
    // A map inside a package is offered by its bare name: maps/pak1st.bsp becomes pak1st. The
    // title checked below has to be read from within the package too.
    TRY_ASSERT_EQ(program.map(), QStringLiteral("pak1st"));
    EXPECT_TRUE(program.offers(QStringLiteral("pak2nd")));
    TRY_ASSERT_EQ(program.app->window().mapNamesLabel()->text(), QStringLiteral("First In Pak"));
}

TEST(MapDropAndPicture, NoAnswerWritesNothing)
{
    Program program;
    program.user.answerNo();
    program.drop(&program.app->window(), {program.zipOfMaps()});
    // Waiting for the box makes sure the question was really put; without it the checks below
    // would also pass if the drop had been ignored.
    TRY_ASSERT_EQ(program.user.boxes().size(), 1);
    EXPECT_FALSE(QFile::exists(program.tree.path(QStringLiteral("baseq2/maps/zdm1.bsp"))));
    EXPECT_FALSE(program.offers(QStringLiteral("zdm1")));
}

TEST(MapDropAndPicture, TheFileMenuItemInstallsThroughTheFileDialog)
{
    Program program;
    auto *item = program.app->window().findChild<QAction *>(QStringLiteral("mnuInstallMaps"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("&Install Maps..."));
    const QString bsp =
        program.tree.siblingDirectory(QStringLiteral("downloads")) + QStringLiteral("/menu1.bsp");
    {
        QFile file(bsp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mapBytes("From The Menu"));
    }
    // The answers are queued in the order the boxes come: first the file dialog, then the install
    // question.
    program.user.answerFile(bsp);
    program.user.answerYes();
    item->trigger();
    EXPECT_EQ(program.user.boxes().first().kind, ScriptedUserSeam::Kind::FileOpen);
    TRY_ASSERT_EQ(program.map(), QStringLiteral("menu1"));
}

TEST(MapDropAndPicture, DroppedOnMapsTheMapsAreOfferedThereToo)
{
    Program program;
    // The dialog is shown first, as the pointer fetched next has to be a real dialog to drop on.
    program.app->maps().showAddMap();
    AddRemoveMapsDialog *dialog = program.app->maps().addMapDialog();
    ASSERT_NE(dialog, nullptr);
    // A map rather than a .zip: under Wine a program that has loaded the
    // zip reader while this dialog is open now and then hangs as it ends.
    const QString bsp =
        program.tree.siblingDirectory(QStringLiteral("downloads")) + QStringLiteral("/listed.bsp");
    {
        QFile file(bsp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mapBytes("Dropped On The List"));
    }
    program.user.answerYes();
    program.drop(dialog, {bsp});
    TRY_ASSERT_EQ(program.map(), QStringLiteral("listed"));
    TRY_ASSERT_EQ(program.app->window().mapNamesLabel()->text(), QStringLiteral("Dropped On The List"));
    dialog->hide();
}

TEST(MapDropAndPicture, AMapThereAlreadyIsReplacedOnlyWhenThePlayerSaysSo)
{
    Program program;
    const QString downloads = program.tree.siblingDirectory(QStringLiteral("downloads"));
    // The name differs from the installed seen.bsp in case only, yet it has to count as the same
    // map.
    const QString bsp = downloads + QStringLiteral("/SEEN.bsp");
    {
        QFile file(bsp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mapBytes("Seen Again"));
    }
    program.app->settings().setText(FieldId::cmbMap, QStringLiteral("seen"));
    // Waiting for the old title first proves that "Seen Again" at the end comes from the new file.
    TRY_ASSERT_EQ(program.app->window().mapNamesLabel()->text(), QStringLiteral("Seen Map"));
    program.user.answerYes(); // install
    program.user.answerYes(); // replace
    program.drop(&program.app->window(), {bsp});
    TRY_ASSERT_EQ(program.user.boxes().size(), 2);
    EXPECT_EQ(program.user.boxes()[1].title, QStringLiteral("Replace File"));
    // No is the default button, so a careless Enter does not replace a map.
    EXPECT_TRUE(program.user.boxes()[1].defaultNo);
    TRY_ASSERT_TRUE(QFile::exists(program.tree.path(QStringLiteral("baseq2/maps/seen.bsp.bak"))));
    // Windows replaces the file under its name; on POSIX the game opens the
    // map as spelled, so the new spelling is the one offered and chosen, and
    // the old one, left only as the backup, is no longer offered.
    const bool windows = PlatformFlavour::host().isWindows();
    const QString written = windows ? QStringLiteral("seen") : QStringLiteral("SEEN");
    EXPECT_TRUE(QFile::exists(program.tree.path(QStringLiteral("baseq2/maps/") + written + QStringLiteral(".bsp"))));
    TRY_ASSERT_EQ(program.map(), written);
    EXPECT_EQ(program.offers(QStringLiteral("seen")), windows);
    TRY_ASSERT_EQ(program.app->window().mapNamesLabel()->text(), QStringLiteral("Seen Again"));
}

TEST(MapDropAndPicture, ARefusedDropIsToldWithItsReason)
{
    Program program;
    const QString bsp =
        program.tree.siblingDirectory(QStringLiteral("downloads")) + QStringLiteral("/a+b.bsp");
    {
        QFile file(bsp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mapBytes("Plus"));
    }
    // No answer is queued, because a refused file leads to a message and not to a question. The
    // content is built as in the other tests, so only the name a+b can be the cause.
    program.drop(&program.app->window(), {bsp});
    TRY_ASSERT_EQ(program.user.boxes().size(), 1);
    EXPECT_EQ(program.user.boxes()[0].title, QStringLiteral("Maps not installed"));
    EXPECT_TRUE(program.user.boxes()[0].text.contains(QStringLiteral("a+b.bsp: ")));
    EXPECT_FALSE(program.offers(QStringLiteral("a+b")));
}

TEST(MapDropAndPicture, EachUserMapInMapsShowsItsPictureInItsTip)
{
    Program program;
    program.app->maps().showAddMap();
    AddRemoveMapsDialog *dialog = program.app->maps().addMapDialog();
    ASSERT_NE(dialog, nullptr);
    auto *list = dialog->findChild<QListWidget *>(QStringLiteral("lstUserMaps"));
    ASSERT_NE(list, nullptr);
    list->addItem(QStringLiteral("seen"));
    // The item's rectangle is asked for only once the list is visible and laid out.
    TRY_ASSERT_TRUE(list->isVisible());
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // Item views get their tool tip events on the viewport, and visualItemRect() is in its
    // coordinates, so both the event and the point belong to it and not to the list.
    QWidget *viewport = list->viewport();
    const auto hovered = [viewport, at] {
        QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &event);
        return QToolTip::text().contains(QLatin1String("data:image/png;base64,"));
    };
    TRY_ASSERT_TRUE_WITHIN(hovered(), 10000);
    QToolTip::hideText();
    dialog->hide();
}
