// The read-only directory the fault tests rely on, each way of making it on
// its own: while it lives no file can be created or replaced in it, by this
// user whoever it is, and once it is gone the directory is as it was. The
// permission bits alone are checked as an unprivileged user when this is root.

#include "support/ReadOnlyDirectory.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kzm {
namespace test {
// A row says which way the folder was made read-only.
void PrintTo(ReadOnlyDirectory::Mechanism mechanism, std::ostream *os)
{
    switch (mechanism) {
    case ReadOnlyDirectory::Mechanism::Permissions:
        *os << "Permissions";
        return;
    case ReadOnlyDirectory::Mechanism::RootOverrideDropped:
        *os << "RootOverrideDropped";
        return;
    case ReadOnlyDirectory::Mechanism::Immutable:
        *os << "Immutable";
        return;
    }
}
} // namespace test

namespace {

using Mechanism = test::ReadOnlyDirectory::Mechanism;

class ReadOnlyDirectoryBy : public ::testing::TestWithParam<Mechanism>
{
};

#ifdef Q_OS_UNIX
// Root passes over permission bits: the row that relies on them alone runs
// again as an unprivileged user, as it runs for anyone but root.
bool isRootAndNotRerun()
{
    return ::geteuid() == 0 && !qEnvironmentVariableIsSet("KZM_UNPRIVILEGED_RERUN");
}

void rerunAsUnprivilegedUser()
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KZM_UNPRIVILEGED_RERUN"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=") + QString::fromUtf8(test->test_suite_name()) +
                     QLatin1Char('.') + QString::fromUtf8(test->name())});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "the unprivileged run did not finish";
        return;
    }
    const QString output = QString::fromUtf8(child.readAll());
    if (!output.contains(QLatin1String("[ RUN      ]"))) {
        // setpriv missing, or this test program out of reach of that user.
        GTEST_SKIP() << "cannot run as an unprivileged user here: " << output.trimmed().toStdString();
    }
    std::cout << "[ READ-ONLY] run as uid 65534 through setpriv" << std::endl;
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[ READ-ONLY] by ") +
                                test::ReadOnlyDirectory::name(Mechanism::Permissions)))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}
#endif

TEST_P(ReadOnlyDirectoryBy, RefusesEveryWriteWhileItLivesAndLeavesTheDirectoryAsItWas)
{
#ifdef Q_OS_UNIX
    if (GetParam() == Mechanism::Permissions && isRootAndNotRerun()) {
        rerunAsUnprivilegedUser();
        return;
    }
#endif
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
