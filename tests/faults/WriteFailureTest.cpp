// Every file the program writes, with its write made to fail in two ways: its
// directory read-only, and a directory standing where the file should be.
// The old content must stay whole, nothing half-written may be left beside it,
// and the failure must reach the caller (and the user, where the program tells).
// And every such file, replaced, keeps its permission bits and its owner.

#include "bots/BotFactory.h"
#include "bots/BotsStore.h"
#include "launch/LaunchRunner.h"
#include "launch/LaunchSettings.h"
#include "launch/SavedSets.h"
#include "launch/SettingsStore.h"
#include "maps/RotationList.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "spawn/SpawnSelection.h"
#include "support/EntryKinds.h"
#include "support/GameTreeBuilder.h"
#include "support/ReadOnlyDirectory.h"
#include "support/RecordingProcessLauncher.h"
#include "support/ScriptedUserSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string_view>

#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kzm {
namespace {

const QByteArray OldBotsCfg = "[bots]\r\n"
                              "\"Alpha\" \"male/grunt\" 3 4 2 7 0 1 100\r\n"
                              "[teams]\r\n"
                              "[view weapons]\r\n"
                              "\"male\"\r\n";

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A program directory with its profile, a game tree with the bot mod's
// folder, and every object that writes a file, wired as the program wires them.
struct World
{
    World()
    {
        tree.addDirectory(QStringLiteral("tarvex"))
            .addDirectory(QStringLiteral("ctf"))
            .addGameExecutable()
            .addBotsCfg(OldBotsCfg)
            .addPlayerModel(QStringLiteral("male"));
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"),
                          tree.gameDirectory());
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"),
                          QStringLiteral("quake2"));
        where.pointAtProfile();
        location.setFields(tree.path(QStringLiteral("quake2")), QStringLiteral("quake2"),
                           tree.gameDirectory());
        settings.setOffered(FieldId::cmbMap, {QStringLiteral("base1"), QStringLiteral("q2dm1")});
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
        settings.setCheck(FieldId::chkClose, 0);
        settings.setCheck(FieldId::chkAddBatch, 0);
        store.setPaths(BotsPaths{tree.gameDirectory(), QStringLiteral("tarvex"), program});
        selection.setGameDirectory([this] { return tree.gameDirectory(); });
    }

    // The launch command as composed for the game's executable.
    QString launchCommand() const
    {
        return QLatin1Char('"') + tree.path(QStringLiteral("quake2")) + QStringLiteral("\" +exec kzm.cfg");
    }

    // Start-up's read of the bots file, without which the store writes nothing.
    void readBotsFile()
    {
        ASSERT_TRUE(store.OpenBotsCfgRead(BotsFile::Bots));
        ASSERT_EQ(store.ParseBotsCfg(), ParseOutcome::Read);
        store.CloseBotsCfg();
        ASSERT_TRUE(store.wasLoaded());
    }

    const PlatformFlavour &flavour = PlatformFlavour::posix();
    test::GameTreeBuilder tree;
    QString program = tree.siblingDirectory(QStringLiteral("program"));
    SettingsLocation where{program, QLatin1Char('/')};
    GameLocation location{where, flavour};
    LaunchSettings settings;
    test::ScriptedUserSeam user;
    test::RecordingProcessLauncher processes;
    BotsStore store{user, flavour};
    SpawnSelection selection{store, settings, flavour};
    LaunchRunner runner{settings, location, where, user, processes, flavour, LaunchRunner::Hooks{}};
};

// What a writer gave back: whether it claims success, and the reason it gave
// (writers that report nothing leave it empty).
struct Attempt
{
    bool ok = false;
    QString reason;
};

