/*
 * Locates game files, loose or inside pak and zip packages, and reads them back. GameSearchPath
 * indexes the packages of the given directories once, and findAll() answers from that index and
 * from the disk. A GameFileSource carries a path, an entry or byte range, and the file's size and
 * time when it was described. readGameFile() and readMapPlanOf() reopen the file from it; for
 * loose and pak files they refuse when the size has changed, since the recorded range may no
 * longer fit.
 */
#include "maps/GameFileSource.h"

#include "maps/MapPackages.h"
#include "maps/PakDirectory.h"
#include "maps/ZipPackage.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"

#include <QFileInfo>

#include <algorithm>

namespace kzm {

namespace {

// Needs source.path to be set already, as size and time are looked up through it.
void stamp(GameFileSource &source)
{
    const QFileInfo info(source.path);
    source.diskSize = info.size();
    source.modified = info.lastModified().toUTC();
}

// Expects name and folders in lower case. For the folder "maps", "maps/a.bsp" is kept, while
// "maps/" has nothing after the slash and "mapsold/a.bsp" has another character where the slash
// must be. The size test also keeps the index in range.
bool keptFolder(QByteArrayView name, const QList<QByteArray> &folders)
{
    for (const QByteArray &folder : folders)
        if (name.size() > folder.size() + 1 && name.startsWith(folder) && name[folder.size()] == '/')
            return true;
    return false;
}

// Only ASCII letters change, so the bytes of a UTF-8 name outside ASCII stay as they are.
QByteArray folded(QByteArrayView name)
{
    return name.toByteArray().toLower();
}

} // namespace

// Size and time are part of the key, so a file replaced under the same path normally gets a new
// one. The entry name is raw bytes and goes in as hex, which keeps it plain text and free of the
// separator.
QString GameFileSource::identity() const
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(int(kind))
        .arg(path, QString::fromLatin1(entry.toHex()))
        .arg(offset)
        .arg(diskSize)
        .arg(modified.toMSecsSinceEpoch());
}

std::optional<QByteArray> readGameFile(const GameFileSource &source, qint64 maxBytes)
{
    switch (source.kind) {
    case GameFileSource::Kind::Loose:
    case GameFileSource::Kind::Pak: {
        // Checked before reading, so that maxBytes limits what is allocated and a negative length
        // never reaches readAt().
        if (source.length > maxBytes || source.length < 0)
            return std::nullopt;
        ReadOnlyFile file(source.path);
        if (!file.isOpen() || file.size() != source.diskSize)
            return std::nullopt;
        QByteArray bytes = file.readAt(source.offset, source.length);
        // A short read counts as failure; callers get the full length or nothing.
        if (bytes.size() != source.length)
            return std::nullopt;
        return bytes;
    }
    case GameFileSource::Kind::Zip: {
        const std::unique_ptr<ZipPackage> archive = openZipPackage(source.path);
        if (!archive)
            return std::nullopt;
        const std::unique_ptr<ZipEntry> entry = archive->openEntry(source.entry);
        // The size of a zipped file is taken from the opened entry, so the limit can be tested
        // only here.
        if (!entry || entry->size() > maxBytes)
            return std::nullopt;
        return entry->readAt(0, entry->size());
    }
    }
    return std::nullopt;
}

std::optional<bsp::MapPlan> readMapPlanOf(const GameFileSource &source, QString *error)
{
    // Callers may pass a null error when the reason does not matter to them.
    const auto failed = [error](const char *reason) -> std::optional<bsp::MapPlan> {
        if (error)
            *error = QString::fromLatin1(reason);
        return std::nullopt;
    };
    if (source.kind == GameFileSource::Kind::Zip) {
        const std::unique_ptr<ZipPackage> archive = openZipPackage(source.path);
        if (!archive)
            return failed("the package cannot be read");
        const std::unique_ptr<ZipEntry> entry = archive->openEntry(source.entry);
        if (!entry)
            return failed("the map cannot be read from its package");
        // Offsets asked of the reader count from the start of the map, which for a zip entry is
        // the entry's own start.
        return bsp::readMapPlan(
            entry->size(), [&entry](qint64 offset, qint64 length) { return entry->readAt(offset, length); },
            error);
    }
    ReadOnlyFile file(source.path);
    // The offset is tested first and then subtracted, so the room left is not negative and no sum
    // of offset and length can overflow.
    if (!file.isOpen() || file.size() != source.diskSize || source.offset < 0 || source.length < 0 ||
        source.offset > file.size() || source.length > file.size() - source.offset)
        return failed("the map file cannot be read");
    return bsp::readMapPlan(
        source.length,
        [&file, &source](qint64 offset, qint64 length) -> std::optional<QByteArray> {
            // Cuts a read at the end of the map, so that in a pak it cannot run into the next
            // entry: with a length of 1000, asking for 200 bytes at 900 gives 100. An offset past
            // the end makes wanted negative and is refused.
            const qint64 wanted = std::min(length, source.length - offset);
            if (offset < 0 || wanted < 0)
                return std::nullopt;
            return file.readAt(source.offset + offset, wanted);
        },
        error);
}

