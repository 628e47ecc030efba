/*
 * Feeds hand-made datagrams and texts to the parsers for server replies, mod folders, addresses
 * and hosted ports, and compares what comes out; no socket is involved. Input that cannot be read
 * has to give an empty optional, while text that is merely long or odd is cut or made printable.
 * These bounds matter because the bytes come from other machines and end up on screen or as a
 * folder name. The last test takes the address list through a profile file and back, checking that
 * the other sections survive byte for byte.
 */
#include "net/ServerReplies.h"
#include "net/ServerAddress.h"
#include "net/ServerBook.h"
#include "profile/ProfileFile.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace kzm::net {
namespace {

// An info reply has to start with these four bytes; the "no header" row below shows one refused
// for lack of them.
const QByteArray kHeader("\xff\xff\xff\xff", 4);

struct InfoCase
{
    const char *what;
    QByteArray datagram;
    // False means the parser must refuse the datagram; the fields below are then not compared.
    bool read = true;
    QString name = {};
    QString map = {};
    int players = 0;
    int maxPlayers = 0;
    bool wrongVersion = false;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// InfoCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const InfoCase &c, std::ostream *os)
{
    *os << c.what;
}

class InfoReply : public ::testing::TestWithParam<InfoCase>
{
};

// Names may hold blanks, so the line can only be split from the right. In "Friday Night Frag Fest
// q2ctf1 12/16" the counts come off first, then the map, and what is left, trimmed, is the name.
// The counts may hold a blank themselves, as in "2/ 8".
TEST_P(InfoReply, ReadsTheServersLineFromItsEnd)
{
    const InfoCase &c = GetParam();
    const auto info = parseInfoReply(c.datagram);
    // Ends the test on a wrong verdict, so the optional is not read below unless it holds a value.
    ASSERT_EQ(info.has_value(), c.read);
    if (!c.read)
        return;
    EXPECT_EQ(info->name, c.name);
    EXPECT_EQ(info->map, c.map);
    EXPECT_EQ(info->players, c.players);
    EXPECT_EQ(info->maxPlayers, c.maxPlayers);
    EXPECT_EQ(info->wrongVersion, c.wrongVersion);
}

// In the high-bit row each byte loses its top bit: 0xc7 becomes 0x47, "G", and so on to "Green",
// while 0x12 and 0x13 are shown as the digits 0 and 1. The wrong-version line has neither map nor
// counts, so those stay empty and 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, InfoReply,
    ::testing::Values(
        InfoCase{.what = "padded as the game prints it",
                 .datagram = kHeader + "info\n        Stand-in    q2dm1  2/ 8\n",
                 .name = QStringLiteral("Stand-in"),
                 .map = QStringLiteral("q2dm1"),
                 .players = 2,
                 .maxPlayers = 8},
        InfoCase{.what = "a name with blanks, longer than 16",
                 .datagram = kHeader + "info\nFriday Night Frag Fest   q2ctf1 12/16\n",
                 .name = QStringLiteral("Friday Night Frag Fest"),
                 .map = QStringLiteral("q2ctf1"),
                 .players = 12,
                 .maxPlayers = 16},
        InfoCase{.what = "three-digit counts",
                 .datagram = kHeader + "info\nbig base1 100/256\n",
                 .name = QStringLiteral("big"),
                 .map = QStringLiteral("base1"),
                 .players = 100,
                 .maxPlayers = 256},
        InfoCase{.what = "no line break at the end",
                 .datagram = kHeader + "info\nx q2dm8  0/ 4",
                 .name = QStringLiteral("x"),
                 .map = QStringLiteral("q2dm8"),
                 .maxPlayers = 4},
        InfoCase{.what = "high-bit and control bytes shown safely",
                 .datagram = kHeader + "info\n\xc7\xf2\xe5\xe5\xee\x12\x13 q2dm1  1/ 8\n",
                 .name = QStringLiteral("Green01"),
                 .map = QStringLiteral("q2dm1"),
                 .players = 1,
                 .maxPlayers = 8},
        InfoCase{.what = "another protocol",
                 .datagram = kHeader + "info\nOld Server: wrong version\n",
                 .name = QStringLiteral("Old Server"),
                 .wrongVersion = true},
        InfoCase{.what = "no header", .datagram = "info\nx q2dm1  1/ 8\n", .read = false},
        InfoCase{.what = "a print, not info", .datagram = kHeader + "print\nx q2dm1  1/ 8\n", .read = false},
        InfoCase{.what = "no counts", .datagram = kHeader + "info\nname map\n", .read = false},
        InfoCase{.what = "letters for counts", .datagram = kHeader + "info\nname map a/b\n", .read = false},
        InfoCase{.what = "a count too long to be one",
                 .datagram = kHeader + "info\nname map 99999999999/8\n",
                 .read = false},
        InfoCase{.what = "negative players", .datagram = kHeader + "info\nname map -1/8\n", .read = false},
        InfoCase{.what = "larger than any datagram",
                 .datagram = kHeader + "info\n" + QByteArray(4000, 'a') + " m 1/2\n",
                 .read = false}));

TEST(ServerReplies, NamesAreBoundedAndShownWithoutControlCharacters)
{
    // 1000 letters are cut to the bound instead of making the whole reply unreadable.
    const auto info = parseInfoReply(kHeader + "info\n" + QByteArray(1000, 'n') + "\x01\x7f map 1/2\n");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name.size(), kMaxTextLength);
    // Bytes 0x10 and 0x11 are shown as square brackets, 0x1d and 0x1f as angle brackets, and the
    // other control bytes here as dots.
    EXPECT_EQ(gameText("a\x01\x0a\x7f\x10x\x11\x1d=\x1f"), QStringLiteral("a...[x]<=>"));
    // The top bit goes first: 0x80 becomes 0 and 0xff becomes 0x7f, both control characters and so
    // both dots.
    EXPECT_EQ(gameText("\x80\xff"), QStringLiteral(".."));
}

