#pragma once

#include "platform/TextCodec.h"

#include <QString>
#include <QStringList>

namespace kzm {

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
    // What the launch batch pair is written in: the console's code page on
    // Windows (cmd reads a batch file in it, whatever the ANSI code page is),
    // the file names' UTF-8 for the POSIX shell.
    TextEncoding batchEncoding;

    bool isWindows() const { return kind == Kind::Windows; }
    // How the game itself matches the names of its files (packages, loose
    // maps): on Windows the file system ignores case, and so does the game;
    // on POSIX it opens and lists them as spelled.
    Qt::CaseSensitivity gameNameCase() const
    {
        return caseInsensitiveFileSystem ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }

    // Joins parts with the separator, without looking at their ends.
    QString join(std::initializer_list<QString> parts) const;

    // The launch batch: runs the user batch, then the launch command. Lines end
    // with CR LF on Windows and with LF in the POSIX shell script. Both are
    // written so that their interpreter reads every path and word back whole
    // and runs none of it as code: for cmd, the command line as it stands
    // with each "%" doubled and every other character cmd acts on kept inside
    // quotes or escaped (cmdLine, cmdCallTarget); the shell script names the
    // program and each argument in single quotes, as the command line splits
    // into them (through wineProgram for an .exe when one is given).
    QString launchBatchText(const QString &userBatchPath, const QString &launchCommand,
                            const QString &wineProgram = QString()) const;

    // A word in single quotes for the POSIX shell, a single quote inside
    // written as '\''.
    static QString shellQuoted(const QString &word);

    // A command line as cmd must find it in a batch file to hand it on
    // unchanged: "%" doubled (cmd expands it even inside quotes), and outside
    // quotes ^ & | < > ( ) escaped with "^"; a line break, which would end
    // the batch line, becomes a blank.
    static QString cmdLine(const QString &commandLine);
    // A batch file's path after CALL, in quotes. CALL reads its line twice,
    // so a path holding "%" or "^" is named by its last folder and name, from
    // the game folder the batch runs in.
    static QString cmdCallTarget(const QString &path);

    static const PlatformFlavour &windows();
    static const PlatformFlavour &posix();
    static const PlatformFlavour &host();
};

} // namespace kzm
