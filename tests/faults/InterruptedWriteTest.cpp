// A writer killed in the middle of a long run of profile and bots-file writes
// leaves every file (and the bots file's backup) whole: the version before the write or the one after it,
// never a cut or mixed file, and nothing beside it that spoils the next read
// or write.

#include "faults/writer/FaultContent.h"

#include "bots/BotsStore.h"
#include "platform/FileSystem.h"
#include "profile/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kzm {
namespace {

using namespace test::faults;

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The two versions of each file, as the writer's own calls produce them.
struct Versions
{
    QByteArray a;
    QByteArray b;
};

struct Expected
{
    Versions batch;
    Versions single;
    Versions bots;
};

// Writes version A of every file into dir; returns both versions of each,
// taken from files written by the same calls the writer makes.
Expected seed(const QString &dir)
{
    QTemporaryDir scratch;
    const QString batch = scratch.filePath(QStringLiteral("batch"));
    const QString single = scratch.filePath(QStringLiteral("single"));
    Expected e;
    EXPECT_TRUE(writeProfileBatch(batch, 'A'));
    e.batch.a = readBytes(batch);
    EXPECT_TRUE(writeProfileBatch(batch, 'B'));
    e.batch.b = readBytes(batch);
    EXPECT_TRUE(writeProfileBatch(batch, 'A'));
    EXPECT_EQ(readBytes(batch), e.batch.a) << "a batch over the other version must give the same layout";

    EXPECT_TRUE(writeProfileBatch(single, 'F'));
    EXPECT_TRUE(writeProfileSingle(single, 'A'));
    e.single.a = readBytes(single);
    EXPECT_TRUE(writeProfileSingle(single, 'B'));
    e.single.b = readBytes(single);
    EXPECT_TRUE(writeProfileSingle(single, 'A'));
    EXPECT_EQ(readBytes(single), e.single.a);

    e.bots.a = botsFileBytes('A');
    e.bots.b = botsFileBytes('B');
    EXPECT_GT(e.bots.a.size(), 190 * 1024);
    EXPECT_NE(e.batch.a, e.batch.b);
    EXPECT_NE(e.single.a, e.single.b);

    const QDir target(dir);
    EXPECT_TRUE(QFile::copy(batch, target.filePath(batchProfileName())));
    EXPECT_TRUE(QFile::copy(single, target.filePath(singleProfileName())));
    EXPECT_TRUE(writeFileAtomically(target.filePath(botsFileName()), e.bots.a));
    return e;
}

// Starts the writer on dir, lets it finish `writes` writes, then kills it
// without warning while it is in the middle of the next one.
void killAfter(const QString &dir, int writes)
{
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    writer.start(QStringLiteral(KZM_FAULT_WRITER_PATH), {dir});
    ASSERT_TRUE(writer.waitForStarted(5000)) << writer.errorString().toStdString();
    int done = 0;
    while (done < writes) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(5000))
            break;
        while (done < writes && writer.canReadLine()) {
            const QByteArray line = writer.readLine();
            ASSERT_TRUE(line.startsWith("wrote ")) << line.toStdString();
            ++done;
        }
    }
    ASSERT_EQ(done, writes) << "the writer stopped early";
    writer.kill(); // SIGKILL: no clean-up runs in the writer
    ASSERT_TRUE(writer.waitForFinished(5000));
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit) << "the writer ended before it was killed";
}

::testing::AssertionResult isOneVersion(const QString &path, const Versions &versions)
{
    const QByteArray bytes = readBytes(path);
    if (bytes == versions.a || bytes == versions.b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << path.toStdString() << " is neither version (" << bytes.size() << " bytes, versions have "
           << versions.a.size() << " and " << versions.b.size() << ")";
}

TEST(InterruptedWrites, EveryFileIsOneWholeVersionAfterAKill)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Expected expected = seed(dir.path());
    if (::testing::Test::HasFailure())
        return;
    const QString batch = dir.filePath(batchProfileName());
    const QString single = dir.filePath(singleProfileName());
    const QString bots = dir.filePath(botsFileName());

    // Kill points spread over the three kinds of write of a round.
    for (const int writes : {1, 2, 3, 5, 7, 10, 14}) {
        SCOPED_TRACE(writes);
        killAfter(dir.path(), writes);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_TRUE(isOneVersion(batch, expected.batch));
        EXPECT_TRUE(isOneVersion(single, expected.single));
        EXPECT_TRUE(isOneVersion(bots, expected.bots));
        // Its backup, once there, is whole too.
        if (QFile::exists(bots + QStringLiteral(".bak"))) {
            EXPECT_TRUE(isOneVersion(bots + QStringLiteral(".bak"), expected.bots));
        }

        // What the program does next: read the files and write them again.
        QList<BotEntry> botsRead;
        QList<TeamEntry> teamsRead;
        QString vwep;
        EXPECT_FALSE(parseBotsCfg(readBytes(bots), botsRead, teamsRead, vwep).has_value());
        EXPECT_EQ(botsRead.size(), BotLines);
        const QString key10 =
            ReadProfileValue(single, QStringLiteral("Section3"), QStringLiteral("key10"), QString(), 255);
        EXPECT_TRUE(key10 == profileValue('A', 10) || key10 == profileValue('B', 10)) << key10.toStdString();
    }

    // A temporary file a killed write left behind does not stand in the way.
    EXPECT_TRUE(writeProfileBatch(batch, 'A'));
    EXPECT_TRUE(writeProfileSingle(single, 'A'));
    EXPECT_TRUE(writeBotsFile(bots, 'A'));
    EXPECT_EQ(readBytes(batch), expected.batch.a);
    EXPECT_EQ(readBytes(single), expected.single.a);
    EXPECT_EQ(readBytes(bots), expected.bots.a);
}

} // namespace
} // namespace kzm
