/*
 * Turns a list of dropped files into a checked list of steps, then writes those steps to disk.
 * plan sorts each file by its extension, checks its size, first bytes and name, and opens a .zip
 * through planArchive to make one step per usable entry. Nothing is written until run receives the
 * plan, and between the two the caller may set replace on steps whose target already stands there.
 * run goes back to the sources through bytesOf and repeats the content check, so a plan holds
 * paths and names but no file contents.
 */
#include "maps/MapInstall.h"

#include "maps/MapPackages.h"
#include "maps/MapPlan.h"
#include "maps/PakDirectory.h"
#include "maps/ZipPackage.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace kzm::mapinstall {

namespace {

// Zip is only a container: it is opened for its entries and never becomes a step itself. Other
// covers whatever is refused when dropped or left behind in an archive.
enum class Type { Map, Pak, Pk3, Zip, Other };

// Goes by the end of the name alone, in any letter case; contentRefusal then tests whether the
// bytes agree.
Type typeOf(QStringView name)
{
    const QString lower = name.toString().toLower();
    if (lower.endsWith(QLatin1String(".bsp")))
        return Type::Map;
    if (lower.endsWith(QLatin1String(".pak")))
        return Type::Pak;
    if (lower.endsWith(QLatin1String(".pk3")))
        return Type::Pk3;
    if (lower.endsWith(QLatin1String(".zip")))
        return Type::Zip;
    return Type::Other;
}

// Rounds up, so a file just over a limit never reads as equal to it: one byte more than 256 MB
// shows as 257 MB, where rounding down would show 256 MB.
QString megabytes(qint64 bytes)
{
    return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20);
}

// Why the bytes a file begins with are not what its name says, or nullopt.
std::optional<QString> contentRefusal(Type type, QByteArrayView head, qint64 size)
{
    switch (type) {
    case Type::Map:
        if (!bsp::looksLikeMapFile(head, size))
            return QStringLiteral("it is not a Quake II map, though its name ends in .bsp");
        break;
    case Type::Pak:
        // run passes the whole file here while plan passes only its beginning, so the view is cut
        // to the header; the min keeps first() within a shorter file.
        if (!pak::parseHeader(head.first(std::min<qsizetype>(head.size(), pak::HeaderSize)), size))
            return QStringLiteral("it is not a Quake II package, though its name ends in .pak");
        break;
    case Type::Pk3:
    case Type::Zip:
        // These four bytes mark a zip's first local file header. An archive without entries starts
        // with its end record instead and is refused here as well.
        if (!head.startsWith("PK\x03\x04"))
            return QStringLiteral("it is not a zip archive, though its name says so");
        break;
    case Type::Other:
        break;
    }
    return std::nullopt;
}

// What no file name on either system may hold.
std::optional<QString> fileNameRefusal(const QString &stem)
{
    // The stem comes without its extension, so a file named just ".bsp" arrives here empty.
    if (stem.isEmpty())
        return QStringLiteral("its name is empty");
    // Both separators are among the refused characters, so an accepted stem is a single path
    // component and the target built from it stays in the folder stepFor chooses.
    for (QChar c : stem)
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c))
            return QStringLiteral("its name holds \"%1\", which no file name may hold")
                .arg(c.unicode() < 0x20 ? QStringLiteral("a control character") : QString(c));
    if (stem.endsWith(u'.') || stem.endsWith(u' '))
        return QStringLiteral("its name ends in a dot or a blank, which Windows drops");
    return std::nullopt;
}

// Why an entry's path leaves the folder it is unpacked in, or nullopt.
std::optional<QString> pathRefusal(QByteArrayView raw)
{
    // Works on the stored bytes, not the decoded name, so names that cannot be decoded are tested
    // too. Both slashes count as separators on either system.
    if (raw.startsWith('/') || raw.startsWith('\\'))
        return QStringLiteral("its path is absolute");
    if (raw.size() >= 2 && raw[1] == ':')
        return QStringLiteral("its path names a drive");
    qsizetype start = 0;
    // The loop runs one past the last byte so that the final component is compared as well. For
    // "maps/../x" the slash at 4 closes "maps" and sets start to 5; the slash at 7 closes the two
    // bytes "..", and the path is refused. A name such as "a..b" passes, because only a whole
    // component is compared.
    for (qsizetype i = 0; i <= raw.size(); ++i) {
        if (i == raw.size() || raw[i] == '/' || raw[i] == '\\') {
            if (raw.sliced(start, i - start) == "..")
                return QStringLiteral("its path leads out of the folder");
            start = i + 1;
        }
    }
    return std::nullopt;
}

struct Folders
{
    QString game;
    QString base;
    QString maps;
};

