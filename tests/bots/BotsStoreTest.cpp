/*
 * Drives BotsStore against real files in a temporary directory, with a scripted seam collecting
 * the message boxes a user would see. Bots files are written byte for byte, then opened, parsed
 * and closed in that order, after which the tests look at the tables, the boxes and what a save
 * puts on disk. A save depends on an earlier successful read, and reads add to the tables, so
 * tests that need a clean start build a second store. Model folders are made as plain directories
 * with dummy skin files, and the store's table is compared with them. The last test works on
 * SkinList alone and touches no files.
 */
#include "bots/BotsStore.h"
#include "support/EightBitText.h"
#include "support/EntryKinds.h"
#include "support/QtPrinters.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace kzm {
namespace {

using test::ScriptedUserSeam;

// One line per section, so a read gives one bot, one team and one view-weapons line. The team also
// names "Bravo", which has no bot line of its own; the file is still read.
const QByteArray ExampleFile = "[bots]\r\n"
                               "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                               "[teams]\r\n"
                               "\"Red\" \"RD\" \"male/grunt\"[\"Alpha\" \"Bravo\" ]\r\n"
                               "[view weapons]\r\n"
                               "\"male\"\r\n";

// Gives the tests an empty game, mod and program folder and a store already pointed at them. The
// directory and everything in it go when the fixture is destroyed.
class BotsStoreTest : public ::testing::Test
{
protected:
    // Only the folders are made here: there is no bots.cfg and no model yet, so a test adds just
    // the files it is about.
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so nothing runs against paths
        // in a directory that was not made.
        ASSERT_TRUE(m_dir.isValid());
        game = m_dir.filePath(QStringLiteral("quake2"));
        program = m_dir.filePath(QStringLiteral("kzm"));
        QDir().mkpath(game + QStringLiteral("/tarvex"));
        QDir().mkpath(game + QStringLiteral("/baseq2/players"));
        QDir().mkpath(program);
        // The mod is given by its folder name alone, while game and program are full paths.
        store.setPaths(BotsPaths{game, QStringLiteral("tarvex"), program});
    }

    // Replaces a file that is already there and makes the folders above it. The bytes are written
    // without text mode, so the CR LF pairs in the tests reach the disk unchanged on every
    // platform. The ASSERT leaves only this helper, not the test that called it.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // A file that cannot be opened reads as empty, so a comparison with non-empty bytes also
    // proves that the file exists.
    QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Can be called again for the same folder: the new files join the old ones. An empty list
    // makes a folder without skins. The files hold only the text "pcx", which is enough because
    // the tests compare names, not images.
    void addModel(const QString &folder, const QStringList &skinFiles)
    {
        const QString dir = game + QStringLiteral("/baseq2/players/") + folder;
        QDir().mkpath(dir);
        for (const QString &file : skinFiles)
            writeFile(dir + QLatin1Char('/') + file, "pcx");
    }

    // Start-up: open, parse, close.
    ParseOutcome readBotsFile()
    {
        // A failed open is reported as TempRejected, a value the callers of this helper never
        // expect, so their checks for Read or Fatal fail on it.
        if (!store.OpenBotsCfgRead(BotsFile::Bots))
            return ParseOutcome::TempRejected;
        // The outcome is kept so that the file is closed after a failed parse as well as after a
        // good one.
        const ParseOutcome outcome = store.ParseBotsCfg();
        store.CloseBotsCfg();
        return outcome;
    }

    QTemporaryDir m_dir;
    QString game;
    QString program;
    // Must stand before the store, which is built with it: members are constructed in this order
    // and destroyed in reverse, so the seam outlives the store.
    ScriptedUserSeam seam;
    // The posix flavour is passed whatever system the tests run on.
    BotsStore store{seam, PlatformFlavour::posix()};
};

// Follows a launch from reading to saving, then changes the mod between the two to show that a
// save goes to the mod set now and not to the file that was read.
TEST_F(BotsStoreTest, StartUpReadsTheBotsFileAndSaveWritesItToTheModDirectory)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), ExampleFile);
    // Only the name ending in _i.pcx counts as a skin, and it is listed without that ending:
    // grunt_i.pcx gives "grunt", while grunt.pcx adds nothing.
    addModel(QStringLiteral("male"), {QStringLiteral("grunt_i.pcx"), QStringLiteral("grunt.pcx")});
    EXPECT_FALSE(store.wasLoaded());

    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    EXPECT_TRUE(seam.boxes().isEmpty());
    EXPECT_TRUE(store.wasLoaded());
    EXPECT_EQ(store.BotCount(), 1);
    EXPECT_EQ(store.TeamCount(), 1);
    EXPECT_EQ(store.VWepModels(), QStringLiteral("\"male\"\r\n"));
    EXPECT_EQ(store.BotsCfgPath(), game + QStringLiteral("/tarvex/BOTS.CFG"));
    // One folder plus the closing "None" entry, which the store adds itself.
    ASSERT_EQ(store.ModelCount(), 2);
    EXPECT_EQ(store.ModelTable()[0].Folder, QStringLiteral("male"));
    EXPECT_EQ(store.ModelTable()[0].Skins.toList(), QStringList{QStringLiteral("grunt")});
    EXPECT_EQ(store.ModelTable()[1].Folder, QStringLiteral("None"));

    QDir().mkpath(game + QStringLiteral("/ctf"));
    // The tables read from the first mod stay in the store; only the target of the save changes.
    store.setPaths(BotsPaths{game, QStringLiteral("ctf"), program});
    const SaveResult saved = store.SaveBotsCfg();
    ASSERT_TRUE(saved.ok()) << saved.reason.toStdString();
    EXPECT_EQ(saved.path, game + QStringLiteral("/ctf/bots.cfg"));
    // Compared with the serialiser's output for the store's own tables, so this checks that the
    // save writes exactly that; the format itself is not checked here.
    EXPECT_EQ(readFile(saved.path),
              serialiseBotsCfg(store.BotTable(), store.TeamTable(), store.VWepModels()));
    // The save moves the current path from the file that was read to the one just written.
    EXPECT_EQ(store.BotsCfgPath(), saved.path);
}

