/*
 * Drives the generator window through its real child widgets, found by object name, and checks
 * what reaches the editing box, the store and the message boxes that a scripted seam records. The
 * fixture lays out a game tree and a program directory on disk and builds the window when a test
 * first asks for it, so skins go down before a widget is touched. Bot lines made from skin files
 * land in the box, are parsed back for checking, and move to the store when Add Bots is clicked. A
 * large folder is still being worked on when the click returns, so those tests wait for the
 * generated signal.
 */
#include "bots/ui/BotFactoryDialog.h"
#include "bots/BotsStore.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <memory>

namespace kzm {
namespace {

// The parent folders are made first because QFile::open does not create them. The ASSERT leaves
// only this helper, so a failure is recorded but the calling test runs on.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A game tree and program directory in a temp dir, the store and the window.
class FactoryFixture : public ::testing::Test
{
protected:
    // Order matters: the directories exist before anything is pointed at them, and the settings
    // object is built before the location that takes a reference to it. The players folder starts
    // out empty, which is what the "No folder" case relies on.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        m_game = m_root.path() + QStringLiteral("/quake2");
        m_program = m_root.path() + QStringLiteral("/kzm");
        QDir().mkpath(m_game + QStringLiteral("/baseq2/players"));
        QDir().mkpath(m_program);
        m_settings = std::make_unique<SettingsLocation>(m_program, flavour().separator);
        m_location = std::make_unique<GameLocation>(*m_settings, flavour());
        m_location->setFields(m_game + QStringLiteral("/quake2"), QStringLiteral("quake2"), m_game);
        m_store = std::make_unique<BotsStore>(m_seam, flavour());
        m_store->setPaths(BotsPaths{m_game, QStringLiteral("tarvex"), m_program});
        // No bots and no teams, only the visible weapon text. A later test expects this text back
        // unchanged, line ending included.
        m_store->setTables({}, {}, QStringLiteral("\"male\"\r\n"));
    }

    static const PlatformFlavour &flavour() { return PlatformFlavour::host(); }

    // For example, skins("male", {"grunt_i.pcx"}) gives baseq2/players/male/grunt_i.pcx. The files
    // hold one byte and are no real images, so only their names matter to the tests.
    void skins(const QString &model, const QStringList &names)
    {
        QDir().mkpath(players() + model);
        for (const QString &n : names)
            touch(players() + model + QLatin1Char('/') + n);
    }
    // Ends in a slash so that callers can append a folder or file name directly.
    QString players() const { return m_game + QStringLiteral("/baseq2/players/"); }