// Cuts the game folder and the one separator after it, so target must begin with exactly those.
QString shown(const Folders &folders, const QString &target)
{
    return target.mid(folders.game.size() + 1);
}

// The file there now of that name in any letter case, or empty.
QString existingFile(const QString &directory, const QString &name, const PlatformFlavour &flavour)
{
    // The entry is returned as spelled on disk, not as asked for; run compares that spelling with
    // the target's to choose how to replace the file.
    const QStringList found = listEntries(directory, name, flavour);
    for (const QString &entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return directory + flavour.separator + entry;
    return {};
}

// Fills in where a step writes; the caller adds source, shownSource and, for an archive, entry.
// Type must be Map, Pak or Pk3, since anything that is neither Map nor Pak is named .pk3 here. A
// dropped "DM9.BSP" gets the target "DM9.bsp": the stem keeps its case, the extension does not.
Step stepFor(Type type, const QString &stem, const Folders &folders, const PlatformFlavour &flavour)
{
    Step step;
    if (type == Type::Map) {
        step.kind = Step::Kind::Map;
        step.mapName = stem;
        const QString name = stem + QStringLiteral(".bsp");
        step.target = folders.maps + flavour.separator + name;
        step.existing = existingFile(folders.maps, name, flavour);
    } else {
        step.kind = Step::Kind::Package;
        // The extension as the game lists it: in lower case.
        const QString name = stem + (type == Type::Pak ? QStringLiteral(".pak") : QStringLiteral(".pk3"));
        step.target = folders.base + flavour.separator + name;
        step.existing = existingFile(folders.base, name, flavour);
    }
    step.shownTarget = shown(folders, step.target);
    return step;
}

std::optional<QString> stemRefusal(Type type, const QString &stem, const PlatformFlavour &flavour)
{
    // Only a map's name is typed into the game's command, so packages need to meet the file name
    // rules alone.
    if (type == Type::Map)
        return mapNameRefusal(stem, flavour);
    return fileNameRefusal(stem);
}

// The steps of a dropped .zip, or the reason it is refused.
std::optional<QString> planArchive(const QString &path, const QString &archiveName, const Folders &folders,
                                   const PlatformFlavour &flavour, std::vector<Step> &steps,
                                   QStringList &left)
{
    const std::unique_ptr<ZipPackage> archive = openZipPackage(path);
    if (!archive)
        return QStringLiteral("it is not a zip archive that can be read");
    // Steps and leftovers gather in local lists and reach the caller's only at the end. A refusal
    // at any entry therefore drops the whole archive and leaves the plan as it was.
    std::vector<Step> found;
    QStringList rest;
    for (const ZipEntryInfo &info : archive->entryInfos()) {
        // A name that cannot be decoded still gets a Latin-1 form for messages and for the type
        // test. It refuses the archive only if the entry would be installed; as a leftover it is
        // merely listed.
        const std::optional<QString> name = decodeStoredName(info.name);
        const QString shownName = name ? *name : QString::fromLatin1(info.name);
        // Path and link tests come before entries are sorted out, so a bad path or a link refuses
        // the archive even on an entry that would have been left behind.
        if (const auto why = pathRefusal(info.name))
            return QStringLiteral("%1: %2").arg(shownName, *why);
        if (info.link)
            return QStringLiteral("%1 is a link").arg(shownName);
        if (info.directory)
            continue;
        const QStringList parts = shownName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
        const QString file = parts.last();
        Type type = typeOf(file);
        // A .bsp counts only when its direct parent folder is "maps" in any case: "maps/dm9.bsp"
        // and "baseq2/Maps/dm9.bsp" are taken, "dm9.bsp" at the top and "maps/old/dm9.bsp" are
        // left. Packages are taken from any folder.
        if (type == Type::Map && (parts.size() < 2 || parts[parts.size() - 2].compare(
                                                          QLatin1String("maps"), Qt::CaseInsensitive) != 0))
            type = Type::Other;
        // An archive inside an archive is listed as a leftover and not opened.
        if (type == Type::Zip)
            type = Type::Other;
        if (type == Type::Other) {
            rest << shownName;
            continue;
        }
        if (!name)
            return QStringLiteral("%1: its name cannot be passed on to the game").arg(shownName);
        if (info.encrypted)
            return QStringLiteral("%1 is encrypted").arg(shownName);
        if (info.size < 0 || info.size > MaxFileBytes)
            return QStringLiteral("%1 is larger than any map or package (%2)")
                .arg(shownName, megabytes(info.size));
        // Each type that gets this far has an extension of a dot and three letters, so four
        // characters come off.
        const QString stem = file.chopped(4);
        if (const auto why = stemRefusal(type, stem, flavour))
            return QStringLiteral("%1: %2").arg(shownName, *why);
        const std::unique_ptr<ZipEntry> entry = archive->openEntry(info.name);
        const std::optional<QByteArray> head = entry ? entry->readAt(0, bsp::HeaderSize) : std::nullopt;
        if (!head)
            return QStringLiteral("%1 cannot be read").arg(shownName);
        if (const auto why = contentRefusal(type, *head, info.size))
            return QStringLiteral("%1: %2").arg(shownName, *why);
        Step step = stepFor(type, stem, folders, flavour);
        step.source = path;
        // The stored bytes are kept rather than the decoded name, because bytesOf opens the entry
        // again by this value.
        step.entry = info.name;
        step.shownSource = archiveName + QStringLiteral(": ") + shownName;
        found.push_back(std::move(step));
    }
    // An archive with nothing to install is refused as a whole, and its other entries are then not
    // listed as left.
    if (found.empty())
        return QStringLiteral("it holds no maps/*.bsp and no package");
    for (Step &step : found)
        steps.push_back(std::move(step));
    for (const QString &name : rest)
        left << archiveName + QStringLiteral(": ") + name;
    return std::nullopt;
}

} // namespace