TEST(ServerReplies, StatusGivesSettingsAndPlayersInOrder)
{
    // The "a" after \xc7 is written as \x61 because a plain "a" would be read as a further hex
    // digit of the escape before it.
    const auto status =
        parseStatusReply(kHeader + "print\n\\dmflags\\1028\\fraglimit\\30\\gamedir\\tarvex\\hostname\\My "
                                   "\xc7\x61me\n12 48 \"Tarvex\"\n-3 999 \"Bot \\\"Q\\\"\"\nnot a player\n");
    ASSERT_TRUE(status);
    ASSERT_EQ(status->settings.size(), 4u);
    EXPECT_EQ(status->settings[0], (std::pair{QStringLiteral("dmflags"), QStringLiteral("1028")}));
    // Keys are looked up ignoring case, and the value has lost the high bit of its 0xc7, which
    // gives "G".
    EXPECT_EQ(status->setting(QStringLiteral("HOSTNAME")), QStringLiteral("My Game"));
    // The line "not a player" is passed over and does not spoil the two good ones.
    ASSERT_EQ(status->players.size(), 2u);
    EXPECT_EQ(status->players[0].name, QStringLiteral("Tarvex"));
    EXPECT_EQ(status->players[0].frags, 12);
    EXPECT_EQ(status->players[0].ping, 48);
    EXPECT_EQ(status->players[1].frags, -3);
    // The name runs to the last quote of the line, and the backslashes before the inner quotes are
    // kept.
    EXPECT_EQ(status->players[1].name, QStringLiteral("Bot \\\"Q\\\""));
    EXPECT_EQ(modDirectoryOf(*status), QStringLiteral("tarvex"));
    EXPECT_FALSE(status->cut);

    // A print reply without a settings line is no status, and neither are settings under an info
    // header.
    EXPECT_FALSE(parseStatusReply(kHeader + "print\nServer is not running.\n"));
    EXPECT_FALSE(parseStatusReply(kHeader + "info\n\\a\\b\n"));
    // A key without its value reads as empty.
    const auto odd = parseStatusReply(kHeader + "print\n\\\\\\a\\1\\b\n");
    ASSERT_TRUE(odd);
    // After the leading backslash the line splits into two empty parts, then a, 1 and b. The pair
    // with the empty key is dropped, which leaves a=1 and b without a value.
    EXPECT_EQ(odd->settings.size(), 2u);
    EXPECT_EQ(odd->setting(QStringLiteral("b")), QString());
}

TEST(ServerReplies, StatusKeepsWithinItsBounds)
{
    // Each piece ends with the backslash that opens the next key, so the loop yields 150 pairs,
    // more than the bound. The surplus is dropped and reported through cut.
    QByteArray settings = "\\";
    for (int i = 0; i < 150; ++i)
        settings += "k" + QByteArray::number(i) + "\\v\\";
    const auto many = parseStatusReply(kHeader + "print\n" + settings + "\n");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->settings.size(), std::size_t(kMaxSettings));
    EXPECT_TRUE(many->cut);

    // The shortest player lines a datagram can hold outnumber the bound.
    QByteArray players;
    // 290 lines of 7 bytes make 2030 bytes, so the reply is still small enough to be parsed while
    // holding more players than the bound.
    for (int i = 0; i < 290; ++i)
        players += "0 0 \"\"\n";
    const auto crowd = parseStatusReply(kHeader + "print\n\\a\\b\n" + players);
    ASSERT_TRUE(crowd);
    EXPECT_EQ(crowd->players.size(), std::size_t(kMaxPlayers));
    EXPECT_TRUE(crowd->cut);
}

