/*
 * Builds throwaway folder trees that look like homes, Steam libraries, GOG folders and system
 * places, runs findGameInstallations over them and compares the executables it returns, order
 * included. Places makes the trees, and a GameSearch points the search at them through a home, an
 * environment lookup, a registry and a root put before the system places, so that the expected
 * paths lie inside the fixture. The tests that search with a POSIX home are built on Unix only,
 * while those for the Windows flavour also run elsewhere, with backslashes put into the expected
 * paths.
 */
#include "game/GameInstallations.h"

#include "platform/PlatformFlavour.h"
#include "support/QtPrinters.h"
#include "support/RecordingRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace kzm {
namespace {

// A folder of fixture homes, libraries and system places.
struct Places
{
    // Qt deletes the folder and its contents when the Places goes out of scope, so each test
    // starts from an empty tree.
    QTemporaryDir temp;

    // An empty argument gives the fixture folder itself with a trailing slash.
    QString path(const QString &relative) const { return temp.path() + QLatin1Char('/') + relative; }

    // A failed ASSERT in these helpers returns from the helper alone: the failure is recorded, but
    // the calling test runs on.
    void file(const QString &relative, const QByteArray &bytes = {}, bool executable = false)
    {
        const QString p = path(relative);
        // Opening a file for writing does not create its parent folders, so they are made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(p).absolutePath()));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
        f.close();
        if (executable) {
            // Adds the run bits to whatever permissions the file got on creation, for owner, group
            // and others alike.
            ASSERT_TRUE(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        }
    }
    void folder(const QString &relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    // A game folder: its baseq2 folder spelled as given, and the files named.
    void game(const QString &relative, const QString &baseq2, const QStringList &executables,
              const QStringList &others = {})
    {
        // An empty baseq2 makes a folder without the game's data, which the tests use for places
        // that must not be offered.
        if (!baseq2.isEmpty())
            folder(relative + QLatin1Char('/') + baseq2);
        // These get the run bit; the names in others are written without it, so a POSIX search can
        // tell a program from a plain file.
        for (const QString &name : executables)
            file(relative + QLatin1Char('/') + name, "#!/bin/sh\n", true);
        for (const QString &name : others)
            file(relative + QLatin1Char('/') + name, "data");
        // With nothing named, no call above has made the folder, so it is made here.
        if (baseq2.isEmpty() && executables.isEmpty() && others.isEmpty())
            folder(relative);
    }
    // The existing path comes first and the new link second, both relative to the fixture. The
    // link's parent folder is created if needed.
    void link(const QString &target, const QString &relative)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        ASSERT_TRUE(QFile::link(path(target), path(relative)));
    }
};

// Takes its argument by value because replace works in place; the caller's string stays as it was.
QString backslashed(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// Keeps the order of the search, so comparing two lists checks the order of the places as well as
// what was found.
QStringList executables(const QList<InstalledGame> &found)
{
    QStringList paths;
    for (const InstalledGame &game : found)
        paths << game.executable;
    return paths;
}

#ifdef Q_OS_UNIX
// A home with Steam (two more libraries listed in its newer list, one of them
// without the game's data), GOG's folder, a Wine prefix, and a system place.
TEST(GameInstallations, FindsEachPosixCopyOnceInTheOrderOfThePlaces)
{
    Places at;
    const QString steam = QStringLiteral("home/.local/share/Steam");
    // Both programs carry the run bit. The result names quake2, although q2pro sorts before it.
    at.game(steam + QStringLiteral("/steamapps/common/Quake 2"), QStringLiteral("baseq2"),
            {QStringLiteral("q2pro"), QStringLiteral("quake2")}, {QStringLiteral("quake2.png")});
    // Entry 0 names the Steam folder itself, which must not yield its copy again. Entry 3 is a
    // relative path with no folder behind it and adds nothing.
    at.file(steam + QStringLiteral("/steamapps/libraryfolders.vdf"),
            "\"libraryfolders\"\n{\n"
            "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + at.path(steam).toUtf8() + "\"\n\t}\n"
            "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + at.path(QStringLiteral("disk/SteamLibrary")).toUtf8() + "\"\n\t}\n"
            "\t\"2\"\n\t{\n\t\t\"path\"\t\t\"" + at.path(QStringLiteral("other/Library")).toUtf8() + "\"\n\t}\n"
            "\t\"3\"\n\t{\n\t\t\"path\"\t\t\"relative/Library\"\n\t}\n"
            "}\n");
    // Steam's usual link to its folder: the same copy, counted once.
    at.link(QStringLiteral("home/.local/share/Steam"), QStringLiteral("home/.steam/steam"));
    // Found ignoring case, with the only executable the filter offers.
    at.game(QStringLiteral("disk/SteamLibrary/SteamApps/common/Quake 2"), QStringLiteral("BaseQ2"),
            {QStringLiteral("q2pro")});
    // No baseq2: not the game.
    at.game(QStringLiteral("other/Library/steamapps/common/Quake 2"), QString(), {QStringLiteral("quake2")});
    at.game(QStringLiteral("home/GOG Games/Quake II"), QStringLiteral("baseq2"), {QStringLiteral("quake2")});
    // A data file of a matching name is not an executable.
    at.game(QStringLiteral("root/usr/share/games/quake2"), QStringLiteral("baseq2"), {},
            {QStringLiteral("quake2.desktop")});
    at.game(QStringLiteral("root/usr/lib/yamagi-quake2"), QStringLiteral("baseq2"), {QStringLiteral("quake2")});
    // An executable without baseq2 beside it: usr/games is missing from the expected list for that
    // reason.
    at.game(QStringLiteral("root/usr/games"), QString(), {QStringLiteral("quake2")});
    // A Windows copy in Wine: an .exe needs no run bit.
    at.game(QStringLiteral("home/.wine/drive_c/Games/Quake2"), QStringLiteral("baseq2"), {},
            {QStringLiteral("quake2.exe"), QStringLiteral("unins000.exe")});
    // Again no baseq2, so this copy is left out while the one in Games/Quake2 is found.
    at.game(QStringLiteral("home/.wine/drive_c/quake2"), QString(), {}, {QStringLiteral("quake2.exe")});

    test::RecordingRegistry registry;
    // No environment lookup and no registry are given. The last member is put before system paths,
    // so /usr/lib/yamagi-quake2 is looked for as root/usr/lib/yamagi-quake2.
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    // The first copy is expected under the link home/.steam/steam and not under
    // .local/share/Steam: a copy reachable by two paths keeps the one it was found by first. The
    // second keeps the spelling SteamApps as it is on disk.
    EXPECT_EQ(executables(findGameInstallations(PlatformFlavour::posix(), search)),
              (QStringList{at.path(QStringLiteral("home/.steam/steam/steamapps/common/Quake 2/quake2")),
                           at.path(QStringLiteral("disk/SteamLibrary/SteamApps/common/Quake 2/q2pro")),
                           at.path(QStringLiteral("home/GOG Games/Quake II/quake2")),
                           at.path(QStringLiteral("root/usr/lib/yamagi-quake2/quake2")),
                           at.path(QStringLiteral("home/.wine/drive_c/Games/Quake2/quake2.exe"))}));
}

// Where Steam keeps its folder, each alone in a home: the folder itself is a
// library, and its libraryfolders.vdf names the others (a Steam Deck's card
// among them).
struct SteamRow
{
    // Also the source of the test's name, once the characters GoogleTest does not take are
    // dropped.
    const char *label;
    const char *steam;   // Steam's folder under the home
    const char *library; // a library its list names, under the fixture; "" none
};

// GoogleTest finds this by argument lookup and prints the label in its messages instead of the raw
// bytes of the row. It has to stay in the namespace of the row type.
void PrintTo(const SteamRow &row, std::ostream *out)
{
    *out << row.label;
}

class SteamPlaces : public ::testing::TestWithParam<SteamRow>
{
};

TEST_P(SteamPlaces, FindTheGameInSteamsFolderAndInTheLibrariesItLists)
{
    const SteamRow &row = GetParam();
    Places at;
    const QString steam = QStringLiteral("home/") + QLatin1String(row.steam);
    at.game(steam + QStringLiteral("/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {QStringLiteral("quake2")});
    // Steam's own copy comes first; a listed library is appended after it below.
    QStringList expected{at.path(steam + QStringLiteral("/steamapps/common/Quake 2/quake2"))};
    // Tests the first character, so a row without a library must hold an empty string and not a
    // null pointer.
    if (*row.library) {
        const QString library = QLatin1String(row.library);
        // Entry 0 repeats the Steam folder, as in the test above, and the expected list still
        // holds its copy once. The empty label after the second path must not disturb the reading
        // of that entry.
        at.file(steam + QStringLiteral("/steamapps/libraryfolders.vdf"),
                "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + at.path(steam).toUtf8() +
                    "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + at.path(library).toUtf8() +
                    "\"\n\t\t\"label\"\t\t\"\"\n\t}\n}\n");
        at.game(library + QStringLiteral("/steamapps/common/Quake 2"), QStringLiteral("baseq2"),
                {QStringLiteral("quake2")});
        expected << at.path(library + QStringLiteral("/steamapps/common/Quake 2/quake2"));
    }
    // An empty root, so no system place can add a copy to the expected list.
    at.folder(QStringLiteral("root"));
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    EXPECT_EQ(executables(findGameInstallations(PlatformFlavour::posix(), search)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    GameInstallations, SteamPlaces,
    ::testing::Values(SteamRow{.label = "native", .steam = ".local/share/Steam", .library = ""},
                      SteamRow{.label = "Debian's link", .steam = ".steam/steam", .library = ""},
                      SteamRow{.label = "Flatpak", .steam = ".var/app/com.valvesoftware.Steam/.local/share/Steam",
                               .library = "disk/SteamLibrary"},
                      SteamRow{.label = "Snap", .steam = "snap/steam/common/.local/share/Steam",
                               .library = "disk/SteamLibrary"},
                      SteamRow{.label = "Steam Deck card", .steam = ".local/share/Steam",
                               .library = "run/media/mmcblk0p1"}),
    [](const ::testing::TestParamInfo<SteamRow> &info) {
        // GoogleTest allows only letters, digits and underscores in a parameter's name, so
        // "Debian's link" becomes "Debianslink". Two labels that differ only in dropped characters
        // would clash.
        std::string name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        for (const char *c = info.param.label; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// A copy counts as having the bot mod when its tarvex folder (any case)
// holds one of the flavour's game libraries.
struct ModRow
{
    const char *label;
    // Points at the object the flavour functions return by reference, so the row neither owns nor
    // copies it.
    const PlatformFlavour *flavour;
    const char *library; // under the copy; "" none
    bool installed;
};

void PrintTo(const ModRow &row, std::ostream *out)
{
    *out << row.label;
}

class ModMark : public ::testing::TestWithParam<ModRow>
{
};

TEST_P(ModMark, TellsWhetherTheCopyHoldsTheBotMod)
{
    const ModRow &row = GetParam();
    Places at;
    const bool windows = row.flavour->isWindows();
    // The Windows copy gets quake2.exe without a run bit, the POSIX one a quake2 with it, so each
    // flavour has an executable it accepts.
    at.game(QStringLiteral("root/C/quake2"), QStringLiteral("baseq2"),
            windows ? QStringList() : QStringList{QStringLiteral("quake2")},
            windows ? QStringList{QStringLiteral("quake2.exe")} : QStringList());
    // Made for each row, so a row without a library shows that the folder alone does not count,
    // and the row with ctf/game.so shows that a library in another mod's folder does not either.
    at.folder(QStringLiteral("root/C/quake2/tarvex"));
    if (*row.library)
        at.file(QStringLiteral("root/C/quake2/") + QLatin1String(row.library), "lib");
    // No home, an environment lookup that answers with an empty string, and no registry: the
    // Windows search is left with the fixed places under root.
    const GameSearch search{QString(), [](const QString &) { return QString(); }, nullptr,
                            at.path(QStringLiteral("root"))};
    // The same search with a home added; that folder is never created, so it holds no copy.
    GameSearch posixSearch = search;
    posixSearch.home = at.path(QStringLiteral("home"));
    // The POSIX flavour looks at /usr/share/games/quake2 and the like: the
    // copy is put there for it.
    if (!windows) {
        // A rename does not create the target's parent, so that comes first. The move takes
        // baseq2, the executable and the tarvex folder along.
        ASSERT_TRUE(QDir().mkpath(at.path(QStringLiteral("root/usr/share/games"))));
        ASSERT_TRUE(QDir().rename(at.path(QStringLiteral("root/C/quake2")), at.path(QStringLiteral("root/usr/share/games/quake2"))));
    }
    const QList<InstalledGame> found = findGameInstallations(*row.flavour, windows ? search : posixSearch);
    // Stops here if the copy was not found, since the next line reads the first element.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].modInstalled, row.installed);
}

// The libraries that count differ by flavour: Windows takes a .dll but not game.so, while POSIX
// takes a .so and also a .dll, whatever its case. The labels hold letters only and so serve as
// test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    GameInstallations, ModMark,
    ::testing::Values(
        ModRow{.label = "WindowsDll", .flavour = &PlatformFlavour::windows(), .library = "tarvex/gamex86.dll", .installed = true},
        ModRow{.label = "WindowsFolderAlone", .flavour = &PlatformFlavour::windows(), .library = "", .installed = false},
        ModRow{.label = "WindowsSharedObject", .flavour = &PlatformFlavour::windows(), .library = "tarvex/game.so", .installed = false},
        ModRow{.label = "PosixSharedObject", .flavour = &PlatformFlavour::posix(), .library = "tarvex/gamex86_64.so", .installed = true},
        ModRow{.label = "PosixDllInAnyCase", .flavour = &PlatformFlavour::posix(), .library = "tarvex/GameX86.DLL", .installed = true},
        ModRow{.label = "PosixOtherMod", .flavour = &PlatformFlavour::posix(), .library = "ctf/game.so", .installed = false}),
    [](const ::testing::TestParamInfo<ModRow> &info) { return std::string(info.param.label); });
// The executable offered for a copy: the game's own, then the other engines
// the file filter names, never an installer or an uninstaller.
struct ExecutableRow
{
    const char *name;
    QStringList executables; // with their run bits
    QStringList others;      // without (an .exe needs none on POSIX)
    // When set, a file name inside the copy's folder, spelled as on disk.
    const char *chosen;      // nullptr: the folder is not offered
};

void PrintTo(const ExecutableRow &row, std::ostream *os)
{
    *os << row.name;
}

class ExecutableOffered : public ::testing::TestWithParam<ExecutableRow>
{
};

TEST_P(ExecutableOffered, IsTheGamesOwnNeverAnInstaller)
{
    const ExecutableRow &row = GetParam();
    Places at;
    at.folder(QStringLiteral("home"));
    // With baseq2 present the folder passes as a copy of the game, so what the row lists alone
    // decides the result.
    at.game(QStringLiteral("root/usr/games"), QStringLiteral("baseq2"), row.executables, row.others);
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    const QStringList found = executables(findGameInstallations(PlatformFlavour::posix(), search));
    // No acceptable executable means the whole folder is missing from the result, not an entry
    // with an empty path. The names found are printed if the check fails.
    if (!row.chosen) {
        EXPECT_TRUE(found.isEmpty()) << found.join(u' ').toStdString();
        return;
    }
    EXPECT_EQ(found, QStringList{at.path(QStringLiteral("root/usr/games/") + QString::fromUtf8(row.chosen))});
}

// Several rows are chosen so that plain sorting would give the wrong answer: DXSETUP.exe sorts
// before quake2.exe, aaa.exe before q2pro.exe, and q2pro before quake2-sdl. The entry
// quake2/readme makes a folder called quake2, which must not pass for the program.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExecutableOffered,
    ::testing::Values(
        ExecutableRow{"TheGameBeforeInstallersThatSortFirst", {},
                      {"DXSETUP.exe", "GOGUninstaller.exe", "Uninstall.exe", "quake2.exe"}, "quake2.exe"},
        ExecutableRow{"OnlyInstallersIsNoGame", {}, {"DXSETUP.exe", "Uninstall.exe", "unins000.exe"}, nullptr},
        ExecutableRow{"TheGamesNameInAnyCase", {}, {"QUAKE2.EXE", "Setup.exe"}, "QUAKE2.EXE"},
        ExecutableRow{"TheNativeGameBeforeAnotherEngine", {"q2pro", "quake2"}, {}, "quake2"},
        ExecutableRow{"TheWindowsGameBeforeAnotherEngine", {"q2pro"}, {"quake2.exe"}, "quake2.exe"},
        ExecutableRow{"EnginesInTheFiltersOrder", {"q2pro", "quake2-sdl"}, {}, "quake2-sdl"},
        ExecutableRow{"AnotherEngineBeforeAnyOtherExe", {}, {"aaa.exe", "q2pro.exe"}, "q2pro.exe"},
        ExecutableRow{"AnyOtherExeBeforeNothing", {}, {"unins000.exe", "q2.exe"}, "q2.exe"},
        ExecutableRow{"AFolderOfTheGamesNameIsNoExecutable", {"q2pro"}, {"quake2/readme"}, "q2pro"},
        ExecutableRow{"WithoutItsRunBitNoNativeProgram", {}, {"quake2"}, nullptr}),
    [](const ::testing::TestParamInfo<ExecutableRow> &info) { return std::string(info.param.name); });

// A relative library is relative to the Steam folder that lists it, never to
// the folder the program runs in.
TEST(GameInstallations, ARelativeLibraryIsUnderTheSteamFolder)
{
    Places at;
    const QString steam = QStringLiteral("home/.local/share/Steam");
    // From home/.local/share/Steam, "../Library" leads to home/.local/share/Library, where a copy
    // is put below. "cwdLibrary" would be a folder inside Steam, and none is made there.
    at.file(steam + QStringLiteral("/steamapps/libraryfolders.vdf"),
            "\"libraryfolders\" { \"1\" { \"path\" \"../Library\" } \"2\" { \"path\" \"cwdLibrary\" } }");
    at.game(QStringLiteral("home/.local/share/Library/steamapps/common/Quake 2"), QStringLiteral("baseq2"),
            {QStringLiteral("quake2")});
    // A decoy that could be found only if the second entry were taken relative to the current
    // folder.
    at.game(QStringLiteral("cwdLibrary/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {QStringLiteral("quake2")});
    const QString before = QDir::currentPath();
    // The current folder becomes the fixture, so the decoy would be reached by a wrongly resolved
    // path.
    ASSERT_TRUE(QDir::setCurrent(at.path(QString())));
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    const QStringList found = executables(findGameInstallations(PlatformFlavour::posix(), search));
    // The current folder belongs to the whole process. It is put back before the check, so later
    // tests are not left in a folder that is about to be deleted.
    QDir::setCurrent(before);
    EXPECT_EQ(found, QStringList{at.path(QStringLiteral("home/.local/share/Library/steamapps/common/Quake 2/quake2"))});
}

// A list Steam never wrote: thousands of libraries, in a folder of thousands
// of entries. The search ends soon, and looks at the first libraries only.
TEST(GameInstallations, TheLibrariesOfOneListAreBounded)
{
    Places at;
    const QString steam = QStringLiteral("home/.local/share/Steam");
    // Uses the older flat form of the list, in which a number is followed directly by the path.
    QByteArray vdf = "\"libraryfolders\" {";
    // Seventy libraries that really hold the game, six more than the search may return, so a
    // missing bound shows up as extra results.
    for (int i = 0; i < 70; ++i) {
        const QString library = QStringLiteral("libraries/l%1").arg(i);
        at.game(library + QStringLiteral("/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {QStringLiteral("quake2")});
        vdf += " \"" + QByteArray::number(i) + "\" \"" + at.path(library).toUtf8() + "\"";
    }
    // Another 4930 entries without a folder behind them make the list long.
    for (int i = 70; i < 5000; ++i)
        vdf += " \"" + QByteArray::number(i) + "\" \"" + at.path(QStringLiteral("libraries/missing%1").arg(i)).toUtf8() + "\"";
    vdf += " }";
    at.file(steam + QStringLiteral("/steamapps/libraryfolders.vdf"), vdf);
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    const QStringList found = executables(findGameInstallations(PlatformFlavour::posix(), search));
    // The bound is 64 libraries, l0 to l63 in the order of the list. The size is asserted first
    // because first and last need a list that is not empty.
    ASSERT_EQ(found.size(), 64);
    EXPECT_EQ(found.first(), at.path(QStringLiteral("libraries/l0/steamapps/common/Quake 2/quake2")));
    EXPECT_EQ(found.last(), at.path(QStringLiteral("libraries/l63/steamapps/common/Quake 2/quake2")));
}

// A pipe (or a device) where Steam's list should be is no list: the search
// goes on at once rather than wait on it for good.
TEST(GameInstallations, APipeInPlaceOfTheLibraryListIsPassedOver)
{
    Places at;
    const QString steam = QStringLiteral("home/.local/share/Steam");
    at.game(steam + QStringLiteral("/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {QStringLiteral("quake2")});
    // Opening a pipe for reading waits until something opens it for writing, and nothing here
    // does, so a search that opened it would hang. The game call above has already made the
    // steamapps folder the pipe goes into.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at.path(steam + QStringLiteral("/steamapps/libraryfolders.vdf"))).constData(), 0600), 0);
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    // Losing the list costs only the libraries it would name; the copy in Steam's own folder is
    // still found.
    EXPECT_EQ(executables(findGameInstallations(PlatformFlavour::posix(), search)),
              QStringList{at.path(steam + QStringLiteral("/steamapps/common/Quake 2/quake2"))});
}

TEST(GameInstallations, AnEmptyHomeFindsNothing)
{
    Places at;
    // Both folders exist, so the empty result comes from finding nothing in them and not from
    // missing starting points.
    at.folder(QStringLiteral("home"));
    at.folder(QStringLiteral("root"));
    const GameSearch search{at.path(QStringLiteral("home")), {}, nullptr, at.path(QStringLiteral("root"))};
    EXPECT_TRUE(findGameInstallations(PlatformFlavour::posix(), search).isEmpty());
}
#endif

// Windows: Steam's folder from the registry with two libraries in its older
// list, GOG's entry for the game among others, and the fixed places.
TEST(GameInstallations, FindsTheWindowsCopiesTheRegistryAndTheFixedPlacesName)
{
    Places at;
    at.game(QStringLiteral("Steam/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {},
            {QStringLiteral("quake2.exe")});
    // In this older form the numbered keys hold paths directly, and TimeNextStatsReport is a key
    // that must not be taken for a library. The first path has its backslashes doubled, as the
    // format escapes them, and the second uses forward slashes.
    at.file(QStringLiteral("Steam/steamapps/libraryfolders.vdf"),
            "\"LibraryFolders\"\r\n{\r\n\t\"TimeNextStatsReport\"\t\t\"1571390151\"\r\n"
            "\t\"1\"\t\t\"" + backslashed(at.path(QStringLiteral("D/SteamLibrary"))).replace(QStringLiteral("\\"), QStringLiteral("\\\\")).toUtf8() + "\"\r\n"
            "\t\"2\"\t\t\"" + at.path(QStringLiteral("E/Empty")).toUtf8() + "\"\r\n}\r\n");
    // The uninstaller is passed over, so q2.exe is the one expected.
    at.game(QStringLiteral("D/SteamLibrary/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {},
            {QStringLiteral("unins000.exe"), QStringLiteral("q2.exe")});
    // A listed library whose folder lacks baseq2 gives no result.
    at.game(QStringLiteral("E/Empty/steamapps/common/Quake 2"), QString(), {}, {QStringLiteral("quake2.exe")});
    at.game(QStringLiteral("GOG Games/Quake II"), QStringLiteral("baseq2"), {},
            {QStringLiteral("quake2.exe"), QStringLiteral("unins000.exe")});
    // Has baseq2 and an .exe, so it would pass as a copy if searched; only its gameName in the
    // registry keeps it out.
    at.game(QStringLiteral("GOG Games/Unreal Gold"), QStringLiteral("baseq2"), {}, {QStringLiteral("unreal.exe")});
    at.game(QStringLiteral("root/C/Games/Quake2"), QStringLiteral("baseq2"), {}, {QStringLiteral("quake2.exe")});
    at.game(QStringLiteral("root/C/quake2"), QString(), {}, {QStringLiteral("quake2.exe")});
    // Reached through the ProgramFiles(x86) variable set below, not through the registry or the
    // library list.
    at.game(QStringLiteral("Program Files (x86)/Steam/steamapps/common/Quake 2"), QStringLiteral("baseq2"), {},
            {QStringLiteral("quake2.exe")});

    test::RecordingRegistry registry;
    // Steam writes its folder with forward slashes.
    registry.setValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\Valve\\Steam"), QStringLiteral("SteamPath"),
                      at.path(QStringLiteral("Steam")));
    const QString gog = QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games\\");
    registry.setValue(gog + QStringLiteral("1207658924"), QStringLiteral("gameName"), QStringLiteral("Unreal Gold"));
    registry.setValue(gog + QStringLiteral("1207658924"), QStringLiteral("path"),
                      backslashed(at.path(QStringLiteral("GOG Games/Unreal Gold"))));
    // The name continues after "Quake II", so the entry is recognised without being exactly that
    // title.
    registry.setValue(gog + QStringLiteral("1441704976"), QStringLiteral("gameName"), QStringLiteral("Quake II Quad Damage"));
    registry.setValue(gog + QStringLiteral("1441704976"), QStringLiteral("path"),
                      backslashed(at.path(QStringLiteral("GOG Games/Quake II"))));
    const QHash<QString, QString> environment{
        {QStringLiteral("ProgramFiles(x86)"), backslashed(at.path(QStringLiteral("Program Files (x86)")))}};
    // The lambda holds the environment by reference, so the hash must outlive the search. A
    // variable that is not in it reads as an empty string.
    const GameSearch search{QString(), [&](const QString &name) { return environment.value(name); }, &registry,
                            at.path(QStringLiteral("root"))};

    // The order is Steam's folder, its listed library, GOG, then the fixed places. Each path comes
    // back with backslashes, though Steam's was stored with forward slashes.
    EXPECT_EQ(executables(findGameInstallations(PlatformFlavour::windows(), search)),
              (QStringList{backslashed(at.path(QStringLiteral("Steam/steamapps/common/Quake 2/quake2.exe"))),
                           backslashed(at.path(QStringLiteral("D/SteamLibrary/steamapps/common/Quake 2/q2.exe"))),
                           backslashed(at.path(QStringLiteral("GOG Games/Quake II/quake2.exe"))),
                           backslashed(at.path(QStringLiteral("root/C/Games/Quake2/quake2.exe"))),
                           backslashed(at.path(QStringLiteral(
                               "Program Files (x86)/Steam/steamapps/common/Quake 2/quake2.exe")))}));
    // Pins the exact queries and their order. The path is asked for only after the gameName has
    // matched, so there is no path query for Unreal Gold, and the GOG key without WOW6432Node is
    // looked through as well.
    EXPECT_EQ(registry.queries(),
              (QStringList{
                  QStringLiteral("value HKEY_CURRENT_USER\\Software\\Valve\\Steam SteamPath"),
                  QStringLiteral("subKeys HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\GOG.com\\Games"),
                  QStringLiteral("value ") + gog + QStringLiteral("1207658924 gameName"),
                  QStringLiteral("value ") + gog + QStringLiteral("1441704976 gameName"),
                  QStringLiteral("value ") + gog + QStringLiteral("1441704976 path"),
                  QStringLiteral("subKeys HKEY_LOCAL_MACHINE\\SOFTWARE\\GOG.com\\Games"),
              }));
}

TEST(GameInstallations, WithoutTheRegistryOrItsVariableWindowsLooksOnlyAtTheFixedPlaces)
{
    Places at;
    // Both names are in capitals: they must match regardless of case, and the result must keep the
    // spelling found on disk.
    at.game(QStringLiteral("root/C/quake2"), QStringLiteral("BASEQ2"), {}, {QStringLiteral("QUAKE2.EXE")});
    // The null registry must be tolerated, and the lookup answers each variable with an empty
    // string, so the copy can be found only through root.
    const GameSearch search{QString(), [](const QString &) { return QString(); }, nullptr,
                            at.path(QStringLiteral("root"))};
    EXPECT_EQ(executables(findGameInstallations(PlatformFlavour::windows(), search)),
              QStringList{backslashed(at.path(QStringLiteral("root/C/quake2/QUAKE2.EXE")))});
}

} // namespace
} // namespace kzm
