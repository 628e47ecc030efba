// Files and names as hostile as a download or a broken disk makes them: the
// start goes on and says what is wrong, no name becomes a console command,
// and nothing is written outside the game's own folders.
#include "app/ui/KzmApplication.h"
#include "app/ui/MainWindow.h"
#include "bots/BotsStore.h"
#include "launch/LaunchController.h"
#include "launch/LaunchSettings.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "profile/ProfileFile.h"
#include "spawn/SpawnSelection.h"
#include "support/EntryKinds.h"
#include "support/GameTreeBuilder.h"
#include "support/QtPrinters.h"
#include "support/RecordingProcessLauncher.h"
#include "support/ScriptedUserSeam.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace kzm;
using kzm::test::GameTreeBuilder;

namespace {

const QByteArray kBotsCfg =
    "[BOTS]\r\n\"Alpha\"  \"male/grunt\"  3 4 2 7 0 1 100\r\n[TEAMS]\r\n[VIEW WEAPONS]\r\n";

// A game with the bot mod and a profile; the hostile entries are made before
// the start.
struct Hostile
{
    Hostile()
    {
        tree.addMaps({QStringLiteral("q2dm1")});
        tree.addMod(QStringLiteral("tarvex")).addGameExecutable().addBotsCfg(kBotsCfg);
        tree.addSkin(QStringLiteral("male"), QStringLiteral("grunt"));
        profile(QStringLiteral("Path"), QStringLiteral("pth"), tree.gameDirectory());
        profile(QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("quake2"));
    }
    QString profilePath() const { return QDir(program.path()).filePath(QStringLiteral("kzm.ini")); }
    void profile(const QString &section, const QString &key, const QString &value)
    {
        WriteProfileValue(profilePath(), section, key, value);
    }
    KzmApplication &start(bool expectStarted = true)
    {
        app = std::make_unique<KzmApplication>(
            KzmApplication::Services{user, processes, PlatformFlavour::posix(), program.path()});
        app->setDialogRunner([](QDialog &d) { d.reject(); });
        EXPECT_EQ(app->start(), expectStarted);
        return *app;
    }
    // The box of that title, or a failure.
    test::ScriptedUserSeam::Box box(const QString &title) const
    {
        for (const auto &b : user.boxes())
            if (b.title == title)
                return b;
        ADD_FAILURE() << "no box " << title.toStdString() << " among "
                      << user.titles().join(u',').toStdString();
        return {};
    }

    GameTreeBuilder tree;
    QTemporaryDir program;
    test::ScriptedUserSeam user;
    test::RecordingProcessLauncher processes;
    std::unique_ptr<KzmApplication> app;
};

// What stands where a file is expected.
enum class Stand { Folder, Pipe, HugeSparse, JustTooLarge };

void PrintTo(Stand stand, std::ostream *os)
{
    const char *names[] = {"a folder", "a named pipe", "an 8 GiB sparse file",
                           "a file one byte over the bound"};
    *os << names[int(stand)];
}

// Makes it; false when this system cannot.
bool make(const QString &path, Stand stand)
{
    switch (stand) {
    case Stand::Folder:
        return QDir().mkpath(path);
    case Stand::Pipe:
#ifdef Q_OS_UNIX
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
        return false;
#endif
    case Stand::HugeSparse:
    case Stand::JustTooLarge: {
        // Sparse: the size is set, no byte is written.
        if (stand == Stand::HugeSparse && !test::kPosixHost)
            return false;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) &&
               file.resize(stand == Stand::HugeSparse ? qint64(8) << 30 : MaxTextFileBytes + 1);
    }
    }
    return false;
}

struct FileAtStart
{
    const char *file; // "kzm.ini" or "bots.cfg"
    Stand stand;
    const char *reason; // what the box says of it
};

void PrintTo(const FileAtStart &row, std::ostream *os)
{
    *os << row.file << " as ";
    PrintTo(row.stand, os);
}

class EachKindOfFileAtTheStart : public ::testing::TestWithParam<FileAtStart>
{
};

