/*
 * Turns the argument list into a single CommandLineRequest and words the messages that go with it,
 * without printing or exiting itself. Parse errors are dealt with first, then help, then version,
 * and only then the rules for stray arguments, --set and --launch. The first check that applies
 * decides the result, so the order of the checks is part of the behaviour. Refusals share one
 * helper, which gives them the same prefix and closing hint.
 */
#include "app/CommandLine.h"

#include "app/BuildInfo.h"

#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>

namespace kzm {

namespace {

const QString kTry = QStringLiteral("Try 'kzm --help' for the options.\n");

// The set name stays empty and launch stays false in a refusal, whatever was typed.
CommandLineRequest refused(const QString &why)
{
    CommandLineRequest request;
    request.action = CommandLineRequest::Action::Refuse;
    request.text = QStringLiteral("kzm: ") + why + QLatin1Char('\n') + kTry;
    return request;
}

} // namespace

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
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

    // parse() reports failure to this function, where process() would print the error and end the
    // program itself.
    if (!parser.parse(arguments))
        return refused(parser.errorText());
    CommandLineRequest request;
    // Help wins over version and over the later checks, so "--help --launch" shows help. An
    // unknown option beside it is still refused, as parsing has already failed.
    if (parser.isSet(help)) {
        request.action = CommandLineRequest::Action::ShowHelp;
        // Named as it is typed, not by the path it was started from.
        request.text = parser.helpText();
        // The caret matches only at the start of the text, so just the leading usage line can
        // change; if it doesn't match, the help text stays as Qt made it.
        request.text.replace(QRegularExpression(QStringLiteral("^Usage: [^\n]* \\[options\\]")),
                             QStringLiteral("Usage: kzm [options]"));
        return request;
    }
    if (parser.isSet(version)) {
        request.action = CommandLineRequest::Action::ShowVersion;
        request.text = QStringLiteral("kzm %1\n").arg(QLatin1String(build::version));
        return request;
    }
    if (!parser.positionalArguments().isEmpty())
        return refused(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
    // values() lists every occurrence, which lets a repeat be noticed; value() would quietly give
    // the last one.
    const QStringList sets = parser.values(set);
    if (sets.size() > 1)
        return refused(QStringLiteral("--set is given more than once."));
    if (parser.isSet(launch) && sets.isEmpty())
        return refused(QStringLiteral("--launch needs --set NAME: it launches the saved set NAME."));
    // "--set=" yields a list of one empty string. Passed on, it would look the same as no --set at
    // all, because an empty setName means that.
    if (!sets.isEmpty() && sets.first().isEmpty())
        return refused(QStringLiteral("--set needs the name of a saved set."));
    request.setName = sets.isEmpty() ? QString() : sets.first();
    request.launch = parser.isSet(launch);
    return request;
}

QString unknownSetMessage(const QString &name, const QStringList &sets, const QString &programDirectory)
{
    // Both values go in through one arg() call, so a set name that contains "%2" is shown as it is
    // and not replaced by the directory.
    QString text = QStringLiteral("kzm: There is no saved set named '%1' in %2.\n")
                       .arg(name, QDir::toNativeSeparators(programDirectory));
    text += sets.isEmpty() ? QStringLiteral("There are no saved sets yet: Saves > Add / Remove Saves... makes one.\n")
                           : QStringLiteral("The saved sets are: %1.\n").arg(sets.join(QStringLiteral(", ")));
    return text;
}

} // namespace kzm