TEST_F(BotsStoreTest, SaveKeepsABotsFileEditedByHandAsItsBackupOnce)
{
    // The comment line and the tab between name and model are accepted by the reader but not
    // written back, so the saved bytes must differ from these.
    const QByteArray byHand = "// my favourites\r\n[bots]\r\n\"Alpha\"\t\"male/grunt\" 3 4 2 7 0 1 100\r\n"
                              "[teams]\r\n[view weapons]\r\n\"male\"\r\n";
    const QString file = game + QStringLiteral("/tarvex/bots.cfg");
    writeFile(file, byHand);
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);

    ASSERT_TRUE(store.SaveBotsCfg().ok());
    const QByteArray written = serialiseBotsCfg(store.BotTable(), store.TeamTable(), store.VWepModels());
    // Guards the backup check: were the bytes the same, a missing backup would say nothing about
    // losing the user's text.
    ASSERT_NE(written, byHand);
    EXPECT_EQ(readFile(file), written);
    EXPECT_EQ(readFile(file + QStringLiteral(".bak")), byHand);

    // The next launch writes the same bytes: the hand-made file stays the backup.
    ASSERT_TRUE(store.SaveBotsCfg().ok());
    EXPECT_EQ(readFile(file + QStringLiteral(".bak")), byHand);
    // The exact list of names shows that the two saves left no working file and no second backup
    // behind.
    EXPECT_EQ(QDir(game + QStringLiteral("/tarvex")).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("bots.cfg"), QStringLiteral("bots.cfg.bak")}));
}

// The file is named in lower case here, while other tests use BOTS.CFG, so both spellings are
// covered on file systems that tell them apart.
TEST_F(BotsStoreTest, BotsFileIsFoundWhateverTheCaseOfItsName)
{
    writeFile(game + QStringLiteral("/tarvex/bots.cfg"), ExampleFile);
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    EXPECT_EQ(store.BotCount(), 1);
}

TEST_F(BotsStoreTest, WithoutABotsFileNothingIsReadAndSaveNeverOverwritesTheModsFile)
{
    // A backup on its own must not be taken for the bots file, though its content would parse.
    writeFile(game + QStringLiteral("/tarvex/bots.cfg.bak"), ExampleFile);
    EXPECT_FALSE(store.OpenBotsCfgRead(BotsFile::Bots));
    EXPECT_FALSE(store.wasLoaded());

    // The mod directory's own bots.cfg stays as it is.
    const QString modFile = game + QStringLiteral("/tarvex/bots.cfg");
    // Written only after the failed open, so the store has never read it. Saving now would replace
    // the mod's bots with empty tables, which is why the save is refused as NotLoaded.
    writeFile(modFile, ExampleFile);
    const SaveResult saved = store.SaveBotsCfg();
    EXPECT_FALSE(saved.ok());
    EXPECT_EQ(saved.status, SaveResult::Status::NotLoaded);
    EXPECT_EQ(readFile(modFile), ExampleFile);
    EXPECT_TRUE(seam.boxes().isEmpty());
}

// Covers two ways a write can fail after a good read: the mod folder does not exist, or a
// directory stands where the file should go.
TEST_F(BotsStoreTest, AFailedWriteNamesTheFileAndTheReason)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), ExampleFile);
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);

    // This folder is never made, and the save is expected to fail rather than create it.
    store.setPaths(BotsPaths{game, QStringLiteral("missing"), program});
    SaveResult saved = store.SaveBotsCfg();
    EXPECT_EQ(saved.status, SaveResult::Status::OpenFailed);
    EXPECT_EQ(saved.path, game + QStringLiteral("/missing/bots.cfg"));
    EXPECT_FALSE(saved.reason.isEmpty());
    EXPECT_TRUE(botsmessages::saveFailureText(saved).contains(saved.path));
    EXPECT_TRUE(botsmessages::saveFailureText(saved).contains(saved.reason));

    // mkpath makes bots.cfg itself a directory, so the folder exists but no file of that name can
    // be written in it.
    QDir().mkpath(game + QStringLiteral("/blocked/bots.cfg"));
    store.setPaths(BotsPaths{game, QStringLiteral("blocked"), program});
    saved = store.SaveBotsCfg();
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(saved.reason.isEmpty());
    EXPECT_TRUE(seam.boxes().isEmpty()); // telling the user is the caller's part
}

