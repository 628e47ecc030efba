#pragma once

#include <QString>
#include <QStringList>

namespace kzm {

struct LaunchCommand;

// The data that differs between the Windows build and the POSIX build. The
// program uses the flavour of the system it runs on; tests pick either one, so
// both are exercised on any host.
struct PlatformFlavour
{
    enum class Kind { Windows, Posix };

    Kind kind;
    QChar separator;                 // in every built path and composed text
    bool caseInsensitiveFileSystem;  // false: look names up ignoring case ourselves
    QString defaultGameDirectory;    // "Path"/"pth" default
    QString defaultExecutable;       // "Path"/"exec" default
    QString launchBatchName;         // in the "tarvex" directory
    QString userBatchName;
    QStringList modLibraryNames;     // any of these marks an installed mod
    QString executableFilterName;    // file-open dialog, first filter
    QString executableFilterPatterns;
    QString allFilesFilterName;
    QString allFilesFilterPattern;
    QString browseFallbackDirectory; // initial directory before a profile exists
    QString gameLocationExample;     // the game location dialog's example executable
    int longestPath;                 // characters: a stored game location is read up to this
    QString textEditor;              // the Edit menu's program; empty: the file's own handler
    // Where installed copies of the game are looked for (never a scan of the
    // disk). "~/" starts a place in the home directory and "%NAME%" one in the
    // folder an environment variable names (passed over when it is unset).
    // Steam's own folders are each a library, and their
    // steamapps/libraryfolders.vdf lists the others; the game folders may
    // hold the game itself. On Windows the registry names more (the finder).
    QStringList steamFolders;
    QStringList gameFolders;

    bool isWindows() const { return kind == Kind::Windows; }

    // Joins parts with the separator, without looking at their ends.
    QString join(std::initializer_list<QString> parts) const;

    // The launch batch: runs the user batch, then the launch command. Lines end
    // with CR LF on Windows and with LF in the POSIX shell script. Windows
    // takes the command as one line. The shell script names the program and
    // each argument in single quotes (through wineProgram for an .exe when one
    // is given), so that no folder or word is ever run as shell code.
    QString launchBatchText(const QString &userBatchPath, const LaunchCommand &command,
                            const QString &wineProgram = QString()) const;

    // A word in single quotes for the POSIX shell, a single quote inside
    // written as '\''.
    static QString shellQuoted(const QString &word);

    static const PlatformFlavour &windows();
    static const PlatformFlavour &posix();
    static const PlatformFlavour &host();
};

} // namespace kzm