struct WriterCase
{
    const char *name;
    // The file the writer replaces, once the world is set up.
    std::function<QString(World &)> target;
    // Runs before the fault is provoked (reads that must see the old file).
    std::function<void(World &)> prepare;
    std::function<Attempt(World &)> write;
    bool givesReason;  // the failure comes back with a reason
    QString toldTitle; // the box the user sees, empty when the program tells no one
    bool keepsBackup = false; // the old content is kept as "<file>.bak" first
};

const WriterCase Writers[] = {
    {"WriteProfileValue",
     [](World &w) { return w.where.profileFilePath(); },
     {},
     [](World &w) {
         Attempt a;
         a.ok = WriteProfileValue(w.where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"),
                                  QStringLiteral("/new/place"), &a.reason);
         return a;
     },
     true,
     {}},
    {"ProfileBatch",
     [](World &w) { return w.where.profileFilePath(); },
     {},
     [](World &w) {
         ProfileBatch batch(w.where.profileFilePath());
         batch.write(QStringLiteral("Path"), QStringLiteral("pth"), QStringLiteral("/new/place"));
         batch.write(QStringLiteral("Launch"), QStringLiteral("map"), QStringLiteral("q2dm1"));
         Attempt a;
         a.ok = batch.commit(&a.reason);
         return a;
     },
     true,
     {}},
    {"WriteSettings",
     [](World &w) { return w.where.profileFilePath(); },
     {},
     [](World &w) {
         Attempt a;
         a.ok = WriteSettings(w.settings, w.location, w.where, &a.reason);
         return a;
     },
     true,
     {}},
    {"SavedSetsSave",
     [](World &w) { return w.where.setFilePath(QStringLiteral("evening")); },
     {},
     [](World &w) {
         SavedSets sets{w.settings, w.location, w.where, w.user};
         QStringList list;
         sets.save(QStringLiteral("evening"), list);
         // A set that was not written must not be offered in the list.
         return Attempt{list.contains(QStringLiteral("evening")), {}};
     },
     false,
     QStringLiteral("Error saving settings")},
    {"SaveBotsCfg",
     [](World &w) { return w.store.botsFileWritePath(); },
     [](World &w) { w.readBotsFile(); },
     [](World &w) {
         const SaveResult result = w.store.SaveBotsCfg();
         EXPECT_NE(result.status, SaveResult::Status::NotLoaded);
         return Attempt{result.ok(), result.reason};
     },
     true,
     {},
     true},
    {"WriteLauncherCfg",
     [](World &w) { return w.selection.launcherCfgPath(); },
     {},
     [](World &w) {
         w.selection.setDMSpawnCommand(QStringLiteral("sv bots Alpha"));
         w.settings.setChoice(FieldId::optDM, true);
         return Attempt{w.selection.WriteLauncherCfg(), {}};
     },
     false,
     {}},
    {"LaunchConfigFile",
     [](World &w) { return w.runner.configFilePath(); },
     {},
     [](World &w) {
         const auto outcome = w.runner.launch(w.launchCommand(), QStringLiteral("map q2dm1"));
         return Attempt{outcome != LaunchRunner::Outcome::NotStarted, {}};
     },
     false,
     QStringLiteral("Error writing file")},
    {"LaunchBatchFile",
     // kzm.cfg goes into another mod's folder, so only the batch is hit.
     [](World &w) {
         w.settings.setText(FieldId::cmbGameDir, QStringLiteral("ctf"));
         w.settings.setCheck(FieldId::chkAddBatch, 1);
         return w.runner.batchFilePath();
     },
     {},
     [](World &w) {
         const auto outcome = w.runner.launch(w.launchCommand(), QStringLiteral("map q2dm1"));
         EXPECT_TRUE(FileExists(w.tree.path(QStringLiteral("ctf/kzm.cfg"))));
         return Attempt{outcome != LaunchRunner::Outcome::NotStarted, {}};
     },
     false,
     QStringLiteral("Error writing file")},
    {"WriteMapsList",
     [](World &w) { return w.tree.path(QStringLiteral("tarvex/MAPS.TXT")); },
     {},
     [](World &w) {
         RotationListEditor editor{w.settings, w.location, w.flavour};
         editor.open();
         EXPECT_EQ(editor.path(), w.tree.path(QStringLiteral("tarvex/MAPS.TXT")));
         Attempt a;
         a.ok = editor.WriteMapsList(QStringLiteral("q2dm1\r\nq2dm2\r\n"), &a.reason);
         return a;
     },
     true,
     {},
     true},
    {"BotFactoryTempFile",
     [](World &w) { return TempBotsFilePath(w.program, w.flavour); },
     {},
     [](World &w) {
         Attempt a;
         a.ok = writeFileAtomically(
             TempBotsFilePath(w.program, w.flavour),
             TempBotsFileText(QStringLiteral("\"New\" \"male/grunt\" 1 1 1 1 0 0 50\r\n"),
                              w.store.VWepModels())
                 .toUtf8(),
             &a.reason);
         return a;
     },
     true,
     {}},
};