// A bad line in the bots file is fatal, unlike one in the temporary file: the user gets the place
// of the error and then the notice that the program ends, in that order.
TEST_F(BotsStoreTest, ParseErrorShowsTwoBoxesAndAsksTheProgramToEnd)
{
    // The tab inside the quoted name is what breaks the line; between two fields a tab is
    // accepted.
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"),
              "# bots\r\n[bots]\r\n\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n\"Broken\tline\" 1 2\r\n");
    EXPECT_EQ(readBotsFile(), ParseOutcome::Fatal);
    ASSERT_EQ(seam.boxes().size(), 2);
    EXPECT_EQ(seam.boxes()[0].title, QStringLiteral("Error parsing the bots.cfg file"));
    EXPECT_EQ(seam.boxes()[0].text, QStringLiteral("Line Number: 4\rLine:\"Broken\tline\" 1 2"));
    EXPECT_EQ(seam.boxes()[0].icon, UserSeam::Icon::Critical);
    EXPECT_EQ(seam.boxes()[1].title, QStringLiteral("Error parsing the bots.cfg file"));
    EXPECT_EQ(seam.boxes()[1].text, QStringLiteral("Please correct the bots.cfg file. KZM is ending now."));
    EXPECT_EQ(seam.boxes()[1].icon, UserSeam::Icon::Information);
    // Alpha was read before the error, yet the store does not count as loaded. The save below is
    // therefore refused, and the user's file keeps the text to be corrected.
    EXPECT_FALSE(store.wasLoaded());
    EXPECT_EQ(store.SaveBotsCfg().status, SaveResult::Status::NotLoaded);
}

// A bad line in the temporary file stops that read without ending the program. Bots read before it
// stay, and what the store had from the bots file is untouched.
TEST_F(BotsStoreTest, TempFileErrorKeepsEarlierBotsAndTheViewWeaponsAndShowsOneBox)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), ExampleFile);
    addModel(QStringLiteral("male"), {QStringLiteral("grunt_i.pcx")});
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    // Added after the first read, so the model count at the end tells whether the folders were
    // listed again.
    addModel(QStringLiteral("female"), {QStringLiteral("athena_i.pcx")});

    // The bad line stands between two good ones and before a view-weapons section, so the checks
    // can tell what was taken before the error from what came after it.
    writeFile(program + QStringLiteral("/kzmbots.tmp"),
              "[bots]\r\n\"New1\" \"female/athena\" 1 1 1 1 1 1 50\r\nbad line\r\n"
              "\"New2\" \"female/athena\" 1 1 1 1 1 1 50\r\n[teams]\r\n[view weapons]\r\n\"female\"\r\n");
    ASSERT_TRUE(store.OpenBotsCfgRead(BotsFile::Temp));
    EXPECT_EQ(store.ParseBotsCfg(), ParseOutcome::TempRejected);
    EXPECT_TRUE(store.CloseBotsCfg());

    ASSERT_EQ(seam.boxes().size(), 1);
    EXPECT_EQ(seam.boxes()[0].title, QStringLiteral("Error adding in the new bots"));
    EXPECT_EQ(seam.boxes()[0].text,
              QStringLiteral("Not all the new bots could be added. If you made manual changes\r\n"
                             "to the editing box make sure you're following the correct format."));
    EXPECT_EQ(seam.boxes()[0].icon, UserSeam::Icon::Critical);
    // Alpha from the bots file and New1 from before the bad line; New2 comes after it and is not
    // added.
    ASSERT_EQ(store.BotCount(), 2);
    EXPECT_EQ(store.BotTable()[1].BotName, QStringLiteral("New1"));
    EXPECT_EQ(store.VWepModels(), QStringLiteral("\"male\"\r\n"));
    EXPECT_EQ(store.ModelCount(), 2); // not listed again: female is not there
    // The earlier good read still counts, so a rejected temporary file does not block saving.
    EXPECT_TRUE(store.wasLoaded());
}

// The good path of the temporary file: its bots go after those already held, and the model folders
// are listed again so that newly added ones appear.
TEST_F(BotsStoreTest, TempFileAddsItsBotsAfterTheStoresAndRebuildsTheModels)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), "[bots]\r\n[teams]\r\n[view weapons]\r\n\r\n");
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    EXPECT_EQ(store.BotCount(), 0);
    // Made after the first read, so it can only reach the table through a new listing. The
    // upper-case ending shows that _i.pcx is matched in either case.
    addModel(QStringLiteral("female"), {QStringLiteral("athena_i.pcx"), QStringLiteral("LOTUS_I.PCX")});

    // Both spies start after the first read and so count only the signals of the temporary file.
    QSignalSpy added(&store, &BotsStore::entriesAdded);
    QSignalSpy started(&store, &BotsStore::parseStarted);
    writeFile(program + QStringLiteral("/kzmbots.tmp"),
              "[bots]\r\n\"athena\" \"female/athena\" 1 1 1 1 1 1 50\r\n"
              "\"lotus\" \"female/lotus\" 2 2 2 2 0 0 60\r\n[teams]\r\n[view weapons]\r\n");
    ASSERT_TRUE(store.OpenBotsCfgRead(BotsFile::Temp));
    EXPECT_TRUE(test::sameEntryPath(store.BotsCfgPath(), program + QStringLiteral("/kzmbots.tmp")))
        << store.BotsCfgPath().toStdString();
    EXPECT_EQ(store.ParseBotsCfg(), ParseOutcome::Read);
    EXPECT_TRUE(store.CloseBotsCfg());
    EXPECT_EQ(started.count(), 1);
    // Two bots were added but the signal comes once, for the whole parse.
    EXPECT_EQ(added.count(), 1);
    ASSERT_EQ(store.BotCount(), 2);
    EXPECT_EQ(store.TeamCount(), 0);
    EXPECT_EQ(store.BotTable()[1].AveragePing.text(), QStringLiteral("60"));
    ASSERT_EQ(store.ModelCount(), 2);
    QStringList skins = store.ModelTable()[0].Skins.toList();
    skins.sort();
    // The skin keeps its spelling on disk. A plain sort puts upper case first, hence LOTUS before
    // athena.
    EXPECT_EQ(skins, (QStringList{QStringLiteral("LOTUS"), QStringLiteral("athena")}));
}

