#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace kzm {

struct PlatformFlavour;

// True when the path names an existing entry that is not a directory; any
// error gives false. Links are followed: a link to a file is that file, a
// link to a directory is a directory, and a dangling link is nothing.
bool FileExists(const QString &path);

// Paths under the game directory. On a file system that ignores case these
// return the path unchanged; on POSIX each component that does not exist with
// its exact spelling is looked up ignoring case, so "tarvex/BOTS.CFG" finds
// "tarvex/bots.cfg". A dangling link is nothing to read: it is passed over
// for an entry of another case.
QString resolveForRead(const QString &path, const PlatformFlavour &flavour);
// For writing: the existing entry of any case, else the path as spelled (with
// its existing parent directories resolved ignoring case). A dangling link
// counts, as a write goes through it.
QString resolveForWrite(const QString &path, const PlatformFlavour &flavour);

// Directory entries (files and directories alike) whose names match a wildcard
// such as "*.bsp", ignoring case on both flavours, in the order the file system
// gives them; "." and ".." are never returned.
// Entries whose names start with "." are left out, as hidden ones. A name the
// program cannot pass on faithfully (on POSIX, one that is not valid UTF-8)
// is left out too and noted in UnreadableNames.
// Where a listed name is cut, or -1 to keep it whole: a listing that cuts its
// names (a skin's "_i.pcx") cuts them as it makes them.
using NameCut = qsizetype (*)(QStringView name);
QStringList listEntries(const QString &directory, const QString &wildcard, const PlatformFlavour &flavour,
                        NameCut cut = nullptr);

enum class EntryKind { Any, VisibleDirectory, File };
// As listEntries, for a directory spelled as it stands on disk (one just
// listed or resolved): no look-up ignoring case first. VisibleDirectory keeps
// only directories that are not hidden (on POSIX: whose names do not start
// with "."), File only regular files (and links to them), both read from the
// listing itself wherever the system gives the type.
QStringList listEntriesAsSpelled(const QString &directory, const QString &wildcard,
                                 EntryKind kind = EntryKind::Any, NameCut cut = nullptr);

// A file name stored as bytes inside a package (an entry of a .pak or .pk3):
// the name as the program holds it, or nullopt when it cannot be carried
// faithfully, by the rule for names on disk: on POSIX a name that is not valid
// UTF-8; on Windows one the ANSI code page does not give back byte for byte.
std::optional<QString> decodeStoredName(QByteArrayView raw);

// A Windows-style wildcard: "*" any run of characters, "?" any one character,
// everything else itself ignoring case.
bool wildcardMatches(QStringView wildcard, QStringView name);

// Replaces a file atomically with the given bytes: an interrupted or failed
// write leaves the old file whole. A replaced file keeps its permission bits
// and, where this user may set them, its owner and group. On failure returns
// false and puts the reason into *error when given.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The new bytes go to a temporary file of the program's own beside the file,
// "<name>.kzm-<process id>-<random>.tmp", which then takes the file's place.
// One left behind by a writer that was killed is removed at the next write of
// that file.
//
// As writeFileAtomically, for a file the player may have made by hand: when
// the new bytes differ from what the file holds, its old content is kept
// beside it as "<name>.bak" (one generation; an existing backup of any case is
// the one replaced), with the file's permission bits and owner. The backup is
// written only once the replacement is sure to go ahead (the new content
// written in full, the file one this user may replace), and a failure from
// there on leaves the file and its older backup as they were. When the backup
// cannot be written the file is not replaced, and the failure comes back as a
// failed write does, naming the backup.
bool replaceFileKeepingBackup(const QString &path, const QByteArray &bytes, const PlatformFlavour &flavour,
                              QString *error = nullptr);

// The process that wrote fileName, when it is one of the program's own
// temporary files for the file named replaced (both names without folder);
// else nullopt.
std::optional<qint64> temporaryFileWriter(const QString &fileName, const QString &replaced);

} // namespace kzm
