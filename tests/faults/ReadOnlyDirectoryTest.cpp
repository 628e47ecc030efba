// The read-only directory the fault tests rely on, each way of making it on
// its own: while it lives no file can be created or replaced in it, by this
// user whoever it is, and once it is gone the directory is as it was.

#include "support/ReadOnlyDirectory.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kzm {
namespace {

using Mechanism = test::ReadOnlyDirectory::Mechanism;

class ReadOnlyDirectoryBy : public ::testing::TestWithParam<Mechanism>
{
};

TEST_P(ReadOnlyDirectoryBy, RefusesEveryWriteWhileItLivesAndLeavesTheDirectoryAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("tarvex"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/MAPS.TXT");
    ASSERT_TRUE(writeFileAtomically(file, "q2dm1\r\n"));
    const QFile::Permissions before = QFile::permissions(folder);
    {
        test::ReadOnlyDirectory readOnly(folder, GetParam());
        if (!readOnly.holds())
            GTEST_SKIP() << "not to be had here: " << readOnly.how().toStdString();
        test::tellHowReadOnly(readOnly);
        EXPECT_FALSE(writeFileAtomically(file, "q2dm2\r\n"));
        EXPECT_FALSE(writeFileAtomically(folder + QStringLiteral("/kzm.cfg"), "echo\r\n"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the directory must stay readable";
        EXPECT_EQ(f.readAll(), QByteArray("q2dm1\r\n"));
        // Beside it, the tree stays writable.
        EXPECT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("kzm.ini")), "[Path]\r\n"));
    }
    EXPECT_EQ(QFile::permissions(folder), before);
    EXPECT_TRUE(writeFileAtomically(file, "q2dm3\r\n"));
    EXPECT_TRUE(writeFileAtomically(folder + QStringLiteral("/kzm.cfg"), "echo\r\n"));
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ReadOnlyDirectoryBy,
                         ::testing::Values(Mechanism::Permissions, Mechanism::RootOverrideDropped,
                                           Mechanism::Immutable),
                         [](const ::testing::TestParamInfo<Mechanism> &info) {
                             switch (info.param) {
                             case Mechanism::Permissions:
                                 return std::string("Permissions");
                             case Mechanism::RootOverrideDropped:
                                 return std::string("RootOverrideDropped");
                             case Mechanism::Immutable:
                                 return std::string("Immutable");
                             }
                             return std::string();
                         });

} // namespace
} // namespace kzm