// Mixes real model folders with things that must not become one: a plain file, a hidden folder
// and, on Unix, a link that leads nowhere. A folder without skins still gets an entry.
TEST_F(BotsStoreTest, ModelTableTakesFoldersOnlyAndEndsWithNone)
{
    addModel(QStringLiteral("male"), {QStringLiteral("grunt_i.pcx"), QStringLiteral("grunt.pcx"),
                                      QStringLiteral("tris.md2"), QStringLiteral("viper_I.PCX")});
    addModel(QStringLiteral("empty"), {});
    writeFile(game + QStringLiteral("/baseq2/players/readme.txt"), "x");
    writeFile(game + QStringLiteral("/baseq2/players/.hidden/a_i.pcx"), "x");
    QStringList expected{QStringLiteral("empty"), QStringLiteral("male")};
#ifdef Q_OS_UNIX
    // A link to a folder is a folder; a link to nothing is nothing.
    ASSERT_TRUE(QFile::link(game + QStringLiteral("/baseq2/players/male"),
                            game + QStringLiteral("/baseq2/players/linked")));
    ASSERT_TRUE(QFile::link(game + QStringLiteral("/baseq2/players/gone"),
                            game + QStringLiteral("/baseq2/players/dangling")));
    expected << QStringLiteral("linked");
#endif
    store.RebuildModelTable();
    // The extra entry is "None", which stands for no folder on disk.
    ASSERT_EQ(store.ModelCount(), expected.size() + 1);
    QStringList folders;
    for (const ModelEntry &m : store.ModelTable())
        folders << m.Folder;
    // Checked and removed before sorting, since its place at the end is part of the rule, while
    // the order of the folders depends on the file system.
    EXPECT_EQ(folders.back(), QStringLiteral("None"));
    folders.removeLast();
    folders.sort();
    expected.sort();
    EXPECT_EQ(folders, expected);
    for (const ModelEntry &m : store.ModelTable()) {
        QStringList skins = m.Skins.toList();
        skins.sort();
        // The link gives the same skins as the folder it points to.
        if (m.Folder == QLatin1String("male") || m.Folder == QLatin1String("linked"))
            EXPECT_EQ(skins, (QStringList{QStringLiteral("grunt"), QStringLiteral("viper")}));
        else
            EXPECT_TRUE(skins.isEmpty()) << m.Folder.toStdString();
    }
}

// Names that a bots.cfg line cannot hold are left out of the table silently, so a user is never
// offered a model or skin that could not be read back.
TEST_F(BotsStoreTest, ModelTableOffersOnlyTheFoldersAndSkinsBotsCfgCanHold)
{
    const QStringList fit{QStringLiteral("male"), QStringLiteral("x]y"), QStringLiteral("Sm ile;$")};
    // Only the names this file system can hold are made.
    const QStringList unfit =
        test::nameableHere({QStringLiteral("my#model"), QStringLiteral("st*r"), QStringLiteral("[x]"),
                            QStringLiteral("qu\"ote"), QStringLiteral("back\\sl"), QStringLiteral("ta\tb"),
                            QStringLiteral("line\nbreak"), QStringLiteral("cr\rx")});
    // All the folders get the same good skin, so a folder that is missing from the table was left
    // out for its own name.
    for (const QString &folder : fit + unfit)
        addModel(folder, {QStringLiteral("grunt_i.pcx")});
    // Adds to the male folder made above. Only x]y can be held: a closing bracket is accepted in a
    // skin name, an opening one is not.
    addModel(QStringLiteral("male"),
             test::nameableHere({QStringLiteral("x#y_i.pcx"), QStringLiteral("a[b_i.pcx"),
                                 QStringLiteral("st*r_i.pcx"), QStringLiteral("ta\tb_i.pcx"),
                                 QStringLiteral("x]y_i.pcx")}));
    store.RebuildModelTable();
    QStringList folders;
    for (const ModelEntry &m : store.ModelTable())
        folders << m.Folder;
    EXPECT_EQ(folders.takeLast(), QStringLiteral("None"));
    folders.sort();
    QStringList expected = fit;
    expected.sort();
    EXPECT_EQ(folders, expected);
    for (const ModelEntry &m : store.ModelTable()) {
        QStringList skins = m.Skins.toList();
        skins.sort();
        if (m.Folder == QLatin1String("male")) {
            EXPECT_EQ(skins, (QStringList{QStringLiteral("grunt"), QStringLiteral("x]y")}));
        } else if (m.Folder != QLatin1String("None")) {
            EXPECT_EQ(skins, QStringList{QStringLiteral("grunt")}) << m.Folder.toStdString();
        }
    }

    // The limit counts what the table takes: names it cannot hold take no slot.
    for (int i = int(fit.size()); i < MaxModelFolders; ++i)
        addModel(QStringLiteral("m%1").arg(i), {});
    // The three fitting names plus m3 to m249 make exactly 250, with the unfit folders still on
    // disk. If those took slots, good folders would be pushed out and a box would appear.
    store.RebuildModelTable();
    EXPECT_EQ(store.ModelCount(), MaxModels);
    EXPECT_TRUE(seam.boxes().isEmpty());
}

