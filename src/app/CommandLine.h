#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kzm {

// What the program's command line asks for: kzm [--set NAME [--launch]],
// kzm --help, kzm --version. Qt's own options (-platform, -style, ...) are
// taken off by the application object before this reads the rest.
struct CommandLineRequest
{
    enum class Action {
        Run,         // start the window, with the set named when there is one
        ShowHelp,    // print text to standard output, end with 0
        ShowHelpAll, // the help with Qt's own options: printHelpAll()
        ShowVersion, // likewise
        Refuse,      // print text to standard error, end with usageExitCode
    };

    Action action = Action::Run;
    QString setName; // --set: empty when not given
    bool launch = false;
    QString text;

    // The exit code of a command line the program refuses, before any window.
    static constexpr int usageExitCode = 2;
    // The exit code when the window is needed and there is no display.
    static constexpr int noDisplayExitCode = 1;
};

// Reads the arguments, the program's own name first.
CommandLineRequest parseCommandLine(const QStringList &arguments);

// Prints the help with Qt's own options to standard output, as Qt's parser
// prints it, and ends the program with 0. Needs the application object whose
// options are to be told (a QApplication for the window's).
[[noreturn]] void printHelpAll();

// Whether the window could open on a display: on Windows always; on POSIX
// when the platform Qt is told to use (the last -platform of the arguments,
// else QT_QPA_PLATFORM, a list tried in turn) is one that needs no display
// server (offscreen, eglfs, ...), or its display server is named (DISPLAY for
// xcb, WAYLAND_DISPLAY for wayland; either when none is told).
bool displayAvailable(const QStringList &arguments, const std::function<QString(const char *)> &environment,
                      bool posix);

// Whether a person sees what the platform Qt runs on shows: not on the
// offscreen and minimal platforms, which draw for no one.
bool platformIsSeen(const QString &platformName);

// The text of a refusal for a message box: without the program's name in
// front and the pointer to --help, which are for a terminal.
QString refusalForBox(const QString &text);

// The message for a --set NAME that names none of the saved sets found in
// the program's directory.
QString unknownSetMessage(const QString &name, const QStringList &sets, const QString &programDirectory);

} // namespace kzm