    // Built on the first call and kept until the test resets it. Anything the window should find
    // when it is constructed must be on disk before the first call, and child, click and
    // selectFolder all come through here.
    BotFactoryDialog &window()
    {
        if (!m_window) {
            m_window =
                std::make_unique<BotFactoryDialog>(*m_store, m_seam, *m_location, [this] { ++m_discards; });
            // A fixed seed makes the random bot settings repeat from run to run, so a failure can
            // be reproduced. A window rebuilt after a reset starts from the same seed.
            m_window->random().seed(2024u);
        }
        return *m_window;
    }
    // ASSERT macros work only in functions returning void, so a missing widget is reported with
    // EXPECT and handed back as null.
    template <typename T> T *child(const char *name)
    {
        T *w = window().findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Exactly one match is required, so a misspelt or unlisted folder fails here. Qt keeps the
    // current item and the selected items apart, so both are set.
    void selectFolder(const QString &name)
    {
        auto *list = child<QListWidget>("lstFolder");
        const auto found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
    // Sends mouse events to the widget, so a disabled button does not react, just as for a user.
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    QString boxText() { return child<QPlainTextEdit>("txtNewBots")->toPlainText(); }
    // Writes through a cursor on the document, so the text goes to the end wherever the widget's
    // own cursor stands.
    void appendToBox(const QString &text)
    {
        QTextCursor end(child<QPlainTextEdit>("txtNewBots")->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
    }
    // Reads the box back with the parser for bots.cfg lines, so the tests check parsed values and
    // not column spacing. A line that does not parse fails the test and is skipped, which also
    // makes the returned list shorter than the box.
    QList<BotEntry> botsInBox()
    {
        QList<BotEntry> out;
        for (const QString &line : boxText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto bot = parseBotLine(cleanBotsCfgLine(line));
            EXPECT_TRUE(bot.has_value()) << line.toStdString();
            if (bot)
                out.append(*bot);
        }
        return out;
    }

    // Members are destroyed in reverse order: the window goes first, then the store, location and
    // settings it or they refer to, and the temporary directory last. Keep that order when adding
    // one.
    QTemporaryDir m_root;
    QString m_game;
    QString m_program;
    test::ScriptedUserSeam m_seam;
    std::unique_ptr<SettingsLocation> m_settings;
    std::unique_ptr<GameLocation> m_location;
    std::unique_ptr<BotsStore> m_store;
    std::unique_ptr<BotFactoryDialog> m_window;
    // Raised by the callback handed to the window: one after bots were added, still zero when the
    // adding failed at the temporary file.
    int m_discards = 0;
};

TEST_F(FactoryFixture, ControlsCarryTheirCaptionsToolTipsAndFirstStates)
{
    EXPECT_EQ(window().objectName(), QStringLiteral("frmFactory"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Bot Factory"));
    struct Row
    {
        const char *name;
        QString caption;
        QString tip;
    };
    const Row buttons[] = {
        {"cmdGenerate", "&Generate", "Makes bots for folder selected"},
        {"cmdClear", "C&lear", "Clears Editing Box"},
        {"cmdAddBots", "&Add Bots", "Adds in bots from Editing Box"},
        {"cmdClose", "&Close", "Close the Bot Factory"},
    };
    for (const Row &row : buttons) {
        auto *b = child<QPushButton>(row.name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), row.caption);
        EXPECT_EQ(b->toolTip(), row.tip);
        // Wrapping the name in QByteArray compares the text; two plain char pointers would compare
        // addresses. Add Bots alone starts disabled, as there is nothing in the box to add.
        EXPECT_EQ(b->isEnabled(), QByteArray(row.name) != "cmdAddBots") << row.name;
    }
    const Row options[] = {
        {"optEasy", "Easy", "Uses full range to determine the bots settings. Range = 1-5"},
        {"optMedium", "Medium", "Removes 1 from the range to determine the bots settings. Range = 2-5"},
        {"optHard", "Hard", "Removes 1 & 2 from the range to determine the bots settings. Range = 3-5"},
    };
    for (const Row &row : options) {
        auto *o = child<QRadioButton>(row.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->text(), row.caption);
        EXPECT_EQ(o->toolTip(), row.tip);
        EXPECT_EQ(o->isChecked(), QByteArray(row.name) == "optEasy");
    }
    const Row checks[] = {
        {"chkNoQuadFreaks", "No Quad Freaks", "Doesn't allow bots to be Quad Freaks when generated."},
        {"chkNoCampers", "No Campers", "Doesn't allow bots to be campers when generated."},
        {"chkNoCTFSkins", "Don't generate bots for CTF skins",
         "Leaves out red & blue ctf skins when generating bots. The skins will still be used in CTF games."},
    };
    for (const Row &row : checks) {
        auto *c = child<QCheckBox>(row.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->text(), row.caption);
        EXPECT_EQ(c->toolTip(), row.tip);
        EXPECT_EQ(c->isChecked(), QByteArray(row.name) == "chkNoCTFSkins");
    }
    EXPECT_EQ(child<QListWidget>("lstFolder")->toolTip(), QStringLiteral("Folder to scan for bots."));
    EXPECT_EQ(child<QPlainTextEdit>("txtNewBots")->toolTip(),
              QStringLiteral("\"BotName\" \"Model/SkinName\" FiringAccuracy Aggressiveness CombatSkills "
                             "FavoriteWeapon QuadFreak Camper AveragePing"));
    EXPECT_EQ(child<QGroupBox>("fraFolder")->title(), QStringLiteral("Folder to scan"));
    EXPECT_EQ(child<QGroupBox>("fraBotSettings")->title(), QStringLiteral("Bot Settings"));
    EXPECT_EQ(child<QGroupBox>("fraFactoryOptions")->title(), QStringLiteral("Factory Options"));
    EXPECT_EQ(child<QLabel>("lblEditingBox")->text(), QStringLiteral("Editing Box"));
    // A child of a window that is not shown reports itself as not visible, so without this call
    // the check below would pass for a bar that was never hidden.
    window().show();
    EXPECT_FALSE(child<QProgressBar>("ProgressBar1")->isVisible());
}

TEST_F(FactoryFixture, FoldersAreListedAlphabeticallyIgnoringCaseAndFilesAreLeftOut)
{
    for (const char *f : {"zeta", "Alpha", "beta", "Gamma"})
        QDir().mkpath(players() + QLatin1String(f));
    touch(players() + QStringLiteral("readme.txt"));
    auto *list = child<QListWidget>("lstFolder");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(list->item(i)->text());
    // A sort by character code would put capitals first and give Alpha, Gamma, beta, zeta, so this
    // order proves that case is ignored.
    EXPECT_EQ(shown, QStringList({"Alpha", "beta", "Gamma", "zeta"}));
}

TEST_F(FactoryFixture, GenerateNeedsAFolderListedAndSelected)
{
    struct Row
    {
        bool folderExists;
        QString title;
        QString text;
    };
    const Row rows[] = {
        {false, "No folder", "No folder to scan."},
        {true, "Select a folder", "Select a folder from the list before generating bots."},
    };
    // The rows build on each other: the first runs with no folder on disk, the second adds one but
    // selects nothing.
    for (const Row &row : rows) {
        if (row.folderExists)
            skins(QStringLiteral("male"), {QStringLiteral("grunt_i.pcx")});
        // Dropping the window makes the next click build a new one that lists the folders afresh.
        // The seam is cleared too, so the count of one below covers this row alone.
        m_window.reset();
        m_seam.clear();
        click("cmdGenerate");
        ASSERT_EQ(m_seam.boxes().size(), 1);
        EXPECT_EQ(m_seam.boxes()[0].title, row.title);
        EXPECT_EQ(m_seam.boxes()[0].text, row.text);
        EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Critical);
        EXPECT_TRUE(boxText().isEmpty());
        EXPECT_TRUE(child<QPushButton>("cmdGenerate")->isEnabled());
    }
}

TEST_F(FactoryFixture, HardWithoutQuadFreaksAndCampersGeneratesOneBotPerSkinWithinRange)
{
    QStringList names;
    // The settings are drawn at random. Sixty bots with three settings each give 180 chances for a
    // value below 3 to show up.
    for (int i = 0; i < 60; ++i)
        names.append(QStringLiteral("s%1_i.pcx").arg(i));
    skins(QStringLiteral("male"), names);
    child<QRadioButton>("optHard")->click();
    child<QCheckBox>("chkNoQuadFreaks")->click();
    child<QCheckBox>("chkNoCampers")->click();
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    // Read straight after the click with no wait, so a folder of this size has to be finished
    // before the click returns.
    const QList<BotEntry> bots = botsInBox();
    ASSERT_EQ(bots.size(), 60);
    for (const BotEntry &bot : bots) {
        EXPECT_EQ(bot.Model, QStringLiteral("male"));
        // Both come from the file name without its ending: s7_i.pcx gives s7.
        EXPECT_EQ(bot.Skin, bot.BotName);
        for (const BotSetting &s : {bot.FiringAccuracy, bot.Aggressiveness, bot.CombatSkills}) {
            EXPECT_GE(s.value(), 3);
            EXPECT_LE(s.value(), 5);
        }
        EXPECT_NE(bot.FavoriteWeapon.value(), 1);
        EXPECT_EQ(bot.QuadFreak.text(), QStringLiteral("0"));
        EXPECT_EQ(bot.Camper.text(), QStringLiteral("0"));
    }
    EXPECT_TRUE(child<QPushButton>("cmdAddBots")->isEnabled());
    for (const char *b : {"cmdGenerate", "cmdClear", "cmdClose"})
        EXPECT_TRUE(child<QPushButton>(b)->isEnabled()) << b;
}

TEST_F(FactoryFixture, CtfSkinsAreLeftOutOnlyWhileTheBoxIsTicked)
{
    skins(QStringLiteral("male"), {"grunt_i.pcx", "ctf_b_i.pcx", "ctf_r_i.pcx"});
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    ASSERT_EQ(botsInBox().size(), 1);
    EXPECT_EQ(botsInBox()[0].BotName, QStringLiteral("grunt"));

    // Generating adds to what the box already holds, so without clearing it grunt would be listed
    // twice.
    click("cmdClear");
    // The box starts ticked, so this click unticks it and lets the ctf skins through.
    child<QCheckBox>("chkNoCTFSkins")->click();
    click("cmdGenerate");
    QStringList names;
    for (const BotEntry &b : botsInBox())
        names.append(b.BotName);
    // Sorted because the order in which the skins are read is not what is being checked.
    names.sort();
    EXPECT_EQ(names, QStringList({"ctf_b", "ctf_r", "grunt"}));
}

TEST_F(FactoryFixture, SkinsBotsCfgCannotHoldAreLeftOutAndCounted)
{
    skins(QStringLiteral("male"), {"grunt_i.pcx", "x#y_i.pcx", "a[b_i.pcx"});
    skins(QStringLiteral("my#model"), {"grunt_i.pcx"});
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    ASSERT_EQ(botsInBox().size(), 1);
    EXPECT_EQ(botsInBox()[0].BotName, QStringLiteral("grunt"));
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Skins left out"));
    // Two are counted, x#y and a[b. The expected text comes from the same function the window's
    // module offers, so this checks the count and the folder, not the wording.
    EXPECT_EQ(m_seam.boxes()[0].text, SkinsLeftOutText(2, QStringLiteral("male")));
    EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Information);

    // A folder bots.cfg cannot name loses every skin, and says so.
    selectFolder(QStringLiteral("my#model"));
    click("cmdGenerate");
    // Still the one grunt from the first run, as the second run added no line.
    EXPECT_EQ(botsInBox().size(), 1);
    ASSERT_EQ(m_seam.boxes().size(), 2);
    // The skin name grunt is fine by itself; here it is the # in the folder name that rules it
    // out, so one skin is counted.
    EXPECT_EQ(m_seam.boxes()[1].text, SkinsLeftOutText(1, QStringLiteral("my#model")));
    EXPECT_TRUE(child<QPushButton>("cmdGenerate")->isEnabled());

    click("cmdAddBots");
    ASSERT_EQ(m_store->BotCount(), 1);
    EXPECT_EQ(m_store->BotTable()[0].Model, QStringLiteral("male"));
    // The two messages came from generating. Adding the remaining good line brings up no third.
    EXPECT_EQ(m_seam.boxes().size(), 2);
}

TEST_F(FactoryFixture, FolderWithoutSkinsGeneratesNothingAndLeavesAddBotsDisabled)
{
    // The folder has a file in it, but none with the _i.pcx ending that marks a skin here.
    skins(QStringLiteral("empty"), {QStringLiteral("tris.md2")});
    appendToBox(QStringLiteral("\"typed\"   \"male/typed\"   1  1  1  0  0  0  5 \n"));
    selectFolder(QStringLiteral("empty"));
    click("cmdGenerate");
    EXPECT_EQ(boxText(), QStringLiteral("\"typed\"   \"male/typed\"   1  1  1  0  0  0  5 \n"));
    // The box holds a well formed line, yet the button is off: text alone does not enable it when
    // the run made no bots.
    EXPECT_FALSE(child<QPushButton>("cmdAddBots")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdGenerate")->isEnabled());
}

TEST_F(FactoryFixture, ProgressBarShowsOnlyWhileGeneratingAndStepsUp)
{
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names.append(QStringLiteral("s%1_i.pcx").arg(i));
    skins(QStringLiteral("male"), names);
    window().show();
    auto *bar = child<QProgressBar>("ProgressBar1");
    QList<int> values;
    QList<bool> visible;
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int v) {
        values.append(v);
        // Visibility is taken inside the handler, at the moment of each change. By the time the
        // click returns the bar may already be hidden.
        visible.append(bar->isVisible());
    });
    selectFolder(QStringLiteral("male"));
    QSignalSpy generated(&window(), &BotFactoryDialog::generated);
    click("cmdGenerate");
    // The run may end inside the click, and then wait would sit out its five seconds for a second
    // signal that does not come. The spy is set up before the click so that either case is caught.
    ASSERT_TRUE(generated.count() == 1 || generated.wait(5000));
    ASSERT_GE(values.size(), 3);
    // Every update while the bar shows, then it is hidden and set back to 0.
    for (qsizetype i = 0; i + 1 < values.size(); ++i)
        EXPECT_TRUE(visible[i]) << i;
    // With 300 skins this bounds the updates to well under one per skin.
    EXPECT_LE(values.size(), 110);
    EXPECT_EQ(bar->maximum(), 300);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(FactoryFixture, AddingIntoAnEmptyStoreAddsExactlyTheLinesOfTheBox)
{
    skins(QStringLiteral("male"), {"grunt_i.pcx", "viper_i.pcx"});
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    click("cmdGenerate"); // the same folder twice: nothing checks for duplicates
    // Taken before the click, since a successful add empties the box. Two skins generated twice
    // make four lines.
    const QList<BotEntry> expected = botsInBox();
    ASSERT_EQ(expected.size(), 4);
    ASSERT_EQ(m_store->BotCount(), 0);

    click("cmdAddBots");
    EXPECT_EQ(m_store->BotTable(), expected);
    EXPECT_TRUE(m_store->TeamTable().isEmpty());
    EXPECT_EQ(m_store->VWepModels(), QStringLiteral("\"male\"\r\n"));
    ASSERT_FALSE(m_store->ModelTable().isEmpty());
    EXPECT_EQ(m_store->ModelTable().last().Folder, QStringLiteral("None"));
    EXPECT_EQ(m_discards, 1);
    EXPECT_TRUE(m_seam.boxes().isEmpty());
    EXPECT_TRUE(boxText().isEmpty());
    EXPECT_FALSE(child<QPushButton>("cmdAddBots")->isEnabled());
    for (const char *b : {"cmdGenerate", "cmdClear", "cmdClose"})
        EXPECT_TRUE(child<QPushButton>(b)->isEnabled()) << b;
    // Adding goes through a temporary file in the program directory, and none may be left behind,
    // whatever the letter case of its name.
    EXPECT_TRUE(QDir(m_program)
                    .entryList(QDir::Files)
                    .filter(QStringLiteral("kzmbots"), Qt::CaseInsensitive)
                    .isEmpty());
}

TEST_F(FactoryFixture, ABadLineInTheBoxKeepsTheBotsBeforeIt)
{
    BotEntry existing;
    existing.BotName = QStringLiteral("Existing");
    m_store->setTables({existing}, {}, QStringLiteral("\"male\"\r\n"));
    skins(QStringLiteral("male"), {"grunt_i.pcx"});
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    // After grunt the box holds a line that cannot be parsed and then a good one. Reading stops at
    // the bad line, so the good line behind it is lost as well.
    appendToBox(QStringLiteral("no quotes here 1 2 3\n\"later\"   \"male/later\"   1  1  1  0  0  0  5 \n"));
    click("cmdAddBots");

    // One bot that was there before plus grunt. New bots go after the existing ones, which are
    // kept.
    ASSERT_EQ(m_store->BotCount(), 2);
    EXPECT_EQ(m_store->BotTable()[0].BotName, QStringLiteral("Existing"));
    EXPECT_EQ(m_store->BotTable()[1].BotName, QStringLiteral("grunt"));
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Error adding in the new bots"));
    EXPECT_EQ(m_seam.boxes()[0].icon, UserSeam::Icon::Critical);
    // The box is emptied even though an error was shown. Compare the temporary file failure below,
    // where nothing was added and the text stays for another try.
    EXPECT_TRUE(boxText().isEmpty());
    EXPECT_TRUE(child<QPushButton>("cmdGenerate")->isEnabled());
}

TEST_F(FactoryFixture, ATempFileThatCannotBeWrittenIsToldAndKeepsTheBox)
{
    skins(QStringLiteral("male"), {"grunt_i.pcx"});
    // The program directory is a file, so nothing can be written inside it.
    QDir(m_program).removeRecursively();
    // The directory has to be gone first, as a file cannot be created under a name a directory
    // still holds.
    touch(m_program);
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    const QString before = boxText();
    click("cmdAddBots");
    EXPECT_EQ(m_store->BotCount(), 0);
    EXPECT_EQ(m_discards, 0);
    ASSERT_EQ(m_seam.boxes().size(), 1);
    EXPECT_EQ(m_seam.boxes()[0].title, QStringLiteral("Error adding in the new bots"));
    EXPECT_TRUE(m_seam.boxes()[0].text.contains(QStringLiteral("kzmbots.tmp")));
    EXPECT_EQ(boxText(), before);
    EXPECT_TRUE(child<QPushButton>("cmdAddBots")->isEnabled());
}

TEST_F(FactoryFixture, AFolderOfThousandsOfSkinsFillsTheBoxInPartsAsOneUndoStep)
{
    QStringList names;
    for (int i = 0; i < 1200; ++i)
        names << QStringLiteral("skin%1_i.pcx").arg(i);
    skins(QStringLiteral("male"), names);
    selectFolder(QStringLiteral("male"));
    // The spy must exist before the click, or a signal sent early would be missed.
    QSignalSpy generated(&window(), &BotFactoryDialog::generated);
    click("cmdGenerate");

    // The first part is in; nothing can be pressed or typed until the last is.
    EXPECT_TRUE(window().isGenerating());
    EXPECT_GT(boxText().count(QLatin1Char('\n')), 0);
    // Each bot is one line, so a count between 0 and 1200 shows that the run has begun but not
    // ended.
    EXPECT_LT(boxText().count(QLatin1Char('\n')), 1200);
    for (const char *b : {"cmdGenerate", "cmdClear", "cmdAddBots", "cmdClose"})
        EXPECT_FALSE(child<QPushButton>(b)->isEnabled()) << b;
    EXPECT_TRUE(child<QPlainTextEdit>("txtNewBots")->isReadOnly());

    // Waiting alone is enough here, because the check above showed the run unfinished and the
    // signal is therefore still to come.
    ASSERT_TRUE(generated.wait(5000));
    EXPECT_FALSE(window().isGenerating());
    const QList<BotEntry> bots = botsInBox();
    ASSERT_EQ(bots.size(), 1200);
    // The folder on disk is the reference. Comparing both sorted lists name by name finds a skin
    // lost or doubled where one part ends and the next begins, which the count alone could miss.
    QStringList expected = QDir(players() + QStringLiteral("male"))
                               .entryList({QStringLiteral("*_i.pcx")}, QDir::Files, QDir::Unsorted);
    QStringList made;
    for (const BotEntry &bot : bots)
        made << bot.BotName + QStringLiteral("_i.pcx");
    expected.sort();
    made.sort();
    EXPECT_EQ(made, expected);
    for (const char *b : {"cmdGenerate", "cmdClear", "cmdAddBots", "cmdClose"})
        EXPECT_TRUE(child<QPushButton>(b)->isEnabled()) << b;
    EXPECT_FALSE(child<QPlainTextEdit>("txtNewBots")->isReadOnly());

    // One undo has to take back all parts together, so every part must join the same edit step as
    // the first.
    child<QPlainTextEdit>("txtNewBots")->undo();
    EXPECT_TRUE(boxText().isEmpty());
}

TEST_F(FactoryFixture, ClearEmptiesTheBoxAndDisablesAddBots)
{
    skins(QStringLiteral("male"), {"grunt_i.pcx"});
    selectFolder(QStringLiteral("male"));
    click("cmdGenerate");
    ASSERT_TRUE(child<QPushButton>("cmdAddBots")->isEnabled());
    click("cmdClear");
    EXPECT_TRUE(boxText().isEmpty());
    EXPECT_FALSE(child<QPushButton>("cmdAddBots")->isEnabled());
}

} // namespace
} // namespace kzm
