#include "platform/ui/QtUserSeam.h"

#include "support/GameTreeBuilder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kzm;
using kzm::test::GameTreeBuilder;

namespace {

// Acts on the next modal box once it is up, from inside its event loop; the
// box is closed by the action, so the call under test returns. A dialog
// already up is not the box.
void whenBoxShows(std::function<void(QWidget *)> act, const QWidget *alreadyUp = nullptr)
{
    // The application owns the timer because this function returns before the box exists. Nothing
    // fires until the call under test starts an event loop.
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    // The captures are copies, since the parameters are gone when the timer fires. What act itself
    // captures by reference, such as a test's locals, must still be alive while the box is up.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act, alreadyUp] {
        QWidget *box = QApplication::activeModalWidget();
        // Leaves the timer running for another try in 5 ms: a box may be modal already but not yet
        // on screen.
        if (!box || box == alreadyUp || !box->isVisible())
            return;
        // Stopped before act runs, so a tick in an event loop that act starts cannot run it twice.
        // The timer is still emitting its signal here, hence deleteLater rather than delete.
        timer->stop();
        timer->deleteLater();
        // If act's closing of the box also destroys it, the guard turns null and the cast below
        // gives null, so a dead box is not touched.
        QPointer<QWidget> guard(box);
        act(box);
        // A failed check inside act must not leave the test blocked on the box.
        if (auto *dialog = qobject_cast<QDialog *>(guard.data()); dialog && dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// Records what the desktop services were asked to open, instead of opening it.
class UrlRecorder final : public QObject
{
    Q_OBJECT
public:
    // In the order the requests arrive, which the test relies on when it reads them by index.
    QList<QUrl> urls;
public slots:
    // Called by its name through the meta-object system, so it has to stay a slot that takes a
    // QUrl and is named as in the setUrlHandler call.
    void open(const QUrl &url) { urls.append(url); }
};

struct IconRow
{
    UserSeam::Icon icon;
    QMessageBox::Icon expected;
};

class MessageIcons : public ::testing::TestWithParam<IconRow>
{
};

TEST_P(MessageIcons, ShowsTitleTextIconAndOneOkButton)
{
    QWidget owner;
    QtUserSeam seam(&owner);
    // An ASSERT inside the lambda leaves only the lambda, not the test. This flag, checked after
    // the call, shows that a box came up and was a QMessageBox.
    bool seen = false;
    whenBoxShows([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        seen = true;
        EXPECT_EQ(box->parentWidget(), &owner);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Error finding Tarvex directory"));
        EXPECT_EQ(box->text(), QStringLiteral("KZM cannot find your tarvex Directory.\r\nSecond line."));
        EXPECT_EQ(box->icon(), GetParam().expected);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        // The click ends the box's event loop, and that lets seam.message return.
        box->button(QMessageBox::Ok)->click();
    });
    seam.message(QStringLiteral("Error finding Tarvex directory"),
                 QStringLiteral("KZM cannot find your tarvex Directory.\r\nSecond line."), GetParam().icon);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Icons, MessageIcons,
                         ::testing::Values(IconRow{UserSeam::Icon::None, QMessageBox::NoIcon},
                                           IconRow{UserSeam::Icon::Information, QMessageBox::Information},
                                           IconRow{UserSeam::Icon::Warning, QMessageBox::Warning},
                                           IconRow{UserSeam::Icon::Critical, QMessageBox::Critical},
                                           IconRow{UserSeam::Icon::Question, QMessageBox::Question}));

// One question put to the user. The default and the click vary separately, so the rows show that
// the answer follows the button pressed: with No as the default, a click on Yes still gives true.
struct QuestionRow
{
    bool defaultNo;
    QMessageBox::StandardButton expectedDefault;
    QMessageBox::StandardButton clicked; // NoButton: the box is closed without an answer
    bool expectedAnswer;
};

class Questions : public ::testing::TestWithParam<QuestionRow>
{
};

TEST_P(Questions, OffersYesAndNoWithTheAskedDefault)
{
    QtUserSeam seam;
    const QuestionRow row = GetParam();
    whenBoxShows([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        // The two getters return different pointer types, so the default button is cast to the
        // base class before the comparison.
        EXPECT_EQ(static_cast<QAbstractButton *>(box->defaultButton()), box->button(row.expectedDefault));
        if (row.clicked == QMessageBox::NoButton)
            box->reject();
        else
            box->button(row.clicked)->click();
    });
    EXPECT_EQ(seam.askYesNo(QStringLiteral("Delete"), QStringLiteral("Delete it?"), UserSeam::Icon::Question,
                            row.defaultNo),
              row.expectedAnswer);
}

// In the last row Yes is the default and the box is closed unanswered: the result has to be false,
// so closing never counts as taking the default.
INSTANTIATE_TEST_SUITE_P(Answers, Questions,
                         ::testing::Values(QuestionRow{true, QMessageBox::No, QMessageBox::Yes, true},
                                           QuestionRow{true, QMessageBox::No, QMessageBox::No, false},
                                           QuestionRow{false, QMessageBox::Yes, QMessageBox::No, false},
                                           QuestionRow{false, QMessageBox::Yes, QMessageBox::Yes, true},
                                           QuestionRow{false, QMessageBox::Yes, QMessageBox::NoButton,
                                                       false}));

TEST(QtUserSeam, InputBoxOffersTheInitialTextAndGivesTheTypedOne)
{
    QWidget owner;
    QtUserSeam seam;
    // The parent is set after construction, so the box below can only belong to owner if the seam
    // looks its parent up when it is asked.
    seam.setParent(&owner);
    EXPECT_EQ(seam.parent(), &owner);
    whenBoxShows([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &owner);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save Settings"));
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Name of the set:"));
        EXPECT_EQ(dialog->textValue(), QStringLiteral("mine"));
        dialog->setTextValue(QStringLiteral("duel night"));
        dialog->accept();
    });
    EXPECT_EQ(seam.askText(QStringLiteral("Save Settings"), QStringLiteral("Name of the set:"),
                           QStringLiteral("mine")),
              std::optional<QString>(QStringLiteral("duel night")));

    // A rejected box gives no value at all, not the initial text "x" that was on offer.
    whenBoxShows([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(seam.askText(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("x")), std::nullopt);
}

TEST(QtUserSeam, InputBoxGivesAnEmptyTextWhenAcceptedEmpty)
{
    QtUserSeam seam;
    whenBoxShows([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(QString());
        dialog->accept();
    });
    // The optional holds a value, the empty text, and so differs from the nullopt of a cancelled
    // box. A caller can tell "cleared and accepted" from "cancelled", and the initial "x" does not
    // come back.
    EXPECT_EQ(seam.askText(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("x")),
              std::optional<QString>(QString()));
}

TEST(QtUserSeam, FileDialogHasTitleDirectoryAndFiltersWithTheFirstSelected)
{
    GameTreeBuilder tree;
    tree.addGameExecutable();
    QtUserSeam seam;
    const QList<UserSeam::FileFilter> filters{
        {QStringLiteral("Quake II Executable (quake2)"), QStringLiteral("quake2* q2pro* *.exe")},
        {QStringLiteral("All Files"), QStringLiteral("*")}};
    whenBoxShows([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open File"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link, which would give one directory two spellings.
        EXPECT_EQ(QFileInfo(dialog->directory().absolutePath()).canonicalFilePath(),
                  QFileInfo(tree.gameDirectory()).canonicalFilePath());
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{"Quake II Executable (quake2) (quake2* q2pro* *.exe)", "All Files (*)"}));
        // The first filter is the one preselected, and it reads without its patterns, unlike the
        // entries of nameFilters() above.
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("Quake II Executable (quake2)"));
        // What the user reads: the names alone, as the program gives them.
        if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
            QStringList shown;
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
            EXPECT_EQ(shown, (QStringList{"Quake II Executable (quake2)", "All Files"}));
        } else {
            // The box is an inner widget of Qt's own dialog, looked up by its object name. Without
            // it the names shown cannot be checked, so its absence fails the test instead of
            // passing unnoticed.
            ADD_FAILURE() << "the dialog's file type box was not found";
        }
        dialog->selectFile(tree.path(QStringLiteral("quake2")));
        // accept() is protected in QFileDialog, so it is called by name as a slot. In ExistingFile
        // mode it closes the dialog only for a file that exists, which is why the tree was given
        // an executable first.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto chosen = seam.openFileName(QStringLiteral("Open File"), tree.gameDirectory(), filters);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(),
              QFileInfo(tree.path(QStringLiteral("quake2"))).canonicalFilePath());

    whenBoxShows([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(seam.openFileName(QStringLiteral("Open File"), tree.gameDirectory(), filters), std::nullopt);
}

// One kind of box and the call that raises it. The label becomes part of the test's name, so it
// must be unique and hold only letters, digits or underscores.
struct AskRow
{
    const char *label;
    std::function<void(QtUserSeam &)> ask;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a row, as a
// std::function has no readable form.
void PrintTo(const AskRow &row, std::ostream *out)
{
    *out << row.label;
}

class BoxOwner : public ::testing::TestWithParam<AskRow>
{
};

// The main window is the seam's parent, and a dialog is up over it: every
// kind of box belongs to the dialog, or it could open behind it.
TEST_P(BoxOwner, IsTheDialogUpWhenTheBoxIsAsked)
{
    QWidget main;
    main.setObjectName(QStringLiteral("frmKZM"));
    main.show();
    QtUserSeam seam(&main);
    // In the second pass the dialog exists but is never shown, so a hidden dialog must not be
    // taken as the owner.
    for (const bool dialogUp : {true, false}) {
        QDialog dialog(&main);
        if (dialogUp) {
            // Shown with show() and not exec(), so the test goes on while the dialog is up; the
            // modality makes it the application's active modal widget.
            dialog.setWindowModality(Qt::ApplicationModal);
            dialog.show();
            dialog.activateWindow();
        }
        QWidget *const expected = dialogUp ? static_cast<QWidget *>(&dialog) : &main;
        QWidget *owner = nullptr;
        // Without &dialog as the widget already up, the helper would take the open dialog for the
        // box. The action only notes the parent; the helper then rejects the box, which ends the
        // call.
        whenBoxShows([&](QWidget *box) { owner = box->parentWidget(); }, &dialog);
        GetParam().ask(seam);
        EXPECT_EQ(owner, expected) << (dialogUp ? "over a dialog" : "over the main window alone");
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BoxOwner,
    ::testing::Values(
        AskRow{"Message",
               [](QtUserSeam &s) { s.message(QStringLiteral("t"), QStringLiteral("x"), UserSeam::Icon::Warning); }},
        AskRow{"Question",
               [](QtUserSeam &s) {
                   s.askYesNo(QStringLiteral("t"), QStringLiteral("x?"), UserSeam::Icon::Question, true);
               }},
        AskRow{"InputBox",
               [](QtUserSeam &s) {
                   s.askText(QStringLiteral("New Bot Name"), QStringLiteral("Name:"), QString());
               }},
        AskRow{"FileDialog",
               [](QtUserSeam &s) { s.openFileName(QStringLiteral("Open File"), QString(), {}); }}),
    [](const ::testing::TestParamInfo<AskRow> &info) { return std::string(info.param.label); });

TEST(QtUserSeam, FilterTextJoinsNameAndPatternsBySemicolons)
{
    // The patterns are added in brackets even when the name already ends in brackets of its own,
    // as "(quake2.exe) (*.exe)" shows.
    EXPECT_EQ(
        QtUserSeam::filterText({{QStringLiteral("Quake II Executable (quake2.exe)"), QStringLiteral("*.exe")},
                                {QStringLiteral("All Files"), QStringLiteral("*.*")}}),
        QStringLiteral("Quake II Executable (quake2.exe) (*.exe);;All Files (*.*)"));
    // No filters give an empty text with no stray separator.
    EXPECT_EQ(QtUserSeam::filterText({}), QString());
}

TEST(QtUserSeam, OpensAddressesAsThemselvesAndPathsAsLocalFiles)
{
    UrlRecorder recorder;
    for (const char *scheme : {"mailto", "http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "open");
    QtUserSeam seam;
    seam.openWithSystem(QStringLiteral("mailto:kzm@example.org"));
    seam.openWithSystem(QStringLiteral("https://kzm.example.org/"));
    // An address is known by its scheme in capitals too. QUrl turns the scheme to lower case, and
    // for this entry only the scheme is compared below.
    seam.openWithSystem(QStringLiteral("HTTP://kzm.example.org/a b"));
    seam.openWithSystem(QStringLiteral("/games/Quake II/tarvex/MAPS.TXT"));
    // Taken off before the assertions: a failing ASSERT leaves the test at once, and a handler
    // still set would point to a destroyed recorder.
    for (const char *scheme : {"mailto", "http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));

    ASSERT_EQ(recorder.urls.size(), 4);
    EXPECT_EQ(recorder.urls[0], QUrl(QStringLiteral("mailto:kzm@example.org")));
    EXPECT_EQ(recorder.urls[1], QUrl(QStringLiteral("https://kzm.example.org/")));
    EXPECT_EQ(recorder.urls[2].scheme(), QStringLiteral("http"));
    EXPECT_TRUE(recorder.urls[3].isLocalFile());
    // The spaces and the capitals of the path come through the trip into a URL and back unchanged.
    EXPECT_EQ(recorder.urls[3].toLocalFile(), QStringLiteral("/games/Quake II/tarvex/MAPS.TXT"));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// The PATH holds only a stand-in xdg-open for the test's length: it notes
// each file it is asked for and has no program for a file named "none*".
class StandInXdgOpen
{
public:
    StandInXdgOpen() : m_oldPath(qgetenv("PATH"))
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-open")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // Each call adds its first argument as a line to the file "asked" beside the script. A
        // base name such as none.txt then ends with 3, while readme.txt ends with 0.
        script.write("#!/bin/sh\n"
                     "printf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/asked\"\n"
                     "case \"$(basename \"$1\")\" in none*) exit 3 ;; esac\n"
                     "exit 0\n");
        script.close();
        // A newly written file is not executable, and without this bit the script could not be
        // started as xdg-open.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_dir.path()) + ":/bin:/usr/bin");
    }
    ~StandInXdgOpen() { qputenv("PATH", m_oldPath); }
    QStringList asked() const
    {
        QFile f(m_dir.filePath(QStringLiteral("asked")));
        // Before the first request there is no such file, which gives an empty list. Skipping
        // empty parts drops the piece after the last newline, so two lines count as 2 and not 3.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                           : QStringList();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// xdg-open ends with 3 when it has no program for the file: that is heard
// and told; a file it opened is not.
TEST(QtUserSeam, AFileXdgOpenFindsNoProgramForIsReported)
{
    // Made before the seam is asked for anything, because its constructor changes PATH; its
    // destructor puts the old value back even if an ASSERT ends the test early.
    StandInXdgOpen xdgOpen;
    QtUserSeam seam;
    bool opened = false;
    bool none = false;
    const QString readme = QStringLiteral("/games/Quake II/tarvex/readme.txt");
    const QString missing = QStringLiteral("/games/Quake II/tarvex/none.txt");
    // The file it opens is asked first, so its end is heard before the other's.
    ASSERT_TRUE(seam.editTextFile(readme, QString(), [&] { opened = true; }));
    // True is expected here as well: that no program was found is told later, through the
    // callback, not by the return value.
    ASSERT_TRUE(seam.editTextFile(missing, QString(), [&] { none = true; }));
    // Runs the event loop while it waits, so the end of the started program can be heard. It
    // returns as soon as the callback has run and gives up after 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return none; }, 10000));
    EXPECT_FALSE(opened);
    EXPECT_EQ(xdgOpen.asked().size(), 2);
    EXPECT_TRUE(xdgOpen.asked().contains(readme));
}
#endif

} // namespace

#include "QtUserSeamTest.moc"
