#include "maps/MapPackages.h"

#include "maps/PakDirectory.h"
#include "platform/FileSystem.h"
#include "platform/ReadOnlyFile.h"
#include "platform/UnreadableNames.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

namespace kzm {

namespace {

bool equalsIgnoringAsciiCase(const char *a, const char *lowerB, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
        if (c != lowerB[i])
            return false;
    }
    return true;
}

// libzip reads the package through a source of ours, so the disk is read
// through the platform layer as everywhere else (and a name is opened the same
// way on every system).
struct ZipFileSource
{
    explicit ZipFileSource(const QString &path) : file(path) { zip_error_init(&error); }
    ~ZipFileSource() { zip_error_fini(&error); }
    ReadOnlyFile file;
    zip_uint64_t position = 0;
    zip_error_t error;
};

zip_int64_t zipSourceCall(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<ZipFileSource *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 wanted =
            qint64(std::min<zip_uint64_t>(length, zip_uint64_t(std::numeric_limits<qint64>::max())));
        const qint64 got = source->file.readAt(qint64(source->position), static_cast<char *>(data), wanted);
        if (got < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, EIO);
            return -1;
        }
        source->position += zip_uint64_t(got);
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(source->file.size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(
            source->position, zip_uint64_t(source->file.size()), data, length, &source->error);
        if (to < 0)
            return -1;
        source->position = zip_uint64_t(to);
        return 0;
    }
    case ZIP_SOURCE_TELL:
        return zip_int64_t(source->position);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

struct ZipDiscard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using ZipFile = std::unique_ptr<zip_file_t, ZipFileClose>;

// The archive read only, or null when the file is no zip libzip can read.
ZipArchive openZip(const QString &path)
{
    auto *state = new ZipFileSource(path);
    if (!state->file.isOpen()) {
        delete state;
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_function_create(zipSourceCall, state, &error);
    if (!source) {
        delete state;
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive)
        zip_source_free(source); // frees the state too
    return ZipArchive(archive);
}

// Reads length bytes at offset of an open zip entry, read up to position so
// far, by seeking where the entry is stored and reading through where it is
// compressed (a failed seek would leave the entry unreadable). Fewer bytes at
// the entry's end; nullopt on an error.
std::optional<QByteArray> readZipEntryAt(zip_file_t *file, bool stored, qint64 &position, qint64 offset,
                                         qint64 length)
{
    if (offset < position)
        return std::nullopt;
    // A hostile entry may claim gigabytes before its lump: a map is never
    // that large.
    constexpr qint64 maxSkip = qint64(256) << 20;
    if (offset - position > maxSkip)
        return std::nullopt;
    if (offset > position) {
        if (stored && zip_fseek(file, offset, SEEK_SET) == 0) {
            position = offset;
        } else {
            QByteArray skip(qsizetype(std::min<qint64>(offset - position, 64 * 1024)), Qt::Uninitialized);
            while (position < offset) {
                const zip_int64_t got = zip_fread(
                    file, skip.data(), zip_uint64_t(std::min<qint64>(offset - position, skip.size())));
                if (got <= 0)
                    return std::nullopt;
                position += got;
            }
        }
    }
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    qint64 total = 0;
    while (total < length) {
        const zip_int64_t got = zip_fread(file, bytes.data() + total, zip_uint64_t(length - total));
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        total += got;
    }
    position += total;
    bytes.truncate(qsizetype(total));
    return bytes;
}

} // namespace

QByteArrayView mapNameOfEntry(QByteArrayView entryName)
{
    constexpr qsizetype prefix = 5; // "maps/"
    constexpr qsizetype suffix = 4; // ".bsp"
    const qsizetype n = entryName.size();
    if (n <= prefix + suffix)
        return {};
    const char *p = entryName.data();
    if (!equalsIgnoringAsciiCase(p, "maps/", prefix) ||
        !equalsIgnoringAsciiCase(p + n - suffix, ".bsp", suffix))
        return {};
    const QByteArrayView name = entryName.sliced(prefix, n - prefix - suffix);
    if (std::memchr(name.data(), '/', size_t(name.size())))
        return {};
    return name;
}

bool MapPackageIndex::addPackage(const QString &path, PackageKind kind)
{
    struct Found
    {
        QByteArray entryName;
        qint64 offset = 0;
        qint64 length = 0;
    };
    std::vector<Found> found;
    if (kind == PackageKind::Pak) {
        ReadOnlyFile file(path);
        const auto directory = pak::parseHeader(file.readAt(0, pak::HeaderSize), file.size());
        if (!directory)
            return false;
        const QByteArray bytes = file.readAt(directory->offset, directory->length);
        if (bytes.size() != directory->length)
            return false;
        for (pak::Entry &entry : pak::parseDirectory(bytes, file.size()))
            if (!mapNameOfEntry(entry.name).isEmpty())
                found.push_back(Found{std::move(entry.name), entry.data.offset, entry.data.length});
    } else {
        const ZipArchive archive = openZip(path);
        if (!archive)
            return false;
        const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
            if (name && !mapNameOfEntry(QByteArrayView(name, qsizetype(std::strlen(name)))).isEmpty())
                found.push_back(Found{QByteArray(name)});
        }
    }

