/*
 * Checks how the program's arguments become a request, whether a display can be opened for them,
 * and how refusals are worded for a terminal and for a box. The first two are tables of rows, each
 * run as a test of its own against parseCommandLine or displayAvailable. The rest are plain tests
 * that feed the text of a refusal, or of an unknown saved set, through refusalForBox and compare
 * whole sentences. The arguments, environment and set names are passed in as values, so the
 * results do not hang on the desktop running the tests.
 */
#include "app/BuildInfo.h"
#include "app/CommandLine.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QHash>

#include <gtest/gtest.h>

namespace kzm {
namespace {

using Action = CommandLineRequest::Action;

struct CommandLineRow
{
    // Becomes the end of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char *name;
    QStringList arguments; // after the program's name
    Action action;
    QString setName;
    bool launch;
    // A row that leaves this out checks nothing about the text, because every string contains the
    // empty one.
    QString saying; // a part of the text printed
};

class CommandLineRead : public ::testing::TestWithParam<CommandLineRow>
{
};

TEST_P(CommandLineRead, AsksForWhatItsOptionsSay)
{
    const CommandLineRow &row = GetParam();
    // The program's name goes first, as in a real argument list, so a row's own arguments start at
    // index 1.
    const CommandLineRequest request = parseCommandLine(QStringList{QStringLiteral("kzm")} + row.arguments);
    EXPECT_EQ(request.action, row.action);
    EXPECT_EQ(request.setName, row.setName);
    EXPECT_EQ(request.launch, row.launch);
    EXPECT_TRUE(request.text.contains(row.saying)) << request.text.toStdString();
    // Every refusal carries the same prefix and closing hint. refusalForBox has to take both off
    // again, so a change of wording here touches it too.
    if (row.action == Action::Refuse) {
        EXPECT_TRUE(request.text.startsWith(QStringLiteral("kzm: "))) << request.text.toStdString();
        EXPECT_TRUE(request.text.endsWith(QStringLiteral("Try 'kzm --help' for the options.\n")));
    }
}

// A fault outweighs a request for help: --help with --bogus is refused. The order of --set and
// --launch makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRead,
    ::testing::Values(
        CommandLineRow{"None", {}, Action::Run, {}, false, {}},
        CommandLineRow{"Set", {"--set", "Evening"}, Action::Run, "Evening", false, {}},
        CommandLineRow{"SetWithItsValueJoined", {"--set=Friday night"}, Action::Run, "Friday night", false, {}},
        CommandLineRow{"SetAndLaunch", {"--set", "Evening", "--launch"}, Action::Run, "Evening", true, {}},
        CommandLineRow{"LaunchFirst", {"--launch", "--set", "Evening"}, Action::Run, "Evening", true, {}},
        CommandLineRow{"Help", {"--help"}, Action::ShowHelp, {}, false, "Usage: kzm [options]"},
        CommandLineRow{"HelpWithQtsOptions", {"--help-all"}, Action::ShowHelpAll, {}, false, {}},
        CommandLineRow{"ShortHelp", {"-h"}, Action::ShowHelp, {}, false, "--set <name>"},
        CommandLineRow{"HelpWithAnUnknownOption", {"--help", "--bogus"}, Action::Refuse, {}, false, "Unknown option 'bogus'"},
        CommandLineRow{"Version", {"--version"}, Action::ShowVersion, {}, false,
                       QStringLiteral("kzm %1\n").arg(QLatin1String(build::version))},
        CommandLineRow{"UnknownOption", {"--bogus"}, Action::Refuse, {}, false, "Unknown option 'bogus'."},
        CommandLineRow{"StrayArgument", {"Evening"}, Action::Refuse, {}, false, "Unexpected argument 'Evening'."},
        CommandLineRow{"SetWithoutAName", {"--set"}, Action::Refuse, {}, false, "Missing value after '--set'."},
        CommandLineRow{"SetWithAnEmptyName", {"--set", ""}, Action::Refuse, {}, false, "--set needs the name"},
        CommandLineRow{"SetTwice", {"--set", "a", "--set", "b"}, Action::Refuse, {}, false, "more than once"},
        CommandLineRow{"LaunchWithoutASet", {"--launch"}, Action::Refuse, {}, false, "--launch needs --set NAME"}),
    [](const ::testing::TestParamInfo<CommandLineRow> &info) { return std::string(info.param.name); });

struct DisplayRow
{
    const char *name;
    QStringList arguments = {}; // after the program's name
    // A variable the row does not name reads as a null string, as if it were unset.
    QHash<QString, QString> environment = {};
    bool posix = true;
    // Has no default of its own: a row that omits it would silently expect false. Designated
    // initialisers must also follow the order of these fields.
    bool available;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside DisplayRow for a
// failure to print the row's name.
void PrintTo(const DisplayRow &row, std::ostream *os)
{
    *os << row.name;
}

class DisplayAvailable : public ::testing::TestWithParam<DisplayRow>
{
};

TEST_P(DisplayAvailable, IsTheDisplayThePlatformQtIsToldToUseWouldOpen)
{
    const DisplayRow &row = GetParam();
    // Stands in for the process environment, so a DISPLAY set on the machine cannot change a
    // result.
    const auto environment = [&row](const char *name) { return row.environment.value(QString::fromLatin1(name)); };
    EXPECT_EQ(displayAvailable(QStringList{QStringLiteral("kzm")} + row.arguments, environment, row.posix),
              row.available);
}

// A named platform decides which variable counts: xcb with only WAYLAND_DISPLAY set fails. In
// "wayland;xcb" with DISPLAY ":1" the second entry is enough, and what follows the colon in
// "xcb:nograb" does not matter. With -platform xcb over an environment of offscreen the argument
// wins, and without DISPLAY the answer is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayAvailable,
    ::testing::Values(
        DisplayRow{.name = "TextConsole", .available = false},
        DisplayRow{.name = "X11", .environment = {{"DISPLAY", ":0"}}, .available = true},
        DisplayRow{.name = "Wayland", .environment = {{"WAYLAND_DISPLAY", "wayland-0"}}, .available = true},
        DisplayRow{.name = "EmptyDisplay", .environment = {{"DISPLAY", ""}}, .available = false},
        DisplayRow{.name = "Windows", .posix = false, .available = true},
        DisplayRow{.name = "Offscreen", .environment = {{"QT_QPA_PLATFORM", "offscreen"}}, .available = true},
        DisplayRow{.name = "XcbWithoutX11",
                   .environment = {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                   .available = false},
        DisplayRow{.name = "WaylandThenXcb",
                   .environment = {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"DISPLAY", ":1"}},
                   .available = true},
        DisplayRow{.name = "XcbWithItsOptions",
                   .environment = {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":1"}},
                   .available = true},
        DisplayRow{.name = "ArgumentOverTheEnvironment",
                   .arguments = {"-platform", "xcb"},
                   .environment = {{"QT_QPA_PLATFORM", "offscreen"}},
                   .available = false},
        DisplayRow{.name = "DoubleDashArgument", .arguments = {"--platform", "offscreen"}, .available = true},
        DisplayRow{.name = "PlatformWithoutItsName", .arguments = {"-platform"}, .available = false}),
    [](const ::testing::TestParamInfo<DisplayRow> &info) { return std::string(info.param.name); });

