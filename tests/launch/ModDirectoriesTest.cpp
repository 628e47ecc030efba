/*
 * Checks how the mod box, the stored mod list, the config list and the window caption follow one
 * another. A test stores values in a temporary profile or creates files in a temporary game tree,
 * changes the mod field, and reads the outcome from the settings, the signals and the recorded
 * message boxes. setText stands for typing and pickText for choosing from the list, and the two
 * differ: a pick is first checked against the mod's game library, while typing takes effect at
 * once.
 */
#include "launch/LaunchController.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "launch/ModDirectories.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/EightBitText.h"
#include "support/QtPrinters.h"
#include "support/EntryKinds.h"
#include "support/GameTreeBuilder.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

void touch(const QString &path)
{
    // Opening a QFile for writing creates the file but not its directories, so those are made
    // first.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
}

// The order of the members matters, since each is built from ones declared above it: the
// directories first, then the paths, then the objects under test.
struct Fixture
{
    QTemporaryDir program;
    QTemporaryDir game;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    LaunchSettings settings;
    test::ScriptedUserSeam user;
    ModDirectories mods{settings, location, where, user};

    Fixture()
    {
        // The members are built before this body runs, so the location can learn of this path only
        // by reading the profile after its own construction.
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"), game.path());
        // The tarvex directory starts out empty, without a game library, so a test that wants it
        // accepted as installed has to add one.
        QDir(game.path()).mkpath(QStringLiteral("tarvex"));
    }
    void storeMod(int n, const QString &name)
    {
        WriteProfileValue(where.profileFilePath(), QStringLiteral("GameDir"), QStringLiteral("Mod%1").arg(n), name);
    }
    QString mod(int n)
    {
        return ReadProfileValue(where.profileFilePath(), QStringLiteral("GameDir"), QStringLiteral("Mod%1").arg(n),
                                QStringLiteral("<none>"), 49);
    }
};

} // namespace

TEST(ModDirectories, FillsTheListFromTheFirstTenSlotsSkippingEmptyOnes)
{
    Fixture fx;
    fx.storeMod(1, QStringLiteral("ctf"));
    fx.storeMod(2, QString());
    fx.storeMod(3, QStringLiteral("action"));
    fx.storeMod(11, QStringLiteral("never"));
    fx.mods.fillModList();
    // Slot 2 is empty and slot 11 lies past the tenth, so neither gives an entry. The names come
    // back sorted rather than in slot order, with action from slot 3 ahead of ctf from slot 1, and
    // tarvex is there although no slot holds it.
    EXPECT_EQ(fx.settings.offered(FieldId::cmbGameDir),
              (QStringList{QStringLiteral("action"), QStringLiteral("ctf"), QStringLiteral("tarvex")}));
}

TEST(ModDirectories, TypingRebuildsConfigsAndCaptionAfterEachKeyAndEmptyBecomesTarvex)
{
    Fixture fx;
    touch(fx.game.filePath(QStringLiteral("ctf/duel.cfg")));
    touch(fx.game.filePath(QStringLiteral("c/one.cfg")));
    // The spy has to exist before the first key is typed, because it records only the signals sent
    // after it is connected.
    QSignalSpy captions(&fx.mods, &ModDirectories::captionChanged);
    // Each pass stands for one keystroke, so the box holds "c", "ct" and "ctf" in turn. A
    // directory named c exists, ct does not, and both still give a caption.
    for (const QString &typed : {QStringLiteral("c"), QStringLiteral("ct"), QStringLiteral("ctf")})
        fx.settings.setText(FieldId::cmbGameDir, typed);
    ASSERT_EQ(captions.count(), 3);
    EXPECT_EQ(captions.at(0).at(0).toString(), QStringLiteral("Tarvex Bot Launcher - c mod"));
    EXPECT_EQ(captions.at(2).at(0).toString(), QStringLiteral("Tarvex Bot Launcher - ctf mod"));
    // The file one.cfg belongs to the mod c and must be gone by now, which shows that the list is
    // rebuilt for the new name and not added to. An empty entry comes first.
    EXPECT_EQ(fx.settings.offered(FieldId::cmbConfigFiles), (QStringList{QString(), QStringLiteral("duel")}));

    fx.settings.setText(FieldId::cmbGameDir, QString());
    EXPECT_EQ(fx.settings.text(FieldId::cmbGameDir), QStringLiteral("tarvex"));
    EXPECT_EQ(captions.last().at(0).toString(), QStringLiteral("Tarvex Bot Launcher - tarvex mod"));
}

