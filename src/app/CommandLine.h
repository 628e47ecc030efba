#pragma once

#include <QString>
#include <QStringList>

namespace kzm {

// What the program's command line asks for: kzm [--set NAME [--launch]],
// kzm --help, kzm --version. Qt's own options (-platform, -style, ...) are
// taken off by the application object before this reads the rest.
struct CommandLineRequest
{
    enum class Action {
        Run,         // start the window, with the set named when there is one
        ShowHelp,    // print text to standard output, end with 0
        ShowVersion, // likewise
        Refuse,      // print text to standard error, end with usageExitCode
    };

    Action action = Action::Run;
    QString setName; // --set: empty when not given
    bool launch = false;
    QString text;

    // The exit code of a command line the program refuses, before any window.
    static constexpr int usageExitCode = 2;
};

// Reads the arguments, the program's own name first.
CommandLineRequest parseCommandLine(const QStringList &arguments);

// The message for a --set NAME that names none of the saved sets found in
// the program's directory.
QString unknownSetMessage(const QString &name, const QStringList &sets, const QString &programDirectory);

} // namespace kzm