enum class Fault { ReadOnlyDirectory, DirectoryInPlace };

// What the writer's target holds before it writes (the world's bots file as
// the store read it, else a text naming the writer); returns those bytes.
QByteArray putOldContent(const WriterCase &writer, World &world, const QString &target)
{
    const QByteArray oldBytes = target == world.store.botsFileWritePath()
                                    ? OldBotsCfg
                                    : QByteArray("old content of ") + writer.name + "\r\nkept=1\r\n";
    if (oldBytes != OldBotsCfg || !FileExists(target))
        writeBytes(target, oldBytes);
    if (writer.prepare)
        writer.prepare(world);
    return oldBytes;
}

QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

class WriteFailure : public ::testing::TestWithParam<std::tuple<const WriterCase *, Fault>>
{
};

TEST_P(WriteFailure, LeavesTheOldContentWholeAndReportsTheFailure)
{
    const WriterCase &writer = *std::get<0>(GetParam());
    const Fault fault = std::get<1>(GetParam());
    // The launch script is written once the game's executable passed the
    // POSIX check, which wants a run bit.
    if (!test::kPosixHost && writer.name == std::string_view("LaunchBatchFile"))
        GTEST_SKIP() << "no run bits here for the POSIX launch";

    World world;
    const QString target = writer.target(world);
    const QString directory = QFileInfo(target).absolutePath();
    const QByteArray oldBytes = putOldContent(writer, world, target);
    if (::testing::Test::HasFatalFailure())
        return;

    std::optional<test::ReadOnlyDirectory> readOnly;
    const QString keeper = target + QStringLiteral("/kept.txt");
    if (fault == Fault::ReadOnlyDirectory) {
        // Real for root too; the output says how.
        readOnly.emplace(directory);
        if (!readOnly->holds())
            GTEST_SKIP() << "the directory cannot be made read-only for this user: "
                         << readOnly->how().toStdString();
        test::tellHowReadOnly(*readOnly);
    } else {
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QDir().mkpath(target));
        writeBytes(keeper, oldBytes);
    }
    const QStringList entriesBefore = entriesOf(directory);

    const Attempt attempt = writer.write(world);

    EXPECT_FALSE(attempt.ok) << "the failed write was reported as success";
    if (writer.givesReason) {
        EXPECT_FALSE(attempt.reason.isEmpty()) << "no reason given";
    }
    if (writer.toldTitle.isEmpty()) {
        EXPECT_TRUE(world.user.boxes().isEmpty())
            << world.user.titles().join(QStringLiteral(", ")).toStdString();
    } else {
        ASSERT_EQ(world.user.boxes().size(), 1)
            << world.user.titles().join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(world.user.boxes().front().title, writer.toldTitle);
        EXPECT_TRUE(world.user.boxes().front().text.contains(QDir::toNativeSeparators(target)))
            << world.user.boxes().front().text.toStdString();
    }
    EXPECT_TRUE(world.processes.calls().isEmpty()) << "something was started after a failed write";

    if (fault == Fault::ReadOnlyDirectory) {
        EXPECT_EQ(readBytes(target), oldBytes);
    } else {
        EXPECT_TRUE(QFileInfo(target).isDir());
        EXPECT_EQ(entriesOf(target), QStringList{QStringLiteral("kept.txt")});
        EXPECT_EQ(readBytes(keeper), oldBytes);
    }
    // No temporary file left behind beside the target.
    EXPECT_EQ(entriesOf(directory), entriesBefore);
}

