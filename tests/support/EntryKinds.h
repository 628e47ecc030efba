#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "support/RowPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kzm::test {

class GameTreeBuilder;

// Whether the file system the tests run on finds a name in any case by
// itself (Windows, macOS): there a name of another case is the entry asked
// for, and two names differing in case only cannot both exist.
bool fileSystemIgnoresCase();

// Whether two paths name the same entry on that file system.
bool sameEntryPath(const QString &a, const QString &b);

// Whether the file system here can hold a file or folder of that name:
// Windows holds no control character and none of < > : " / \ | ? *.
bool fileSystemCanName(const QString &name);
QStringList nameableHere(const QStringList &names);

// Whether the tests can make symbolic links here. On Windows QFile::link
// makes a shortcut, which the system does not follow, and a real link needs
// rights a test cannot count on.
constexpr bool kCanMakeLinks =
#ifdef Q_OS_WIN
    false;
#else
    true;
#endif

// Whether files carry run bits here and /bin/sh reads a POSIX launch script
// back. Windows starts a program by the ending of its name and has neither,
// so the POSIX flavour's executable check cannot be met there.
constexpr bool kPosixHost =
#ifdef Q_OS_WIN
    false;
#else
    true;
#endif

// What an existence test can meet where it looks.
enum class EntryKind { File, Directory, LinkToFile, LinkToDirectory, DanglingLink };

// One row of the table every existence and "is a file" test of the program
// is checked against: an entry of a kind, named as asked or in another case.
struct EntryCase
{
    const char *label;
    EntryKind kind;
    bool otherCase; // on disk the name is spelled in another case than asked

    // A link to a file is that file; a dangling link is nothing.
    bool isFile() const { return kind == EntryKind::File || kind == EntryKind::LinkToFile; }
    bool isDirectory() const { return kind == EntryKind::Directory || kind == EntryKind::LinkToDirectory; }
    bool isLink() const { return kind != EntryKind::File && kind != EntryKind::Directory; }
    // The entry answers to the name as asked: spelled so, or on a file
    // system that ignores case.
    bool answersAsAsked() const { return !otherCase || fileSystemIgnoresCase(); }
};

// Every kind the tests can make here, each spelled as asked and in another case.
const std::vector<EntryCase> &entryCases();
std::string entryCaseName(const ::testing::TestParamInfo<EntryCase> &info);

// The entry made for a case.
struct MadeEntry
{
    QString path;       // the entry itself, as it is spelled on disk
    QString fileBehind; // the file it is or leads to, empty when there is none
};

// Makes the entry the case describes at relative (a path under the game
// directory, "/" between its parts). A file holds bytes; a link's target
// lies in "targets/" beside, outside the folder looked at.
MadeEntry makeEntry(GameTreeBuilder &tree, const QString &relative, const EntryCase &entry,
                    const QByteArray &bytes = QByteArray());

// The name in the other case: lower case becomes upper case, anything else lower.
QString otherCaseOf(const QString &name);

} // namespace kzm::test