// The encoding found in the bots file decides which model and skin names are offered, and a save
// must use it again so that names keep their bytes.
TEST_F(BotsStoreTest, AFileMadeOnWindowsKeepsItsBytesAndOffersOnlyNamesItsEncodingHolds)
{
    const QString model = QString::fromUtf8("mod\u00e8le");
    const QString han = QString::fromUtf8("\u6a21\u578b");
    // The accented letters exist in Latin-1, but the euro sign does not, nor do the characters of
    // the second folder, so the two encodings give different tables.
    addModel(model, {QString::fromUtf8("\u00e7a_i.pcx"), QString::fromUtf8("\u20ac_i.pcx")});
    addModel(han, {QStringLiteral("grunt_i.pcx")});
    // The same bot name in two encodings. A lone E9 before the closing quote is not valid UTF-8,
    // so the first file is taken as Latin-1; C3 A9 is valid, so the second is UTF-8.
    const struct
    {
        QByteArray file;
        TextEncoding encoding;
        QStringList folders;
        QStringList skins; // of the accented model
    } cases[] = {
        {"[bots]\r\n\"Ren\xe9\" \"male/grunt\" 3 4 2 7 0 1 100\r\n[teams]\r\n[view weapons]\r\n",
         TextEncoding::Latin1,
         {model, "None"},
         {QString::fromUtf8("\u00e7a")}},
        {"[bots]\r\n\"Ren\xc3\xa9\" \"male/grunt\" 3 4 2 7 0 1 100\r\n[teams]\r\n[view weapons]\r\n",
         TextEncoding::Utf8,
         {model, han, "None"},
         {QString::fromUtf8("\u00e7a"), QString::fromUtf8("\u20ac")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A new store for each case, because a second read would add to the first one's bots and
        // the name at index 0 would be the old one.
        BotsStore fresh{seam, PlatformFlavour::posix()};
        fresh.setPaths(BotsPaths{game, QStringLiteral("tarvex"), program});
        writeFile(game + QStringLiteral("/tarvex/bots.cfg"), c.file);
        ASSERT_TRUE(fresh.OpenBotsCfgRead(BotsFile::Bots));
        ASSERT_EQ(fresh.ParseBotsCfg(), ParseOutcome::Read);
        fresh.CloseBotsCfg();
        // On Windows the file made there is in the ANSI code page, and the
        // UTF-8 file is UTF-8 there too; either way only the names that code
        // page holds are offered, as the game opens files by their names in it.
        QStringList expected = c.folders;
        QStringList expectedSkins = c.skins;
        const bool utf8 = c.encoding == TextEncoding::Utf8;
        // The condition groups as (posix host or UTF-8): only a file that is not UTF-8, read on
        // another host, is expected in the code page.
        EXPECT_EQ(fresh.encoding(), test::kPosixHost || utf8 ? c.encoding : TextEncoding::CodePage);
        // The heading and its CR LF take 8 bytes and the opening quote one, so the name starts at
        // 9 and runs to the next quote: 4 bytes in the first case, 5 in the second.
        const QByteArray name = c.file.mid(9, c.file.indexOf('"', 9) - 9);
        EXPECT_EQ(fresh.BotTable().at(0).BotName, test::readOnThisPlatform(name, utf8));
        // Replaces the lists of both cases, since what can be offered here depends on the names
        // the system's code page holds and not on the case.
        if (!test::kPosixHost) {
            expected = QStringList{model, han, QStringLiteral("None")};
            expectedSkins = QStringList{QString::fromUtf8("\u00e7a"), QString::fromUtf8("\u20ac")};
            for (QStringList *names : {&expected, &expectedSkins})
                names->removeIf([](const QString &n) { return !test::filesCanHold(n); });
        }
        QStringList folders;
        for (const ModelEntry &m : fresh.ModelTable()) {
            folders << m.Folder;
            if (m.Folder == model) {
                QStringList skins = m.Skins.toList();
                skins.sort();
                expectedSkins.sort();
                EXPECT_EQ(skins, expectedSkins);
            }
        }
        // "None" is taken off both lists before sorting, which would otherwise move it among the
        // folders.
        EXPECT_EQ(folders.takeLast(), expected.takeLast());
        folders.sort();
        expected.sort();
        EXPECT_EQ(folders, expected);
        // Written back, the name keeps the bytes it was read with.
        ASSERT_TRUE(fresh.SaveBotsCfg().ok());
        const QByteArray written = readFile(game + QStringLiteral("/tarvex/bots.cfg"));
        // Cuts the name with both its quotes, from byte 8 to the first space, and expects it right
        // after the heading, byte for byte.
        EXPECT_TRUE(written.startsWith("[bots]\r\n" + c.file.mid(8, c.file.indexOf(' ') - 8)))
            << written.toStdString();
    }
}

// At the limit nothing is said; one folder more brings a box, but the outcome is still Read and
// the store counts as loaded.
TEST_F(BotsStoreTest, ExactlyTwoHundredFiftyModelFoldersAreAcceptedAndOneMoreIsLeftOutAndTheReadGoesOn)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), ExampleFile);
    for (int i = 0; i < MaxModelFolders; ++i)
        addModel(QStringLiteral("m%1").arg(i), {});
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    EXPECT_EQ(store.ModelCount(), MaxModels);
    EXPECT_EQ(store.ModelTable().back().Folder, QStringLiteral("None"));
    EXPECT_TRUE(seam.boxes().isEmpty());

    addModel(QStringLiteral("one_more"), {});
    // A separate seam and store, so that the box counted below can only come from the read with
    // one folder too many.
    ScriptedUserSeam otherSeam;
    BotsStore fresh(otherSeam, PlatformFlavour::posix());
    fresh.setPaths(BotsPaths{game, QStringLiteral("tarvex"), program});
    ASSERT_TRUE(fresh.OpenBotsCfgRead(BotsFile::Bots));
    EXPECT_EQ(fresh.ParseBotsCfg(), ParseOutcome::Read);
    ASSERT_EQ(otherSeam.boxes().size(), 1);
    EXPECT_EQ(otherSeam.boxes()[0].title, QStringLiteral("Model limit exceeded"));
    // The folder left out is the last one in listing order, which need not be one_more, so its
    // name is taken from the same listing and not written out.
    const QString left = listEntriesAsSpelled(game + QStringLiteral("/baseq2/players"), QStringLiteral("*"),
                                              EntryKind::VisibleDirectory)
                             .back();
    EXPECT_EQ(otherSeam.boxes()[0].text,
              QStringLiteral("An unexpected error has occured trying to locate your model directories.\r\n"
                             "Most likely the error occured because you have over 250 models for Quake 2\r\n"
                             "This limit can easily be set higher if you send me an email.\r\n\r\n"
                             "KZM goes on with the first 250 model folders and the first 3000 skins of each. "
                             "Left out:\r\n") +
                  left);
    EXPECT_EQ(otherSeam.boxes()[0].icon, UserSeam::Icon::Critical);
    EXPECT_EQ(fresh.ModelCount(), MaxModels);
    EXPECT_TRUE(fresh.wasLoaded());
}