std::vector<const WriterCase *> allWriters()
{
    std::vector<const WriterCase *> out;
    for (const WriterCase &w : Writers)
        out.push_back(&w);
    return out;
}

std::vector<const WriterCase *> backupWriters()
{
    std::vector<const WriterCase *> out;
    for (const WriterCase &w : Writers)
        if (w.keepsBackup)
            out.push_back(&w);
    return out;
}

class BackupFailure : public ::testing::TestWithParam<const WriterCase *>
{
};

// A backup that cannot be written (a folder of its name in the way) fails the
// write as any failed write does, and the file is not replaced.
TEST_P(BackupFailure, LeavesTheFileAsItWasAndReportsTheFailure)
{
    const WriterCase &writer = *GetParam();
    World world;
    const QString target = writer.target(world);
    const QString directory = QFileInfo(target).absolutePath();
    const QByteArray oldBytes = putOldContent(writer, world, target);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString backup = target + QStringLiteral(".bak");
    writeBytes(backup + QStringLiteral("/kept.txt"), "in the way");
    const QStringList entriesBefore = entriesOf(directory);

    const Attempt attempt = writer.write(world);

    EXPECT_FALSE(attempt.ok) << "the failed backup was reported as success";
    EXPECT_TRUE(attempt.reason.contains(QDir::toNativeSeparators(backup))) << attempt.reason.toStdString();
    EXPECT_EQ(readBytes(target), oldBytes);
    EXPECT_EQ(readBytes(backup + QStringLiteral("/kept.txt")), QByteArray("in the way"));
    EXPECT_EQ(entriesOf(directory), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(EveryWriterKeepingABackup, BackupFailure, ::testing::ValuesIn(backupWriters()),
                         [](const ::testing::TestParamInfo<const WriterCase *> &info) {
                             return std::string(info.param->name);
                         });

// A file the player made read-only to keep it as it is: the write is refused
// before the backup is touched, so the player's older backup survives.
TEST_P(BackupFailure, AFileThatCannotBeReplacedKeepsItsOlderBackup)
{
    const WriterCase &writer = *GetParam();
    World world;
    const QString target = writer.target(world);
    const QByteArray oldBytes = putOldContent(writer, world, target);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString backup = target + QStringLiteral(".bak");
    writeBytes(backup, "the player's own older version\r\n");
    const QStringList entriesBefore = entriesOf(QFileInfo(target).absolutePath());
    const test::UnwritableFile unwritable(target);
    if (!unwritable.holds())
        GTEST_SKIP() << unwritable.how().toStdString();

    const Attempt attempt = writer.write(world);

    EXPECT_FALSE(attempt.ok);
    EXPECT_TRUE(attempt.reason.contains(QStringLiteral("not writable"))) << attempt.reason.toStdString();
    EXPECT_EQ(readBytes(target), oldBytes);
    EXPECT_EQ(readBytes(backup), QByteArray("the player's own older version\r\n"));
    EXPECT_EQ(entriesOf(QFileInfo(target).absolutePath()), entriesBefore);
}

// Temporary files of the program's own, left by a writer that was killed
// mid-save, are removed at the next save of that file; those of a writer
// still running, and files that only look alike, stay.
TEST_P(BackupFailure, TheNextSaveRemovesStaleTemporariesOfThatFile)
{
    const WriterCase &writer = *GetParam();
    World world;
    const QString target = writer.target(world);
    putOldContent(writer, world, target);
    if (::testing::Test::HasFatalFailure())
        return;
    const QString directory = QFileInfo(target).absolutePath();
    const QString name = QFileInfo(target).fileName();
    // No process has an id this large; this test's own process runs.
    const QString stale = name + QStringLiteral(".kzm-2147483646-k1ll3d00.tmp");
    const QString staleBackup = name + QStringLiteral(".bak.kzm-2147483646-k1ll3d00.tmp");
    const QString running =
        name + QStringLiteral(".kzm-%1-st1llrun.tmp").arg(QCoreApplication::applicationPid());
    const QStringList notOurs{name + QStringLiteral(".backup"), name + QStringLiteral(".AbC123"),
                              name + QStringLiteral(".kzm-x-abc.tmp"), QStringLiteral("other.kzm-2147483646-abc.tmp")};
    for (const QString &file : QStringList{stale, staleBackup, running} + notOurs)
        writeBytes(directory + QLatin1Char('/') + file, "half written");

    const Attempt attempt = writer.write(world);

    ASSERT_TRUE(attempt.ok) << attempt.reason.toStdString();
    const QStringList left = entriesOf(directory);
    EXPECT_FALSE(left.contains(stale)) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(left.contains(staleBackup)) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(left.contains(running));
    for (const QString &file : notOurs)
        EXPECT_TRUE(left.contains(file)) << file.toStdString();
}

#ifdef Q_OS_UNIX
class ReplacedFile : public ::testing::TestWithParam<const WriterCase *>
{
};

TEST_P(ReplacedFile, KeepsItsPermissionBitsAndOwner)
{
    const WriterCase &writer = *GetParam();
    World world;
    const QString target = writer.target(world);
    const QByteArray oldBytes = putOldContent(writer, world, target);
    if (::testing::Test::HasFatalFailure())
        return;
    // Readable by its owner and group only, without the owner's write bit for
    // root, who writes it all the same; and, where this user may give it
    // away, another user's.
    const QByteArray native = QFile::encodeName(target);
    const mode_t mode = ::geteuid() == 0 ? 0440 : 0640;
    ASSERT_EQ(::chmod(native.constData(), mode), 0);
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(::chown(native.constData(), owner, group), 0);

    const Attempt attempt = writer.write(world);

    EXPECT_TRUE(attempt.ok) << attempt.reason.toStdString();
    EXPECT_NE(readBytes(target), oldBytes) << "the file was not replaced";
    struct stat info;
    ASSERT_EQ(::stat(native.constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    if (writer.keepsBackup) {
        // The old content, kept beside it with the same bits and owner.
        const QString backup = target + QStringLiteral(".bak");
        EXPECT_EQ(readBytes(backup), oldBytes);
        struct stat kept;
        ASSERT_EQ(::stat(QFile::encodeName(backup).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 07777, mode);
        EXPECT_EQ(kept.st_uid, owner);
        EXPECT_EQ(kept.st_gid, group);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ReplacedFile, ::testing::ValuesIn(allWriters()),
                         [](const ::testing::TestParamInfo<const WriterCase *> &info) {
                             return std::string(info.param->name);
                         });
#endif

INSTANTIATE_TEST_SUITE_P(EveryWriter, WriteFailure,
                         ::testing::Combine(::testing::ValuesIn(allWriters()),
                                            ::testing::Values(Fault::ReadOnlyDirectory,
                                                              Fault::DirectoryInPlace)),
                         [](const ::testing::TestParamInfo<WriteFailure::ParamType> &info) {
                             return std::string(std::get<0>(info.param)->name) +
                                    (std::get<1>(info.param) == Fault::ReadOnlyDirectory
                                         ? "_ReadOnlyDirectory"
                                         : "_DirectoryInPlace");
                         });

} // namespace
} // namespace kzm
