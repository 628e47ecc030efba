/*
 * Tests the editor for the viewable weapons list against a small game folder built in a temporary
 * directory. The text box is a working copy of the store's text: Find replaces the box's content
 * after looking through the players folders, and only Save carries it back to the store. Each test
 * sets up the folders it needs, presses buttons by name, and then compares box, store and recorded
 * messages. The window comes into being at its first use, so whatever it should see on opening
 * must be ready before that.
 */
#include "bots/ui/VWepEditorDialog.h"
#include "support/EntryKinds.h"
#include "bots/BotsStore.h"
#include "bots/VWepFinder.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"
#include "support/TryAssert.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kzm {
namespace {

// Creates missing parent folders first, since opening a file for writing does not. The file is
// closed when f goes out of scope, so its full size is on disk on return.
void touch(const QString &path, qint64 size = 1)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

class VWepFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_game = m_root.path() + QStringLiteral("/quake2");
        QDir().mkpath(m_game + QStringLiteral("/baseq2/players"));
        m_settings = std::make_unique<SettingsLocation>(m_root.path(), flavour().separator);
        m_location = std::make_unique<GameLocation>(*m_settings, flavour());
        m_location->setFields(m_game + QStringLiteral("/quake2"), QStringLiteral("quake2"), m_game);
        m_store = std::make_unique<BotsStore>(m_seam, flavour());
        // The store keeps "\r\n" line ends, while the text box hands out "\n"; the tests compare
        // both forms.
        m_store->setTables({}, {}, QStringLiteral("\"male\"\r\n\"crakhor\"\r\n"));
    }
    static const PlatformFlavour &flavour() { return PlatformFlavour::host(); }

    // Built on first call and reused after that. Once a test resets m_window, the next call builds
    // a fresh one from the store as it then is.
    VWepEditorDialog &window()
    {
        if (!m_window)
            m_window = std::make_unique<VWepEditorDialog>(*m_store, m_seam, *m_location);
        return *m_window;
    }
    // Uses EXPECT because ASSERT needs a function that returns void. A widget that is not found is
    // recorded as a failure and returned as null.
    template <typename T> T *child(const char *name)
    {
        T *w = window().findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    QString players() const { return m_game + QStringLiteral("/baseq2/players/"); }

    QTemporaryDir m_root;
    QString m_game;
    test::ScriptedUserSeam m_seam;
    std::unique_ptr<SettingsLocation> m_settings;
    std::unique_ptr<GameLocation> m_location;
    std::unique_ptr<BotsStore> m_store;
    // Declared last and so destroyed first, while the store, seam and location it was built with
    // still exist.
    std::unique_ptr<VWepEditorDialog> m_window;
};

// The ampersand in a caption is part of text(): it marks the shortcut letter, so "&Find" answers
// to Alt+F.
TEST_F(VWepFixture, ControlsCarryTheirCaptionsAndToolTips)
{
    EXPECT_EQ(window().objectName(), QStringLiteral("frmVWepEditor"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Viewable Weapons Editor"));
    const std::tuple<const char *, QString, QString> rows[] = {
        {"cmdFind", "&Find", "Searches for the models that have the VWep files."},
        {"cmdSave", "&Save", "Will set the listing to be saved out when you launch."},
        {"cmdClose", "&Close", "Close"},
    };
    for (const auto &[name, caption, tip] : rows) {
        auto *b = child<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), caption);
        EXPECT_EQ(b->toolTip(), tip);
    }
    EXPECT_EQ(child<QLabel>("lblVWepInstruct")->text(),
              QStringLiteral(
                  "VWep Editor will check all your model directories for the required VWep files. If any "
                  "of them are missing that model will not be added to the list. You can still go ahead "
                  "and add it to the list."));
}

// The "\r\n" pairs turn into "\n" in the box and back into "\r\n" on Save, including the one after
// the last line, so saving without a change alters nothing.
TEST_F(VWepFixture, OpeningShowsTheStoreAndSaveUnchangedGivesItBackByteForByte)
{
    EXPECT_EQ(child<QPlainTextEdit>("txtVWepModels")->toPlainText(),
              QStringLiteral("\"male\"\n\"crakhor\"\n"));
    click("cmdSave");
    EXPECT_EQ(m_store->VWepModels(), QStringLiteral("\"male\"\r\n\"crakhor\"\r\n"));
    EXPECT_EQ(window().focusWidget(), child<QPushButton>("cmdClose"));
}

// The male folder exists but holds none of the required files, so no model counts as complete and
// Find falls back to the three defaults.
TEST_F(VWepFixture, FindWithoutCompleteFolderOffersTheThreeStandardModelsAndTheFileEndsAfterCyborg)
{
    QDir().mkpath(players() + QStringLiteral("male"));
    click("cmdFind");
    EXPECT_EQ(child<QPlainTextEdit>("txtVWepModels")->toPlainText(),
              QStringLiteral("\"male\"\n\"female\"\n\"cyborg\""));
    EXPECT_EQ(window().focusWidget(), child<QPushButton>("cmdSave"));
    // Find alone leaves the store as it was.
    EXPECT_EQ(m_store->VWepModels(), QStringLiteral("\"male\"\r\n\"crakhor\"\r\n"));
    click("cmdSave");
    EXPECT_EQ(m_store->VWepModels(), DefaultVWepModels());
    const QByteArray file =
        serialiseBotsCfg(m_store->BotTable(), m_store->TeamTable(), m_store->VWepModels());
    // The default text has no line break after cyborg, and the writer adds one, so the file ends
    // without a blank line. Text that already ends in a break would get one.
    EXPECT_TRUE(file.endsWith("[view weapons]\r\n\"male\"\r\n\"female\"\r\n\"cyborg\"\r\n"))
        << file.toStdString();
    EXPECT_FALSE(file.endsWith("\r\n\r\n"));
}