TEST(ModDirectories, ConfigListSkipsTheProgramsOwnFilesExactlyAndCutsAtTheFirstCfg)
{
    Fixture fx;
    // The two names autoexec.cfg and kzm.cfg are to be skipped. Of the rest, x.cfg.cfg is cut at
    // its first ".cfg" to x, and Team.CFG shows that the extension is found in any case.
    for (const char *name : {"autoexec.cfg", "duel.cfg", "kzm.cfg", "x.cfg.cfg", "Team.CFG"})
        touch(fx.game.filePath(QStringLiteral("tarvex/") + QLatin1String(name)));
    // Beside the program's own autoexec.cfg, one of another case: where the
    // file system ignores case, the two are one file.
    QStringList expected{QString(), QStringLiteral("duel"), QStringLiteral("Team"), QStringLiteral("x")};
    if (!test::fileSystemIgnoresCase()) {
        touch(fx.game.filePath(QStringLiteral("tarvex/Autoexec.cfg")));
        // Position 1 is just after the empty entry. The list is sorted without regard to case, so
        // Autoexec goes before duel, just as Team goes between duel and x.
        expected.insert(1, QStringLiteral("Autoexec"));
    }
    // A leftover config name is put in the box first, so that the last check can show the mod
    // change cleared it.
    fx.settings.setText(FieldId::cmbConfigFiles, QStringLiteral("old"));
    fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    EXPECT_EQ(fx.settings.offered(FieldId::cmbConfigFiles), expected);
    EXPECT_EQ(fx.settings.text(FieldId::cmbConfigFiles), QString());
}

TEST(ModDirectories, PickingAModChecksItsGameLibrary)
{
    Fixture fx;
    QSignalSpy captions(&fx.mods, &ModDirectories::captionChanged);
    // Nothing has created a ctf directory yet, so this pick has to be refused with a single box.
    fx.settings.pickText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding directory contents"));
    EXPECT_EQ(fx.user.boxes()[0].text,
              QStringLiteral("KZM cannot find the ctf directory or the Mod isn't installed\r\ncompletely. Please "
                             "install the mod or choose a different mod."));
    EXPECT_EQ(captions.count(), 0);
    // A refusal does not put the old name back: the box goes on showing what was picked, while the
    // caption signal stays silent.
    EXPECT_EQ(fx.settings.text(FieldId::cmbGameDir), QStringLiteral("ctf"));

    touch(fx.game.filePath(QStringLiteral("ctf/game.so")));
    // Dropping the recorded boxes makes index 0 below refer to the next pick.
    fx.user.clear();
    // The same name is picked a second time and must be checked again, even though the text of the
    // field does not change.
    fx.settings.pickText(FieldId::cmbGameDir, QStringLiteral("ctf"));
    ASSERT_EQ(fx.user.boxes().size(), 1);
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Switching Mod Directories"));
    EXPECT_EQ(fx.user.boxes()[0].text,
              QStringLiteral("KZM will now read files from the ctf directory. The bots.cfg will still be\r\nread "
                             "from the Tarvex directory and then copied to the ctf directory."));
    // The spy has been counting since the start of the test, so a total of one also confirms that
    // the refused pick sent nothing.
    EXPECT_EQ(captions.count(), 1);

    touch(fx.game.filePath(QStringLiteral("tarvex/GAMEX86.DLL"))); // not the exact name
    fx.user.clear();
    fx.settings.pickText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    EXPECT_EQ(fx.user.boxes()[0].title, QStringLiteral("Error finding directory contents"));
    // Where the file system ignores case, a file of the exact name is made
    // only in place of the other one.
    if (test::fileSystemIgnoresCase())
        QFile::remove(fx.game.filePath(QStringLiteral("tarvex/GAMEX86.DLL")));
    touch(fx.game.filePath(QStringLiteral("tarvex/gamex86.dll")));
    fx.user.clear();
    fx.settings.pickText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    // For tarvex the message says nothing of copying bots.cfg, which the message for another mod
    // announces.
    EXPECT_EQ(fx.user.boxes()[0].text, QStringLiteral("KZM will now read all the files from the tarvex directory."));
}

class ModLibraryEntry : public ::testing::TestWithParam<test::EntryCase>
{
};