// The start neither waits on a pipe nor takes a huge file into memory: it
// goes on and tells what stands there.
TEST_P(EachKindOfFileAtTheStart, IsToldAndTheStartGoesOn)
{
    const FileAtStart &row = GetParam();
    Hostile h;
    const bool profile = QLatin1String(row.file) == QLatin1String("kzm.ini");
    const QString path = profile ? h.profilePath() : h.tree.path(QStringLiteral("tarvex/BOTS.CFG"));
    QFile::remove(path);
    if (!make(path, row.stand))
        GTEST_SKIP() << "this system cannot make it";
    KzmApplication &app = h.start();

    const test::ScriptedUserSeam::Box told =
        h.box(profile ? QStringLiteral("Settings not read") : QStringLiteral("Bots file not read"));
    EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(path))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QLatin1String(row.reason))) << told.text.toStdString();
    // Nothing read from it, and the editors stay off without a bots file.
    if (!profile) {
        EXPECT_FALSE(app.bots().wasLoaded());
    }
    // A file that is there but cannot be read is never replaced.
    app.saveSettings();
    if (profile && row.stand != Stand::Folder) {
        EXPECT_EQ(QFileInfo(path).size(), row.stand == Stand::HugeSparse     ? qint64(8) << 30
                                          : row.stand == Stand::JustTooLarge ? MaxTextFileBytes + 1
                                                                             : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EachKindOfFileAtTheStart,
    ::testing::Values(FileAtStart{.file = "kzm.ini", .stand = Stand::Folder, .reason = "a folder"},
                      FileAtStart{.file = "kzm.ini", .stand = Stand::Pipe, .reason = "a pipe"},
                      FileAtStart{.file = "kzm.ini", .stand = Stand::HugeSparse, .reason = "8192 MB"},
                      FileAtStart{.file = "kzm.ini", .stand = Stand::JustTooLarge, .reason = "at most 64 MB"},
                      FileAtStart{.file = "bots.cfg", .stand = Stand::Folder, .reason = "a folder"},
                      FileAtStart{.file = "bots.cfg", .stand = Stand::Pipe, .reason = "a pipe"},
                      FileAtStart{.file = "bots.cfg", .stand = Stand::HugeSparse, .reason = "8192 MB"},
                      FileAtStart{
                          .file = "bots.cfg", .stand = Stand::JustTooLarge, .reason = "at most 64 MB"}));

TEST(HostileFiles, ALongMalformedBotLineIsShownByItsStart)
{
    Hostile h;
    h.tree.addBotsCfg("[BOTS]\r\n\"" + QByteArray(4 << 20, 'x') + "\r\n");
    h.start(false);
    const test::ScriptedUserSeam::Box told = h.box(QStringLiteral("Error parsing the bots.cfg file"));
    EXPECT_EQ(told.text,
              QStringLiteral("Line Number: 2\rLine:\"") + QString(199, QLatin1Char('x')) + QChar(0x2026));
}

// Each way a mod directory enters refuses one that is no plain folder name,
// says why, and writes nothing with it.
TEST(HostileFiles, AModDirectoryIsOnePlainFolderNameWhereverItEnters)
{
    for (const QString &bad : {QStringLiteral("x;quit"), QStringLiteral("../outside")}) {
        SCOPED_TRACE(bad.toStdString());
        Hostile h;
        h.tree.addMod(QStringLiteral("good"));
        h.profile(QStringLiteral("GameDir"), QStringLiteral("Mod1"), bad);
        h.profile(QStringLiteral("GameDir"), QStringLiteral("Mod2"), QStringLiteral("good"));
        h.profile(QStringLiteral("Save"), QStringLiteral("gamedir"), bad);
        KzmApplication &app = h.start();
        LaunchSettings &s = app.settings();

        // The mod list and kzm.ini's choice.
        EXPECT_FALSE(s.offered(FieldId::cmbGameDir).contains(bad));
        EXPECT_TRUE(s.offered(FieldId::cmbGameDir).contains(QStringLiteral("good")));
        EXPECT_EQ(s.text(FieldId::cmbGameDir), QStringLiteral("tarvex"));
        QStringList refused;
        for (const auto &b : h.user.boxes())
            if (b.title == QLatin1String("Mod directory refused"))
                refused << b.text;
        ASSERT_EQ(refused.size(), 2) << h.user.titles().join(u',').toStdString();
        EXPECT_TRUE(refused[0].contains(QStringLiteral("kzm.ini (Mod1)")));
        EXPECT_TRUE(refused[1].contains(QStringLiteral("from kzm.ini")));

        // Typed into the box: the launch, the settings and the bots file refuse it.
        s.setText(FieldId::cmbGameDir, bad);
        const QByteArray profile = [&] {
            QFile f(h.profilePath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        h.user.clear();
        app.launch(app.controller().commander(), app.controller().configLine());
        app.saveSettings();
        app.saveEditorChanges();
        EXPECT_EQ(h.user.titles(), (QStringList{QStringLiteral("Mod directory refused"),
                                                QStringLiteral("Error saving settings"),
                                                QStringLiteral("Bots file not saved")}));
        EXPECT_TRUE(h.processes.calls().isEmpty());
        QFile f(h.profilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), profile);
        EXPECT_FALSE(app.spawn().WriteLauncherCfg());
        EXPECT_FALSE(
            QDir(QFileInfo(h.tree.gameDirectory()).dir().filePath(QStringLiteral("outside"))).exists());
        EXPECT_FALSE(QFile::exists(h.tree.path(QStringLiteral("x;quit"))));
    }
}

// The failures the start and a launch meet name their real cause.
TEST(HostileFiles, AFolderInPlaceOfAFileIsNamedAsTheCause)
{
    Hostile h;
    // Made at the start when missing: a folder of its name stands there.
    h.tree.addDirectory(QStringLiteral("tarvex/kzm.sh"));
    h.tree.addDirectory(QStringLiteral("tarvex/launcher.cfg"));
    KzmApplication &app = h.start();
    const test::ScriptedUserSeam::Box batch = h.box(QStringLiteral("Error writing file"));
    EXPECT_TRUE(batch.text.startsWith(QStringLiteral("KZM could not write ") +
                                      QDir::toNativeSeparators(h.tree.path(QStringLiteral("tarvex/kzm.sh"))) +
                                      QStringLiteral(": ")))
        << batch.text.toStdString();
    EXPECT_GT(batch.text.size(), batch.text.indexOf(QStringLiteral(": ")) + 2) << "no reason given";
    EXPECT_EQ(h.user.titles().count(QStringLiteral("Error finding Tarvex directory")), 0);

    h.user.clear();
    app.launch(app.controller().commander(), app.controller().configLine());
    const test::ScriptedUserSeam::Box spawn = h.box(QStringLiteral("Error writing file"));
    const QString prefix = QStringLiteral("KZM could not write ") +
                           QDir::toNativeSeparators(app.spawn().launcherCfgPath()) + QStringLiteral(": ");
    EXPECT_TRUE(spawn.text.startsWith(prefix)) << spawn.text.toStdString();
    EXPECT_GT(spawn.text.size(), prefix.size()) << "no reason given";
}

} // namespace