    const int package = int(m_packages.size());
    m_packages.push_back(Package{path, kind});
    const QString mapsDirectory = path + QStringLiteral("/maps");
    for (Found &f : found) {
        const QByteArrayView raw = mapNameOfEntry(f.entryName);
        const std::optional<QString> name = decodeStoredName(raw);
        if (!name) {
            // Passed on, it would name another map: left out, and the user is told.
            UnreadableNames::instance().note(mapsDirectory, f.entryName.sliced(5));
            continue;
        }
        const QString folded = name->toCaseFolded();
        if (m_byFoldedName.contains(folded))
            continue;
        m_byFoldedName.insert(folded, qsizetype(m_maps.size()));
        m_maps.push_back(PackagedMap{*name, package, std::move(f.entryName), f.offset, f.length});
    }
    return true;
}

const PackagedMap *MapPackageIndex::find(const QString &name) const
{
    const auto it = m_byFoldedName.constFind(name.toCaseFolded());
    return it == m_byFoldedName.cend() ? nullptr : &m_maps[size_t(*it)];
}

std::optional<bsp::MapTitle> readLooseMapTitle(const QString &path)
{
    ReadOnlyFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    const auto lump = bsp::entityLump(file.readAt(0, bsp::PrefixSize), file.size());
    if (!lump)
        return std::nullopt;
    return bsp::titleFromEntities(file.readAt(lump->offset, std::min(lump->length, bsp::MaxEntityRead)));
}

std::optional<bsp::MapTitle> readPackagedMapTitle(const MapPackageIndex &index, const PackagedMap &map)
{
    if (map.package < 0 || size_t(map.package) >= index.packages().size())
        return std::nullopt;
    const MapPackageIndex::Package &package = index.packages()[size_t(map.package)];
    if (package.kind == PackageKind::Pak) {
        ReadOnlyFile file(package.path);
        const auto lump = bsp::entityLump(file.readAt(map.offset, bsp::PrefixSize), map.length);
        if (!lump)
            return std::nullopt;
        return bsp::titleFromEntities(
            file.readAt(map.offset + lump->offset, std::min(lump->length, bsp::MaxEntityRead)));
    }
    const ZipArchive archive = openZip(package.path);
    if (!archive)
        return std::nullopt;
    // Found again by name: the package may have been replaced since it was listed.
    const zip_int64_t at = zip_name_locate(archive.get(), map.entryName.constData(), ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (at < 0 || zip_stat_index(archive.get(), zip_uint64_t(at), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const ZipFile file(zip_fopen_index(archive.get(), zip_uint64_t(at), 0));
    if (!file)
        return std::nullopt;
    const bool stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE &&
                        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method == ZIP_EM_NONE;
    qint64 position = 0;
    const auto prefix = readZipEntryAt(file.get(), stored, position, 0, bsp::PrefixSize);
    if (!prefix)
        return std::nullopt;
    const auto lump = bsp::entityLump(*prefix, qint64(stat.size));
    if (!lump)
        return std::nullopt;
    const auto text = readZipEntryAt(file.get(), stored, position, lump->offset,
                                     std::min(lump->length, bsp::MaxEntityRead));
    if (!text)
        return std::nullopt;
    return bsp::titleFromEntities(*text);
}

} // namespace kzm