// A listing may be started before the read needs it. It is used only if it was made for the game
// folder in force at the rebuild; otherwise the folders are listed anew.
TEST_F(BotsStoreTest, AListingStartedAheadIsTakenOnlyForTheSamePlayersFolder)
{
    addModel(QStringLiteral("male"), {QStringLiteral("grunt_i.pcx")});
    // A second game with a different model, so a listing taken from the wrong game would show as
    // cyborg.
    const QString other = m_dir.filePath(QStringLiteral("other"));
    QDir().mkpath(other + QStringLiteral("/baseq2/players/cyborg"));
    // Reads the store afresh at each call, so it always gives the table as it is after the latest
    // rebuild.
    const auto folders = [&] {
        QStringList names;
        for (const ModelEntry &m : store.ModelTable())
            names << m.Folder;
        return names;
    };

    // Started for the game the read then uses: its listing is the table.
    store.prefetchModelTable(game);
    store.RebuildModelTable();
    EXPECT_EQ(folders(), (QStringList{QStringLiteral("male"), QStringLiteral("None")}));
    EXPECT_EQ(store.ModelTable()[0].Skins.toList(), QStringList{QStringLiteral("grunt")});

    // Started for a game the user then changed: listed again from the right one.
    store.prefetchModelTable(other);
    store.RebuildModelTable();
    EXPECT_EQ(folders(), (QStringList{QStringLiteral("male"), QStringLiteral("None")}));

    // A listing that finds too many folders is told as any other.
    for (int i = 0; i < MaxModelFolders; ++i)
        addModel(QStringLiteral("m%1").arg(i), {});
    store.prefetchModelTable(game);
    store.RebuildModelTable();
    // The male folder is still there, so the 250 added make 251, one over the limit.
    ASSERT_EQ(seam.boxes().size(), 1);
    EXPECT_EQ(seam.boxes()[0].title, QStringLiteral("Model limit exceeded"));
    EXPECT_EQ(store.ModelCount(), MaxModels);

    // One never taken is waited for and dropped; the next rebuild lists.
    store.prefetchModelTable(other);
    store.endPrefetch();
    // Clears the game's models so that the result of a new listing, female, differs from all the
    // listings made before.
    QDir(game + QStringLiteral("/baseq2/players")).removeRecursively();
    addModel(QStringLiteral("female"), {});
    store.RebuildModelTable();
    EXPECT_EQ(folders(), (QStringList{QStringLiteral("female"), QStringLiteral("None")}));
}

// The table's limits at one below, at and one above: what fits is taken in
// listing order, the rest is left out and named in the box, which keeps its
// text; nothing ends.
struct LimitRow
{
    // Also becomes the test's name, so it must be unique and hold only characters gtest allows
    // there.
    const char *label;
    int folders;     // model folders, "f000" on
    int skins;       // skins of the first folder, "s0000" on
    // Whether the box about left-out names must appear.
    bool told;
    // Without the closing "None" entry, which the test adds when it compares counts.
    int takenFolders;
    // Compared only in the rows with a single folder.
    int takenSkins;
};

// gtest finds this by its argument's namespace and prints the label in failures; without it the
// row would be shown as raw bytes.
void PrintTo(const LimitRow &row, std::ostream *out)
{
    *out << row.label;
}

// Takes the parameter from WithParamInterface and not from TestWithParam, which would bring in a
// second testing::Test base beside the fixture's own.
class ModelLimits : public BotsStoreTest, public ::testing::WithParamInterface<LimitRow>
{
};