// The file name rules come first, so a forbidden character is reported as such before the game's
// own rules are asked.
std::optional<QString> mapNameRefusal(const QString &name, const PlatformFlavour &flavour)
{
    if (const auto why = fileNameRefusal(name))
        return why;
    return whyTheGameCannotLoad(name, flavour);
}

Plan plan(const QStringList &files, const QString &gameDirectory, const PlatformFlavour &flavour)
{
    Folders folders;
    folders.game = gameDirectory;
    // As the game opens them: spelled as they are, never looked up ignoring case.
    folders.base = flavour.join({gameDirectory, QStringLiteral("baseq2")});
    folders.maps = flavour.join({folders.base, QStringLiteral("maps")});

    Plan result;
    QSet<QString> seen;
    for (const QString &path : files) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        // The same path dropped twice is passed over silently, and because it is noted before any
        // check, a refused file is reported once only.
        if (seen.contains(info.absoluteFilePath()))
            continue;
        seen.insert(info.absoluteFilePath());
        const auto refuse = [&](const QString &why) { result.refused << name + QStringLiteral(": ") + why; };
        const Type type = typeOf(name);
        if (type == Type::Other) {
            refuse(QStringLiteral("only maps (.bsp), packages (.pak, .pk3) and .zip archives are installed"));
            continue;
        }
        if (!info.isFile()) {
            refuse(QStringLiteral("it is not a file"));
            continue;
        }
        // Tested before the file is opened, and for a .zip it limits the archive itself;
        // planArchive applies the same limit to each entry's unpacked size.
        if (info.size() > MaxFileBytes) {
            refuse(QStringLiteral("it is larger than any map or package (%1)").arg(megabytes(info.size())));
            continue;
        }
        ReadOnlyFile file(path);
        if (!file.isOpen()) {
            refuse(QStringLiteral("it cannot be read"));
            continue;
        }
        if (const auto why = contentRefusal(type, file.readAt(0, bsp::HeaderSize), file.size())) {
            refuse(*why);
            continue;
        }
        if (type == Type::Zip) {
            if (const auto why =
                    planArchive(path, name, folders, flavour, result.steps, result.leftInArchives))
                refuse(*why);
            continue;
        }
        const QString stem = name.chopped(4);
        if (const auto why = stemRefusal(type, stem, flavour)) {
            refuse(*why);
            continue;
        }
        // The first bytes only suggest a zip, so a dropped .pk3 must also open as one before it is
        // accepted.
        if (type == Type::Pk3 && !openZipPackage(path)) {
            refuse(QStringLiteral("it is not a zip archive that can be read"));
            continue;
        }
        Step step = stepFor(type, stem, folders, flavour);
        step.source = path;
        step.shownSource = name;
        result.steps.push_back(std::move(step));
    }

    // Two sources for one file: the first is kept.
    QSet<QString> targets;
    std::vector<Step> kept;
    for (Step &step : result.steps) {
        // Compared ignoring case on every system, so "DM9.bsp" and "dm9.bsp" count as one target.
        // Without this the second step would meet a file that was not there when its existing was
        // looked up.
        const QString folded = step.target.toCaseFolded();
        if (targets.contains(folded)) {
            result.refused
                << step.shownSource +
                       QStringLiteral(": another of the files dropped goes to %1 too").arg(step.shownTarget);
            continue;
        }
        targets.insert(folded);
        kept.push_back(std::move(step));
    }
    result.steps = std::move(kept);
    return result;
}