// The library must be a file named exactly as the game loads it; a link to
// it is that file.
TEST_P(ModLibraryEntry, MarksTheModInstalledOnlyWhenItIsAFileOfTheExactName)
{
    for (const char *library : {"gamex86.dll", "game.so"}) {
        SCOPED_TRACE(library);
        // A new tree for each library name keeps the entry made for gamex86.dll from answering for
        // game.so.
        test::GameTreeBuilder tree;
        test::makeEntry(tree, QStringLiteral("ctf/") + QLatin1String(library), GetParam(), "MZ");
        QTemporaryDir program;
        SettingsLocation where{program.path(), QLatin1Char('/')};
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"),
                          tree.gameDirectory());
        GameLocation location{where, PlatformFlavour::posix()};
        LaunchSettings settings;
        test::ScriptedUserSeam user;
        ModDirectories mods{settings, location, where, user};
        // An entry that is a file but is spelled in another case still counts as not installed,
        // and so does one that is not a file. The expected value is the same whether or not the
        // file system ignores case.
        EXPECT_EQ(mods.isModInstalled(QStringLiteral("ctf")), GetParam().isFile() && !GetParam().otherCase);
    }
}

// Runs the test once for each kind of entry that the support code lists, and each run tries both
// library names.
INSTANTIATE_TEST_SUITE_P(EveryKind, ModLibraryEntry, ::testing::ValuesIn(test::entryCases()),
                         test::entryCaseName);

