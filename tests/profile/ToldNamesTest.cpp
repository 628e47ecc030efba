#include "profile/ToldNames.h"

#include "profile/ProfileFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kzm;

namespace {

struct Profile
{
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("kzm.ini"));

    void create(const QByteArray &bytes = "[Path]\r\npth=/games/quake2\r\n")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

// Each start hands over the names it left out; only those not told before
// come back to be told.
TEST(ToldNames, ANameIsToldOnceAcrossStartsAndANewOneIsToldAlone)
{
    Profile p;
    p.create();
    const QString bad = QStringLiteral("/games/quake2/baseq2/maps/\\xFFbad.bsp");
    const QString other = QStringLiteral("/games/quake2/tarvex/\\xE9t\\xE9.cfg");
    EXPECT_EQ(toldnames::takeNew(p.path, {bad}), QStringList{bad});
    EXPECT_TRUE(toldnames::takeNew(p.path, {bad}).isEmpty()) << "the next start";
    EXPECT_EQ(toldnames::takeNew(p.path, {bad, other}), QStringList{other}) << "the set changed";
    EXPECT_TRUE(toldnames::takeNew(p.path, {other, bad}).isEmpty());
    // A name twice in one listing is one name.
    const QString third = QStringLiteral("/x/\\xFE");
    EXPECT_EQ(toldnames::takeNew(p.path, {third, third}), QStringList{third});
    // What else the file holds stays as it was.
    EXPECT_EQ(ReadProfileValue(p.path, QStringLiteral("Path"), QStringLiteral("pth"), QString(), 49),
              QStringLiteral("/games/quake2"));
}

TEST(ToldNames, WithoutAProfileFileEveryNameIsNewAndNoFileIsMade)
{
    Profile p;
    const QStringList names{QStringLiteral("/a/\\xFF")};
    EXPECT_EQ(toldnames::takeNew(p.path, names), names);
    EXPECT_EQ(toldnames::takeNew(p.path, names), names);
    EXPECT_FALSE(QFile::exists(p.path)) << "a first run not saved stays a first run";
}

// The names are kept as digests: a name the file's 8-bit encoding has no
// bytes for is kept all the same, and the file keeps its bytes.
TEST(ToldNames, ANameTheFileCannotHoldIsKeptAsWell)
{
    Profile p;
    p.create("[Notes]\r\nwho=Ren\xe9\r\n");
    const QString han = QString::fromUtf8("/games/\u6a21\u578b/\\xFF.bsp");
    EXPECT_EQ(toldnames::takeNew(p.path, {han}), QStringList{han});
    EXPECT_TRUE(toldnames::takeNew(p.path, {han}).isEmpty());
    QFile f(p.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("[Notes]\r\nwho=Ren\xe9\r\n"));
}