namespace {

// Returns the complete bytes or sets why; run relies on every empty result coming with a reason.
// The size is tested again because the source may have changed since the plan, and a short read
// counts as a failure.
std::optional<QByteArray> bytesOf(const Step &step, QString &why)
{
    if (step.entry.isEmpty()) {
        ReadOnlyFile file(step.source);
        if (!file.isOpen() || file.size() > MaxFileBytes) {
            why = QStringLiteral("%1 cannot be read").arg(QDir::toNativeSeparators(step.source));
            return std::nullopt;
        }
        QByteArray bytes = file.readAt(0, file.size());
        if (bytes.size() != file.size()) {
            why = QStringLiteral("%1 cannot be read").arg(QDir::toNativeSeparators(step.source));
            return std::nullopt;
        }
        return bytes;
    }
    const std::unique_ptr<ZipPackage> archive = openZipPackage(step.source);
    const std::unique_ptr<ZipEntry> entry = archive ? archive->openEntry(step.entry) : nullptr;
    if (!entry || entry->size() > MaxFileBytes) {
        why = QStringLiteral("%1 cannot be read").arg(step.shownSource);
        return std::nullopt;
    }
    std::optional<QByteArray> bytes = entry->readAt(0, entry->size());
    if (!bytes || bytes->size() != entry->size()) {
        why = QStringLiteral("%1 cannot be read").arg(step.shownSource);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

Result run(const Plan &plan, const PlatformFlavour &flavour)
{
    Result result;
    for (const Step &step : plan.steps) {
        // A file already there is left alone unless the caller set replace after plan returned.
        if (!step.existing.isEmpty() && !step.replace) {
            result.skipped << step.shownTarget;
            continue;
        }
        QString why;
        const std::optional<QByteArray> bytes = bytesOf(step, why);
        // A step does not carry its Type, so it is worked out from the kind and the target's
        // extension, which stepFor makes .pak or .pk3 for a package.
        const Type type = step.kind == Step::Kind::Map                                       ? Type::Map
                          : step.target.endsWith(QLatin1String(".pak"), Qt::CaseInsensitive) ? Type::Pak
                                                                                             : Type::Pk3;
        if (bytes && contentRefusal(type, *bytes, bytes->size()))
            why = QStringLiteral("%1 has changed since it was checked").arg(step.shownSource);
        // From here on bytes holds a value: bytesOf sets why whenever it returns nothing, so an
        // empty why makes the later *bytes valid.
        if (!why.isEmpty()) {
            result.failed << step.shownTarget + QStringLiteral(": ") + why;
            continue;
        }
        // Makes baseq2/maps when it is missing; a folder already there counts as success.
        if (!QDir().mkpath(QFileInfo(step.target).absolutePath())) {
            result.failed << step.shownTarget + QStringLiteral(": its folder could not be made");
            continue;
        }
        bool ok = false;
        if (step.existing.isEmpty()) {
            ok = writeFileAtomically(step.target, *bytes, &why);
        } else if (flavour.isWindows() ||
                   QFileInfo(step.existing).fileName() == QFileInfo(step.target).fileName()) {
            // The existing spelling is passed on, not the target's. On Windows both name the same
            // file, and elsewhere this branch is taken only when the two names are equal.
            ok = replaceFileKeepingBackup(step.existing, *bytes, flavour, &why);
        } else {
            // On POSIX the game opens the name as spelled: the new file takes
            // that spelling, and the one of another case is kept as its backup
            // once the new one is written.
            ok = writeFileAtomically(step.target, *bytes, &why);
            const QString backup = step.existing + QStringLiteral(".bak");
            // An older backup has to go first, since QFile::rename does not overwrite. If either
            // call fails, ok stays true and why is set, because the new file is already in place.
            if (ok && ((QFileInfo::exists(backup) && !QFile::remove(backup)) ||
                       !QFile::rename(step.existing, backup)))
                why = QStringLiteral("written, but %1 could not be kept as %2")
                          .arg(QDir::toNativeSeparators(step.existing), QDir::toNativeSeparators(backup));
        }
        if (!ok) {
            result.failed << step.shownTarget + QStringLiteral(": ") + why;
            continue;
        }
        // A step can be listed in both failed and written: the file was written, but something
        // such as its backup went wrong.
        if (!why.isEmpty())
            result.failed << step.shownTarget + QStringLiteral(": ") + why;
        result.written << step.shownTarget;
        if (step.kind == Step::Kind::Map)
            result.mapNames << step.mapName;
        else
            result.packages << step.target;
    }
    return result;
}

} // namespace kzm::mapinstall