TEST(ServerReplies, ModDirectoryIsOnePlainFolderName)
{
    struct Row
    {
        QByteArray settings;
        // No value means the name is refused; an empty string means no mod folder, as for baseq2
        // in any case or when no key is set.
        std::optional<QString> mod;
    };
    // When both keys are present gamedir wins over game. The row with 0xe1 would be shown as
    // "tarvex" once its high bit is gone, yet it must be refused, so checking the displayed text
    // alone is not enough.
    const Row rows[] = {
        {"\\gamedir\\baseq2", QString()},
        {"\\gamedir\\BaseQ2", QString()},
        {"\\hostname\\x", QString()},
        {"\\game\\ctf", QStringLiteral("ctf")},
        {"\\game\\ctf\\gamedir\\rocket", QStringLiteral("rocket")},
        {"\\gamedir\\..", std::nullopt},
        {"\\gamedir\\../etc", std::nullopt},
        {"\\gamedir\\a;quit", std::nullopt},
        {"\\gamedir\\a b", std::nullopt},
        {"\\gamedir\\$x", std::nullopt},
        {"\\gamedir\\t\xe1rvex", std::nullopt},
        {"\\gamedir\\C:", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.settings.toStdString());
        const auto status = parseStatusReply(kHeader + "print\n" + row.settings + "\n");
        ASSERT_TRUE(status);
        EXPECT_EQ(modDirectoryOf(*status), row.mod);
    }
}

TEST(ServerAddresses, HostOrHostAndPort)
{
    struct Row
    {
        const char *text;
        std::optional<ServerAddress> address;
    };
    // A missing port becomes 27910, blanks around the text are dropped and the host is lowered. A
    // port has to be plain digits from 1 to 65535, so "+80" fails although a number parser might
    // take it.
    const Row rows[] = {
        {"192.168.1.20", ServerAddress{QStringLiteral("192.168.1.20"), 27910}},
        {" Frag.Example.org:27911 ", ServerAddress{QStringLiteral("frag.example.org"), 27911}},
        {"localhost:1", ServerAddress{QStringLiteral("localhost"), 1}},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:+80", std::nullopt},
        {"host:", std::nullopt},
        {":27910", std::nullopt},
        {"a..b", std::nullopt},
        {"-a.b", std::nullopt},
        {"a b", std::nullopt},
        {"a;quit", std::nullopt},
        {"h\xc3\xa9llo", std::nullopt},
        {"[::1]:27910", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseServerAddress(QString::fromUtf8(row.text)), row.address);
    }
    // 254 characters is one more than the longest name DNS allows.
    EXPECT_FALSE(parseServerAddress(QString(254, u'a')));
    EXPECT_EQ(ServerAddress({QStringLiteral("h"), 5}).text(), QStringLiteral("h:5"));
}

TEST(ServerAddresses, HostedPortIsTheLastPortTheExtraCommandsSet)
{
    EXPECT_EQ(hostedPort(QString()), 27910);
    // A port that is missing, no number or above 65535 falls back to 27910; of several good ones
    // the last counts.
    EXPECT_EQ(hostedPort(QStringLiteral("+set in_initjoy 0 +set port 27920")), 27920);
    EXPECT_EQ(hostedPort(QStringLiteral("+set port 27920 +set port 27930")), 27930);
    EXPECT_EQ(hostedPort(QStringLiteral("+set port x")), 27910);
    EXPECT_EQ(hostedPort(QStringLiteral("+set port 70000")), 27910);
    EXPECT_EQ(hostedPort(QStringLiteral("+set port")), 27910);
}

TEST(ServerBook, KeepsTheServersInTheirOwnSectionAndLeavesTheRestAlone)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kzm.ini"));
    // The odd blanks and line ends are deliberate: a writer that tidied the file would fail the
    // comparison below.
    const QByteArray before = "[Path]\r\npth=/games/q2\r\n[Settings]\r\nmaxcli= 24 \r\n";
    {
        // The inner block closes the file, so its bytes are on disk before the profile functions
        // open it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    const QList<ServerAddress> three{
        {QStringLiteral("a.example"), 27910}, {QStringLiteral("10.0.0.2"), 27911}, {QStringLiteral("b"), 1}};
    ASSERT_TRUE(writeAddedServers(path, three));
    EXPECT_EQ(readAddedServers(path), three);
    // A shorter list must also remove the entries left over from the longer one.
    ASSERT_TRUE(writeAddedServers(path, {three[1]}));
    EXPECT_EQ(readAddedServers(path), QList<ServerAddress>{three[1]});

    QByteArray after;
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        after = f.readAll();
    }
    EXPECT_TRUE(after.startsWith(before)) << after.toStdString();
    EXPECT_EQ(ReadProfileValue(path, QStringLiteral("Settings"), QStringLiteral("maxcli"), QString(), 49),
              QStringLiteral("24"));

    // A hand-edited entry that is no address is passed over.
    ASSERT_TRUE(WriteProfileValue(path, QStringLiteral("Servers"), QStringLiteral("Server2"),
                                  QStringLiteral("bad host")));
    // Server3 comes after the bad Server2, so it shows that the reader goes on past an entry it
    // cannot use.
    ASSERT_TRUE(
        WriteProfileValue(path, QStringLiteral("Servers"), QStringLiteral("Server3"), QStringLiteral("c")));
    EXPECT_EQ(readAddedServers(path),
              (QList<ServerAddress>{three[1], ServerAddress{QStringLiteral("c"), 27910}}));
}

} // namespace
} // namespace kzm::net