// Builds the folders and skins of one row, then checks what was taken, what the box says and that
// the same news is not told twice. Expected names come from listing the disk again, as the order
// is the file system's.
TEST_P(ModelLimits, TakeWhatFitsInListingOrderAndNameTheRest)
{
    const LimitRow &row = GetParam();
    QStringList skins;
    for (int i = 0; i < row.skins; ++i)
        skins << QStringLiteral("s%1_i.pcx").arg(i, 4, 10, QLatin1Char('0'));
    // Only f000 gets skins, so a row tests one limit at a time.
    for (int i = 0; i < row.folders; ++i)
        addModel(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')), i == 0 ? skins : QStringList());
    store.RebuildModelTable();

    ASSERT_EQ(store.ModelCount(), row.takenFolders + 1);
    EXPECT_EQ(store.ModelTable().back().Folder, QStringLiteral("None"));
    const QString f000 = game + QStringLiteral("/baseq2/players/f000");
    QStringList skinsListed = listEntriesAsSpelled(f000, QStringLiteral("*_i.pcx"));
    // "_i.pcx" is six characters long, so s0000_i.pcx becomes s0000, as the table holds it.
    for (QString &skin : skinsListed)
        skin.chop(6);
    const auto first = std::find_if(store.ModelTable().begin(), store.ModelTable().end(),
                                    [](const ModelEntry &m) { return m.Folder == QLatin1String("f000"); });
    // With more folders than fit, f000 may itself be among those left out, so its skins are
    // checked only when it is the only folder.
    if (row.folders == 1) {
        ASSERT_NE(first, store.ModelTable().end());
        EXPECT_EQ(first->Skins.size(), row.takenSkins);
        EXPECT_EQ(first->Skins.toList(), skinsListed.mid(0, MaxSkins));
    }
    ASSERT_EQ(seam.boxes().size(), row.told ? 1 : 0);
    if (!row.told)
        return;
    const auto &box = seam.boxes()[0];
    EXPECT_EQ(box.title, QStringLiteral("Model limit exceeded"));
    EXPECT_EQ(box.icon, UserSeam::Icon::Critical);
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("An unexpected error has occured trying to locate your model directories.\r\n"
                       "Most likely the error occured because you have over 250 models for Quake 2\r\n"
                       "This limit can easily be set higher if you send me an email.\r\n")));
    // What was left out is what the listing gave after the table was full;
    // the box names the first twenty of them.
    if (row.folders > MaxModelFolders) {
        const QStringList listed =
            listEntriesAsSpelled(game + QStringLiteral("/baseq2/players"), QStringLiteral("*"), EntryKind::VisibleDirectory);
        QStringList taken;
        for (const ModelEntry &m : store.ModelTable())
            taken << m.Folder;
        // Drops "None", which the listing of the disk does not have.
        taken.removeLast();
        EXPECT_EQ(taken, listed.mid(0, MaxModelFolders));
        const QStringList leftOut = listed.mid(MaxModelFolders);
        for (const QString &folder : leftOut.mid(0, 20))
            EXPECT_TRUE(box.text.contains(QStringLiteral("\r\n") + folder)) << folder.toStdString();
        // With 400 folders 150 are left out: twenty are named and the text ends in "and 130 more."
        // With 251 the single name is given and no such line is expected.
        if (leftOut.size() > 20) {
            EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\nand %1 more.").arg(leftOut.size() - 20)))
                << box.text.toStdString();
        }
    }
    if (row.skins > MaxSkins) {
        // Of 3001 skins just the last listed is left out, and it is named with its folder and
        // without its file ending.
        EXPECT_TRUE(box.text.endsWith(QStringLiteral("\r\nf000/") + skinsListed.back())) << box.text.toStdString();
    }

    // The same names are not told again at the next read; a change is.
    store.RebuildModelTable();
    EXPECT_EQ(seam.boxes().size(), 1);
    // Wherever the listing puts it, the number of folders left out grows by one, so the news has
    // changed and must be told again.
    addModel(QStringLiteral("zz_more"), {});
    if (row.folders > MaxModelFolders) {
        store.RebuildModelTable();
        EXPECT_EQ(seam.boxes().size(), 2);
    }
}

// Both limits are taken from just below to just above. The row with 400 folders is there for the
// case of more than twenty left-out names.
INSTANTIATE_TEST_SUITE_P(
    BotsStore, ModelLimits,
    ::testing::Values(
        LimitRow{.label = "Folders249", .folders = 249, .skins = 1, .told = false, .takenFolders = 249, .takenSkins = 1},
        LimitRow{.label = "Folders250", .folders = 250, .skins = 1, .told = false, .takenFolders = 250, .takenSkins = 1},
        LimitRow{.label = "Folders251", .folders = 251, .skins = 1, .told = true, .takenFolders = 250, .takenSkins = 1},
        LimitRow{.label = "Folders400", .folders = 400, .skins = 1, .told = true, .takenFolders = 250, .takenSkins = 1},
        LimitRow{.label = "Skins2999", .folders = 1, .skins = 2999, .told = false, .takenFolders = 1, .takenSkins = 2999},
        LimitRow{.label = "Skins3000", .folders = 1, .skins = 3000, .told = false, .takenFolders = 1, .takenSkins = 3000},
        LimitRow{.label = "Skins3001", .folders = 1, .skins = 3001, .told = true, .takenFolders = 1, .takenSkins = 3000}),
    [](const ::testing::TestParamInfo<LimitRow> &info) { return std::string(info.param.label); });

// Reading twice without a new store adds the second file's entries to the tables, while the
// view-weapons text is replaced.
TEST_F(BotsStoreTest, ReadsAppendToTheTablesAndEmptyTheViewWeapons)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), ExampleFile);
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    // This file has neither a [teams] nor a [view weapons] section and still parses; the team left
    // at the end is the one from the first read.
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"),
              "[bots]\r\n\"Bravo\" \"male/grunt\" 1 1 1 1 1 1 1\r\n");
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    EXPECT_EQ(store.BotCount(), 2);
    EXPECT_EQ(store.TeamCount(), 1);
    EXPECT_EQ(store.VWepModels(), QString());
}

