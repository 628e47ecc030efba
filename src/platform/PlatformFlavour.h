#pragma once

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
    int longestPath;                 // characters: a stored game location is read up to this

    bool isWindows() const { return kind == Kind::Windows; }

    // Joins parts with the separator, without looking at their ends.
    QString join(std::initializer_list<QString> parts) const;

    // The launch batch: runs the user batch, then the launch command. Lines end
    // with CR LF on Windows and with LF in the POSIX shell script.
    QString launchBatchText(const QString &gameDirectory, const QString &launchCommand) const;

    static const PlatformFlavour &windows();
    static const PlatformFlavour &posix();
    static const PlatformFlavour &host();
};

} // namespace kzm