// With the launch controller wired as the program wires it: a refused pick
// leaves the shown command line, the caption and the config list as they
// were; an accepted pick and typing update them.
TEST(ModDirectories, ARefusedPickChangesNothingShown)
{
    struct Row
    {
        const char *label;
        bool installed;
        bool typed; // typed into the box instead of picked from its list
        // True when the change is expected to reach the command line, caption and config list: for
        // an installed mod that is picked, and for a typed name even without a library.
        bool updated;
    };
    const Row rows[] = {
        {"PickedNotInstalled", false, false, false},
        {"PickedInstalled", true, false, true},
        {"TypedNotInstalled", false, true, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        Fixture fx;
        LaunchViewState view;
        LaunchController controller{fx.settings, view, fx.location, fx.where, fx.user};
        // ModDirectories is built without knowing the controller, so its request for a new command
        // line reaches the controller through this signal.
        QObject::connect(&fx.mods, &ModDirectories::commandNeeded, &controller, &LaunchController::command);
        // Each mod gets one config file with a name of its own, so the offered list tells which
        // directory it was last read from.
        touch(fx.game.filePath(QStringLiteral("tarvex/duel.cfg")));
        touch(fx.game.filePath(QStringLiteral("ctf/ctfbinds.cfg")));
        if (row.installed)
            touch(fx.game.filePath(QStringLiteral("ctf/game.so")));
        fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
        // Composing here by hand gives a starting command line that does not depend on whether the
        // setText above caused one.
        controller.command();
        const QString comLine = controller.comLine();
        const QString commander = controller.commander();
        const QString configLine = controller.configLine();
        // Without this check an empty command line could pass for an unchanged one further down.
        ASSERT_TRUE(comLine.contains(QStringLiteral("+set game tarvex")));
        // Both spies are made after the starting state is in place, so they count only what the
        // pick or the typing sends.
        QSignalSpy captions(&fx.mods, &ModDirectories::captionChanged);
        QSignalSpy texts(&controller, &LaunchController::textsChanged);

        if (row.typed)
            fx.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
        else
            fx.settings.pickText(FieldId::cmbGameDir, QStringLiteral("ctf"));

        EXPECT_EQ(fx.settings.text(FieldId::cmbGameDir), QStringLiteral("ctf")) << "the box shows the name";
        EXPECT_EQ(controller.comLine().contains(QStringLiteral("+set game ctf")), row.updated);
        EXPECT_EQ(controller.commander().contains(QStringLiteral("+set game ctf")), row.updated);
        EXPECT_EQ(controller.configLine().contains(QStringLiteral("set game ctf")), row.updated);
        if (!row.updated) {
            EXPECT_EQ(controller.comLine(), comLine);
            EXPECT_EQ(controller.commander(), commander);
            EXPECT_EQ(controller.configLine(), configLine);
            EXPECT_EQ(texts.count(), 0);
        }
        EXPECT_EQ(captions.count(), row.updated ? 1 : 0);
        EXPECT_EQ(fx.settings.offered(FieldId::cmbConfigFiles).contains(QStringLiteral("ctfbinds")),
                  row.updated);
        EXPECT_EQ(fx.settings.offered(FieldId::cmbConfigFiles).contains(QStringLiteral("duel")),
                  !row.updated);

        // The next change of any option composes with the name the box shows.
        fx.settings.setText(FieldId::cmbFragL, QStringLiteral("25"));
        EXPECT_TRUE(controller.comLine().contains(QStringLiteral("+set game ctf")));
    }
}

TEST(ModDirectories, AddingAModFollowsItsChecksInOrder)
{
    struct Case
    {
        const char *name;
        // Pairs of slot number and mod name that are put in the profile before the mod is added.
        std::vector<std::pair<int, const char *>> stored;
        bool yes;
        // The titles of the boxes that must appear, in this order; the question itself counts as
        // one.
        QStringList titles;
        int slotWritten; // 0: nothing written
    };
    // The name tarvex is turned away first, then a name already stored, and only then is the user
    // asked. "Tarvex" with a capital is not taken for the built-in name and goes to slot 1. With
    // slots 1, 2 and 4 taken the new mod fills the gap at 3, not the end at 5. With ten slots
    // taken the user hears of the limit only after answering yes.
    const std::vector<Case> cases = {
        {"tarvex", {}, true, {"Tarvex already exists on list"}, 0},
        {"ctf", {{4, "ctf"}}, true, {"Mod already exists on list"}, 0},
        {"ctf", {}, false, {"Confirm add mod to list"}, 0},
        {"Tarvex", {}, true, {"Confirm add mod to list", "Adding a new mod"}, 1},
        {"ctf", {{1, "a"}, {2, "b"}, {4, "d"}}, true, {"Confirm add mod to list", "Adding a new mod"}, 3},
        {"ctf",
         {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {7, "g"}, {8, "h"}, {9, "i"}, {10, "j"}},
         true,
         {"Confirm add mod to list", "Mod limit has been reached"},
         0},
    };
    for (const Case &c : cases) {
        Fixture fx;
        for (auto [n, v] : c.stored)
            fx.storeMod(n, QString::fromLatin1(v));
        fx.settings.setText(FieldId::cmbGameDir, QString::fromLatin1(c.name));
        c.yes ? fx.user.answerYes() : fx.user.answerNo();
        const QStringList before = fx.settings.offered(FieldId::cmbGameDir);
        // Clears the recorded boxes but has to leave the prepared answer in force, as addGameDir
        // asks its question only after this.
        fx.user.clear();
        fx.mods.addGameDir();
        EXPECT_EQ(fx.user.titles(), c.titles) << c.name;
        if (c.slotWritten) {
            EXPECT_EQ(fx.mod(c.slotWritten), QString::fromLatin1(c.name));
            EXPECT_TRUE(fx.settings.offered(FieldId::cmbGameDir).contains(QString::fromLatin1(c.name)));
        } else {
            EXPECT_EQ(fx.settings.offered(FieldId::cmbGameDir), before) << c.name;
        }
    }
}

TEST(ModDirectories, AModNameOutsideAsciiIsNotAddedAndTheUserIsToldWhy)
{
    Fixture fx;
    {
        // Made on Windows: one byte a character.
        QFile ini(fx.where.profileFilePath());
        // Appending keeps the game path that the fixture has already written to the profile.
        ASSERT_TRUE(ini.open(QIODevice::Append));
        // The byte E9 followed by a carriage return is not valid UTF-8, so the profile cannot be
        // taken for a UTF-8 file.
        ini.write("[Notes]\r\nwho=Ren\xe9\r\n");
    }
    const QString name = QLatin1Char('m') + test::unheldByAnEightBitFile() + QLatin1Char('d');
    fx.settings.setText(FieldId::cmbGameDir, name);
    const QStringList before = fx.settings.offered(FieldId::cmbGameDir);
    // With a yes prepared, a list that stays unchanged cannot be put down to the user's having
    // declined.
    fx.user.answerYes();
    fx.user.clear();
    fx.mods.addGameDir();
    // The console would split the name: it is refused before the question.
    EXPECT_EQ(fx.user.titles(), QStringList({"Mod directory refused"}));
    EXPECT_TRUE(fx.user.boxes().last().text.contains(QLatin1Char('"') + name + QLatin1Char('"')));
    EXPECT_TRUE(fx.user.boxes().last().text.contains(QStringLiteral("outside ASCII")));
    EXPECT_EQ(fx.mod(1), QStringLiteral("<none>"));
    EXPECT_EQ(fx.settings.offered(FieldId::cmbGameDir), before);
}
