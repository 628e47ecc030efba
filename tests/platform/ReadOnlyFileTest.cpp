#include "platform/ReadOnlyFile.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "support/EntryKinds.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kzm {
namespace {

// What stands at the path, made in a fresh folder; false when this system
// cannot make it.
struct EntryRow
{
    const char *what;
    std::function<bool(const QString &path)> make;
    qint64 maxBytes;
    FileFault fault;
    const char *reason; // a part of what the user is told
};

void PrintTo(const EntryRow &row, std::ostream *os)
{
    *os << row.what;
}

bool sized(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

bool pipe(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}

const EntryRow kRows[] = {
    {.what = "a file at the bound", .make = [](const QString &p) { return sized(p, 1000); }, .maxBytes = 1000,
     .fault = FileFault::None, .reason = ""},
    {.what = "an empty file", .make = [](const QString &p) { return sized(p, 0); }, .maxBytes = 1000,
     .fault = FileFault::None, .reason = ""},
    {.what = "a file one byte over the bound", .make = [](const QString &p) { return sized(p, 1001); },
     .maxBytes = 1000, .fault = FileFault::TooLarge, .reason = "at most 1 MB"},
    {.what = "an 8 GiB sparse file",
     .make = [](const QString &p) { return test::kPosixHost && sized(p, qint64(8) << 30); },
     .maxBytes = MaxTextFileBytes, .fault = FileFault::TooLarge, .reason = "It is 8192 MB"},
    {.what = "nothing", .make = [](const QString &) { return true; }, .maxBytes = 1000,
     .fault = FileFault::Missing, .reason = "does not exist"},
    {.what = "a folder", .make = [](const QString &p) { return QDir().mkpath(p); }, .maxBytes = 1000,
     .fault = FileFault::Folder, .reason = "a folder"},
    {.what = "a named pipe", .make = pipe, .maxBytes = 1000, .fault = FileFault::NotAFile, .reason = "a pipe"},
    {.what = "a link to a named pipe",
     .make = [](const QString &p) { return pipe(p + QStringLiteral(".fifo")) && QFile::link(p + QStringLiteral(".fifo"), p); },
     .maxBytes = 1000, .fault = FileFault::NotAFile, .reason = "a pipe"},
    {.what = "a link to a device",
     .make = [](const QString &p) { return test::kPosixHost && QFile::link(QStringLiteral("/dev/zero"), p); },
     .maxBytes = 1000, .fault = FileFault::NotAFile, .reason = "a device"},
};

class FileKinds : public ::testing::TestWithParam<EntryRow>
{
};

// Only a regular file within the bound is read; anything else is told, and
// nothing is waited on or taken into memory.
TEST_P(FileKinds, OnlyARegularFileWithinTheBoundIsRead)
{
    const EntryRow &row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bots.cfg"));
    if (!row.make(path))
        GTEST_SKIP() << "this system cannot make it";

    const WholeFile read = readRegularFile(path, row.maxBytes);
    EXPECT_EQ(read.fault, row.fault);
    EXPECT_TRUE(read.reason.contains(QLatin1String(row.reason))) << read.reason.toStdString();
    EXPECT_EQ(inspectRegularFile(path, row.maxBytes).fault, row.fault);
    if (row.fault == FileFault::None)
        EXPECT_EQ(read.bytes.size(), QFileInfo(path).size());
    else
        EXPECT_TRUE(read.bytes.isEmpty());

    // The readers of packages and maps open the same way, whatever the size.
    const ReadOnlyFile file(path);
    EXPECT_EQ(file.isOpen(), row.fault == FileFault::None || row.fault == FileFault::TooLarge);
    EXPECT_EQ(file.fault(), row.fault == FileFault::TooLarge ? FileFault::None : row.fault);
}

INSTANTIATE_TEST_SUITE_P(Table, FileKinds, ::testing::ValuesIn(kRows));

// The backup of a replaced file is read by the same bound: a file far larger
// than any real one is neither taken into memory nor replaced.
TEST(FileKinds, AFileTooLargeToKeepAsItsBackupIsNotReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bots.cfg"));
    ASSERT_TRUE(sized(path, MaxTextFileBytes + 1));
    QString error;
    EXPECT_FALSE(replaceFileKeepingBackup(path, "[BOTS]\r\n", PlatformFlavour::host(), &error));
    EXPECT_TRUE(error.contains(QLatin1String("at most 64 MB"))) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).size(), MaxTextFileBytes + 1);
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak")));
}

} // namespace
} // namespace kzm