// Builds m_places in search order: for each directory its packages, in the order
// packagesTheGameReads() lists them, then the directory itself. findAll() returns hits in this
// order, so moving a step changes which file comes first.
GameSearchPath::GameSearchPath(const MapPlaces &places, const PlatformFlavour &flavour,
                               const QStringList &folders)
    : m_flavour(flavour)
{
    QList<QByteArray> kept;
    // Folded like the entry names, since keptFolder() compares byte by byte.
    for (const QString &folder : folders)
        kept.append(folder.toLatin1().toLower());
    for (const QString &directory : places.directories) {
        const QStringList names = listEntriesAsSpelled(directory, QStringLiteral("*"), EntryKind::File);
        for (const PackageFile &package : packagesTheGameReads(names, flavour)) {
            Place place;
            place.package = true;
            const QString path = flavour.join({directory, package.name});
            // Holds what the entries of one package share, so the package's size and time are
            // looked up once and copied.
            GameFileSource model;
            model.path = path;
            stamp(model);
            if (package.kind == PackageKind::Pak) {
                ReadOnlyFile file(path);
                const auto span = pak::parseHeader(file.readAt(0, pak::HeaderSize), file.size());
                // A package with a bad header or a cut directory is left out as a whole, and the
                // scan goes on with the next.
                if (!span)
                    continue;
                const QByteArray bytes = file.readAt(span->offset, span->length);
                if (bytes.size() != span->length)
                    continue;
                for (const pak::Entry &entry : pak::parseDirectory(bytes, file.size())) {
                    const QByteArray key = folded(entry.name);
                    // The first entry of a name wins: after "maps/a.bsp", an entry "Maps/A.BSP"
                    // folds to the same key and is passed over.
                    if (!keptFolder(key, kept) || place.entries.contains(key))
                        continue;
                    GameFileSource source = model;
                    source.kind = GameFileSource::Kind::Pak;
                    source.entry = entry.name;
                    source.offset = entry.data.offset;
                    source.length = entry.data.length;
                    place.entries.insert(key, source);
                }
            } else {
                const std::unique_ptr<ZipPackage> archive = openZipPackage(path);
                if (!archive)
                    continue;
                for (const QByteArray &name : archive->entryNames()) {
                    const QByteArray key = folded(name);
                    if (!keptFolder(key, kept) || place.entries.contains(key))
                        continue;
                    // No offset or length is recorded, because the readers reach a zip entry by
                    // its name and ask the opened entry for its size.
                    GameFileSource source = model;
                    source.kind = GameFileSource::Kind::Zip;
                    source.entry = name;
                    place.entries.insert(key, source);
                }
            }
            m_places.push_back(std::move(place));
        }
        // Carries no index; findAll() looks on the disk at each call, so loose files added later
        // are found as well.
        Place loose;
        loose.directory = directory;
        m_places.push_back(std::move(loose));
    }
}

// Gives the hits of the first name before those of the second, and a name found in several places
// appears once for each.
std::vector<GameFileSource> GameSearchPath::findAll(const QStringList &names) const
{
    std::vector<GameFileSource> found;
    for (const QString &name : names) {
        for (const Place &place : m_places) {
            if (place.package) {
                // Packaged names match whatever the case of their ASCII letters; for loose files
                // the file system decides.
                const auto it = place.entries.constFind(folded(name.toUtf8()));
                if (it != place.entries.cend())
                    found.push_back(*it);
                continue;
            }
            // As the game opens it: spelled as asked for.
            QString relative = name;
            // Names come with forward slashes, as the package keys have them, and only the path on
            // disk takes the platform's separator.
            relative.replace(u'/', m_flavour.separator);
            const QString path = place.directory + m_flavour.separator + relative;
            if (!FileExists(path))
                continue;
            GameFileSource source;
            source.path = path;
            stamp(source);
            // A loose file is its own whole range, which lets it share the reading code of pak
            // entries.
            source.length = source.diskSize;
            found.push_back(source);
        }
    }
    return found;
}

// Turns a map that is already located into a source for the readers, without searching again.
GameFileSource sourceOf(const MapSource &map)
{
    GameFileSource source;
    source.path = map.path;
    stamp(source);
    if (map.kind == MapSource::Kind::Loose) {
        source.length = source.diskSize;
    } else if (map.packageKind == PackageKind::Pak) {
        source.kind = GameFileSource::Kind::Pak;
        source.entry = map.packaged.entryName;
        source.offset = map.packaged.offset;
        source.length = map.packaged.length;
    } else {
        // Both readers branch off for Zip before they look at length, so the placeholder below is
        // not taken for a size.
        source.kind = GameFileSource::Kind::Zip;
        source.entry = map.packaged.entryName;
        source.length = -1; // known once the entry is opened
    }
    return source;
}

} // namespace kzm
