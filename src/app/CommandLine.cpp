/*
 * Turns the program's arguments into a request the caller acts on, and words the messages for a
 * command line that can't be followed. parseCommandLine prints nothing and ends nothing: it fills
 * in an action with its text, or the set to load and whether to launch it. printHelpAll sets up
 * the same options on a second parser and lets Qt print and exit. The display checks work only on
 * the arguments, environment reader and platform name handed to them.
 */
#include "app/CommandLine.h"

#include "app/BuildInfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <cstdlib>

namespace kzm {

namespace {

// refused() appends this exact text and refusalForBox() removes it by matching, so both must use
// the one constant.
const QString kTry = QStringLiteral("Try 'kzm --help' for the options.\n");

CommandLineRequest refused(const QString &why)
{
    CommandLineRequest request;
    request.action = CommandLineRequest::Action::Refuse;
    request.text = QStringLiteral("kzm: ") + why + QLatin1Char('\n') + kTry;
    return request;
}

// parseCommandLine unpacks these fields by position and they share one type, so a changed order
// would still compile and swap the options.
struct Options
{
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption set;
    QCommandLineOption launch;
};

Options addOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Tarvex Bot Launcher: starts Quake II with the Tarvex bot mod.\n"
                       "For a desktop shortcut that starts a favourite game in one click:\n"
                       "  kzm --set NAME --launch"));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption set(QStringLiteral("set"),
                                 QStringLiteral("Start with the saved set <name> loaded, as its entry in the "
                                                "Saves menu loads it."),
                                 QStringLiteral("name"));
    const QCommandLineOption launch(QStringLiteral("launch"),
                                    QStringLiteral("With --set: launch the game at once, as the LAUNCH button "
                                                   "does."));
    parser.addOption(set);
    parser.addOption(launch);
    return Options{help, version, set, launch};
}

} // namespace

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const auto [help, version, set, launch] = addOptions(parser);
    // parse() reports an error by returning false, where process() would print it and end the
    // program. An unknown option is therefore refused even beside --help.
    if (!parser.parse(arguments))
        return refused(parser.errorText());
    CommandLineRequest request;
    if (parser.isSet(help)) {
        request.action = CommandLineRequest::Action::ShowHelp;
        // Named as it is typed, not by the path it was started from.
        request.text = parser.helpText();
        // Matches only within the first line, since [^\n]* can't cross a line break.
        request.text.replace(QRegularExpression(QStringLiteral("^Usage: [^\n]* \\[options\\]")),
                             QStringLiteral("Usage: kzm [options]"));
        return request;
    }
    // addHelpOption() also registers help-all but returns only the help option, so this one is
    // asked for by name.
    if (parser.isSet(QStringLiteral("help-all"))) {
        request.action = CommandLineRequest::Action::ShowHelpAll;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = CommandLineRequest::Action::ShowVersion;
        request.text = QStringLiteral("kzm %1\n").arg(QLatin1String(build::version));
        return request;
    }
    if (!parser.positionalArguments().isEmpty())
        return refused(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    // values() keeps every occurrence, so a repeated --set is noticed; value() would quietly give
    // the last.
    const QStringList sets = parser.values(set);
    if (sets.size() > 1)
        return refused(QStringLiteral("--set is given more than once."));
    if (parser.isSet(launch) && sets.isEmpty())
        return refused(QStringLiteral("--launch needs --set NAME: it launches the saved set NAME."));
    // An empty setName means no set was asked for, so --set "" must stop here or it would pass as
    // a plain start.
    if (!sets.isEmpty() && sets.first().isEmpty())
        return refused(QStringLiteral("--set needs the name of a saved set."));
    request.setName = sets.isEmpty() ? QString() : sets.first();
    request.launch = parser.isSet(launch);
    return request;
}

void printHelpAll()
{
    QCommandLineParser parser;
    addOptions(parser);
    // Prints and ends the program, as only Qt's parser knows Qt's options.
    parser.process(QCoreApplication::arguments());
    // Reached when process() finds nothing to end the program for; keeps the [[noreturn]] promise.
    std::exit(0);
}

bool displayAvailable(const QStringList &arguments, const std::function<QString(const char *)> &environment,
                      bool posix)
{
    if (!posix)
        return true;
    QString platforms = environment("QT_QPA_PLATFORM");
    // Qt reads "-platform NAME" and "--platform NAME" from its arguments.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            platforms = arguments[++i];
    const bool x11 = !environment("DISPLAY").isEmpty();
    const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty();
    if (platforms.isEmpty())
        return x11 || wayland;
    for (const QString &entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A platform's options follow its name: "xcb:nograb".
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        // One usable entry is enough: with only DISPLAY set, "wayland;xcb" fails on wayland, then
        // passes on xcb. A name of neither kind counts as usable.
        if (name == QLatin1String("xcb") ? x11 : name.startsWith(QLatin1String("wayland")) ? wayland : true)
            return true;
    }
    return false;
}

bool platformIsSeen(const QString &platformName)
{
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

QString refusalForBox(const QString &text)
{
    QString shown = text;
    // "kzm: Unexpected argument 'x'." and its second line become "Unexpected argument 'x'."
    if (shown.startsWith(QLatin1String("kzm: ")))
        shown.remove(0, 5);
    shown.remove(kTry);
    return shown.trimmed();
}

QString unknownSetMessage(const QString &name, const QStringList &sets, const QString &programDirectory)
{
    // Both values go in through one arg() call, so a set name holding %2 is shown as typed.
    QString text = QStringLiteral("kzm: There is no saved set named '%1' in %2.\n")
                       .arg(name, QDir::toNativeSeparators(programDirectory));
    text += sets.isEmpty() ? QStringLiteral("There are no saved sets yet: Saves > Add / Remove Saves... makes one.\n")
                           : QStringLiteral("The saved sets are: %1.\n").arg(sets.join(QStringLiteral(", ")));
    return text;
}

} // namespace kzm