// Checks the limits on bots, teams and team members, and that refused calls send no signal.
TEST_F(BotsStoreTest, AddingStopsAtTheLimitsAndDeletingMovesLaterEntriesUp)
{
    QSignalSpy added(&store, &BotsStore::entriesAdded);
    QSignalSpy removed(&store, &BotsStore::entriesRemoved);
    BotEntry bot;
    for (int i = 0; i < MaxBots; ++i) {
        bot.BotName = QStringLiteral("b%1").arg(i);
        ASSERT_TRUE(store.addBot(bot));
    }
    EXPECT_FALSE(store.addBot(bot));
    EXPECT_EQ(store.BotCount(), MaxBots);
    // One signal for each bot taken and none for the refused one.
    EXPECT_EQ(added.count(), MaxBots);

    // Done first, while the table is still full, so that the index is the very last slot.
    store.DeleteBot(MaxBots - 1); // the last slot of a full table
    store.DeleteBot(0);
    store.DeleteBot(-1);
    // Beyond the end, as is -1 before the start; neither removes anything or sends a signal, which
    // leaves the count at 2.
    store.DeleteBot(MaxBots);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(store.BotCount(), MaxBots - 2);
    EXPECT_EQ(store.BotTable().front().BotName, QStringLiteral("b1"));
    // The first and last bots are gone, so the table runs from b1 to b(MaxBots - 2).
    EXPECT_EQ(store.BotTable().back().BotName, QStringLiteral("b%1").arg(MaxBots - 2));

    TeamEntry team;
    for (int i = 0; i < MaxMembers; ++i)
        team.Members << QStringLiteral("m%1").arg(i);
    for (int i = 0; i < MaxTeams; ++i) {
        team.TeamName = QStringLiteral("t%1").arg(i);
        ASSERT_TRUE(store.addTeam(team));
    }
    EXPECT_FALSE(store.addTeam(team));
    TeamEntry tooBig;
    tooBig.Members = team.Members;
    tooBig.Members << QStringLiteral("extra");
    // Makes room for a team, so that the refusal below can only be due to the one member too many.
    store.DeleteTeam(0);
    EXPECT_FALSE(store.addTeam(tooBig));
    EXPECT_EQ(store.TeamTable().front().TeamName, QStringLiteral("t1"));
    EXPECT_EQ(store.TeamTable().front().Members.size(), MaxMembers);
    store.DeleteTeam(store.TeamCount() - 1);
    EXPECT_EQ(store.TeamCount(), MaxTeams - 2);
}

// A file written from a full bots table must be read back without a bot lost at the limit and
// without a box.
TEST_F(BotsStoreTest, FullTablesAreWrittenAndReadBackWhole)
{
    writeFile(game + QStringLiteral("/tarvex/BOTS.CFG"), ExampleFile);
    ASSERT_EQ(readBotsFile(), ParseOutcome::Read);
    // A copy and not a reference, since the table it comes from grows in the loop.
    BotEntry bot = store.BotTable()[0];
    // Runs until addBot refuses. The bots all share one name, so duplicates are accepted.
    while (store.addBot(bot)) {
    }
    ASSERT_TRUE(store.SaveBotsCfg().ok());

    ScriptedUserSeam otherSeam;
    // The store that saved is already full and reads only add, so the file is read into an empty
    // one.
    BotsStore again(otherSeam, PlatformFlavour::posix());
    again.setPaths(BotsPaths{game, QStringLiteral("tarvex"), program});
    ASSERT_TRUE(again.OpenBotsCfgRead(BotsFile::Bots));
    EXPECT_EQ(again.ParseBotsCfg(), ParseOutcome::Read);
    EXPECT_EQ(again.BotCount(), MaxBots);
    EXPECT_EQ(again.TeamTable(), store.TeamTable());
    EXPECT_TRUE(otherSeam.boxes().isEmpty());
}

// The packed skins give back their names as listed, and a removal moves the
// names kept down over the ones left out wherever those stand.
TEST(SkinListTest, RemovalKeepsTheOtherNamesInOrder)
{
    // Names of different lengths, an empty one in the middle and one that is not ASCII, so that an
    // error in where a name starts or ends shows up in its neighbours.
    const QStringList names{QStringLiteral("a"), QStringLiteral("bb"), QString(), QStringLiteral("ccc"),
                            QString::fromUtf8("d\u00e9")};
    const struct
    {
        const char *what;
        QStringList removed;
        QStringList kept;
    } cases[] = {
        {"none", {}, names},
        {"the first", {QStringLiteral("a")}, names.sliced(1)},
        {"the last", {names.last()}, names.first(4)},
        {"one amid",
         {QStringLiteral("bb")},
         {QStringLiteral("a"), QString(), QStringLiteral("ccc"), names.last()}},
        {"every other",
         {QStringLiteral("a"), QString(), names.last()},
         {QStringLiteral("bb"), QStringLiteral("ccc")}},
        {"all", names, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SkinList skins(names);
        // Copied before the removal, to show that changing one list leaves its copy alone.
        const SkinList shared = skins;
        ASSERT_EQ(skins.toList(), names);
        skins.removeIf([&](QStringView name) { return c.removed.contains(name.toString()); });
        EXPECT_EQ(skins.toList(), c.kept);
        // A list shortened by removal must equal one built from the kept names, whatever it held
        // before.
        EXPECT_EQ(skins, SkinList(c.kept));
        EXPECT_EQ(shared.toList(), names);
    }
}

} // namespace
} // namespace kzm