TEST(CommandLine, ABoxSaysTheRefusalWithoutTheTerminalsWords)
{
    EXPECT_EQ(refusalForBox(parseCommandLine({QStringLiteral("kzm"), QStringLiteral("--bogus")}).text),
              QStringLiteral("Unknown option 'bogus'."));
    // This message has no closing hint, so only the "kzm: " prefix and the last line break go; the
    // break between its two sentences stays.
    EXPECT_EQ(refusalForBox(unknownSetMessage(QStringLiteral("Morning"), {QStringLiteral("Evening")}, QStringLiteral("/p"))),
              QStringLiteral("There is no saved set named 'Morning' in %1.\nThe saved sets are: Evening.")
                  .arg(QDir::toNativeSeparators(QStringLiteral("/p"))));
    // Offscreen and minimal are Qt platforms that put nothing on a screen, so a box shown there
    // would go unread.
    EXPECT_TRUE(platformIsSeen(QStringLiteral("xcb")));
    EXPECT_TRUE(platformIsSeen(QStringLiteral("windows")));
    EXPECT_FALSE(platformIsSeen(QStringLiteral("offscreen")));
    EXPECT_FALSE(platformIsSeen(QStringLiteral("minimal")));
}

TEST(CommandLine, AnUnknownSetIsNamedWithTheSetsThereAre)
{
    // The sets are listed in the order given, not sorted: Evening stays before Duel. The folder is
    // expected with the platform's own separators, so the test also holds where those are
    // backslashes.
    EXPECT_EQ(unknownSetMessage(QStringLiteral("Evenin"), {QStringLiteral("Evening"), QStringLiteral("Duel")},
                                QStringLiteral("/home/ann/.config/kzm")),
              QStringLiteral("kzm: There is no saved set named 'Evenin' in ") +
                  QDir::toNativeSeparators(QStringLiteral("/home/ann/.config/kzm")) + QStringLiteral(".\n"
                             "The saved sets are: Evening, Duel.\n"));
    // With no sets the second sentence changes to say how to make one, instead of ending in an
    // empty list.
    EXPECT_TRUE(unknownSetMessage(QStringLiteral("Evening"), {}, QStringLiteral("/x"))
                    .endsWith(QStringLiteral("There are no saved sets yet: Saves > Add / Remove Saves... makes one.\n")));
}

} // namespace
} // namespace kzm