TEST_F(VWepFixture, FindListsTheCompleteFoldersOnly)
{
    for (const char *model : {"complete", "nogrenades"}) {
        // Gives "complete" every required file and "nogrenades" all but one; a single missing file
        // is enough to keep a model off the list.
        for (const QString &f : VWepRequiredFiles())
            if (QByteArray(model) == "complete" || f != QStringLiteral("a_grenades.md2"))
                touch(players() + QLatin1String(model) + QLatin1Char('/') + f);
    }
    click("cmdFind");
    // Each model found is followed by a line break, unlike the default text, which ends right
    // after its last name.
    EXPECT_EQ(child<QPlainTextEdit>("txtVWepModels")->toPlainText(), QStringLiteral("\"complete\"\n"));
    EXPECT_TRUE(m_seam.boxes().isEmpty());
}

TEST_F(VWepFixture, CompleteFoldersBotsCfgCannotHoldAreLeftOutAndNamed)
{
    // Only the names this file system can hold are made.
    const QStringList unfit = test::nameableHere({QStringLiteral("my#model"), QStringLiteral("st*r")});
    // All these folders have the full set of files, so only their names can keep them out.
    for (const QString &model : QStringList{QStringLiteral("complete")} + unfit)
        for (const QString &f : VWepRequiredFiles())
            touch(players() + model + QLatin1Char('/') + f);
    click("cmdFind");
    EXPECT_EQ(child<QPlainTextEdit>("txtVWepModels")->toPlainText(), QStringLiteral("\"complete\"\n"));
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Models left out"));
    // Looking for the line break before the name checks that each folder starts a line of its own
    // in the message.
    for (const QString &model : unfit)
        EXPECT_TRUE(m_seam.boxes()[0].text.contains(QStringLiteral("\r\n") + model)) << model.toStdString();
    EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Information);
}

// The warning needs both conditions at once: standard folders without the required files and a
// large pak2.pak. The defaults are still offered after it.
TEST_F(VWepFixture, LargePakWarnsWhenTheStandardFoldersAreMissing)
{
    QDir().mkpath(players() + QStringLiteral("male"));
    // Exactly the limit, which shows that a file of that very size already counts as large.
    touch(m_game + QStringLiteral("/baseq2/pak2.pak"), kLargeVWepPakSize);
    click("cmdFind");
    ASSERT_EQ(m_seam.boxes().size(), 1);
    const auto &box = m_seam.boxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("Larger version of VWep PAK found"));
    EXPECT_EQ(box.icon, UserSeam::Icon::Warning);
    EXPECT_EQ(box.text, LargeVWepPakText(PlatformFlavour::host().join({m_game, QStringLiteral("baseq2"), QStringLiteral("pak2.pak")})));
    EXPECT_EQ(child<QPlainTextEdit>("txtVWepModels")->toPlainText(),
              QStringLiteral("\"male\"\n\"female\"\n\"cyborg\""));
}

// The same text is typed twice: Close leaves the store as it was, Save stores it. No line break is
// added after the last line.
TEST_F(VWepFixture, TypedLinesAreSavedAsTheyStandAndCloseKeepsTheStore)
{
    auto *box = child<QPlainTextEdit>("txtVWepModels");
    box->setPlainText(QStringLiteral("\"a\"\n\"b\""));
    click("cmdClose");
    EXPECT_EQ(m_store->VWepModels(), QStringLiteral("\"male\"\r\n\"crakhor\"\r\n"));
    m_window.reset();
    // Looked up again, because the earlier box was destroyed along with its window.
    child<QPlainTextEdit>("txtVWepModels")->setPlainText(QStringLiteral("\"a\"\n\"b\""));
    click("cmdSave");
    EXPECT_EQ(m_store->VWepModels(), QStringLiteral("\"a\"\r\n\"b\""));
}

TEST_F(VWepFixture, MovingTheMouseOverTheListSetsTheExampleToolTip)
{
    auto *box = child<QPlainTextEdit>("txtVWepModels");
    window().show();
    EXPECT_TRUE(box->toolTip().isEmpty());
    // Mouse events of a text box go to its viewport, so the move is aimed there and not at the box
    // itself.
    QTest::mouseMove(box->viewport(), QPoint(5, 5));
    // The move may take effect only after further events are handled, so the check is repeated for
    // a while instead of made once.
    TRY_ASSERT_EQ(box->toolTip(), QStringLiteral("\"male\""));
}

} // namespace
} // namespace kzm
