// The .pk3 reader module: zip packages read with libzip. Loaded by
// openZipPackage (maps/ZipPackage.h) only when a package is opened.

#include "maps/ZipPackage.h"
#include "platform/ReadOnlyFile.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace kzm {

namespace {

// libzip reads the package through a source of ours, so the disk is read
// through the platform layer as everywhere else (and a name is opened the same
// way on every system).
struct ZipFileSource
{
    explicit ZipFileSource(const QString &path) : file(path) { zip_error_init(&error); }
    ~ZipFileSource() { zip_error_fini(&error); }
    // Opened by the constructor; openZip checks isOpen() before libzip gets to see the source.
    ReadOnlyFile file;
    // Where the next read starts. ReadOnlyFile is read at explicit offsets, so the source keeps
    // the position itself.
    zip_uint64_t position = 0;
    zip_error_t error;
};

// The callback libzip drives the source with: one function for all commands, where data and length
// mean something different for each. A failure is stored in source->error and answered with -1;
// libzip then fetches the details with ZIP_SOURCE_ERROR.
zip_int64_t zipSourceCall(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<ZipFileSource *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // The file is open already, so opening only rewinds; libzip may open and close a source
        // several times.
        source->position = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // libzip counts in unsigned 64 bits, readAt in signed ones; the cap keeps a huge length
        // from turning negative.
        const qint64 wanted =
            qint64(std::min<zip_uint64_t>(length, zip_uint64_t(std::numeric_limits<qint64>::max())));
        const qint64 got = source->file.readAt(qint64(source->position), static_cast<char *>(data), wanted);
        if (got < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, EIO);
            return -1;
        }
        // Advances by what was read, not by what was asked: a request for 4096 that yields 100
        // moves the position by 100. A result of 0 tells libzip that the data has ended.
        source->position += zip_uint64_t(got);
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        // data is libzip's buffer, so its size is checked before a zip_stat_t is written into it.
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = zip_uint64_t(source->file.size());
        // Only fields flagged in valid count as known; the size is the one thing this source
        // reports.
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source->error, data, length);
    // libzip's last call for this source. The state is deleted here, so whoever created it must
    // not delete it once the source exists.
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    case ZIP_SOURCE_SEEK: {
        // Works out the target from the offset and origin packed in data, and fails with the error
        // set when it lies outside the file. The position is left unchanged in that case.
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
        // Tells libzip which commands it may send. No write commands are listed, which makes the
        // source read only; the -1 ends the argument list and must stay last.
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
    // Discarding closes the archive without trying to write anything back, unlike zip_close.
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
    // Ownership of the state moves in steps: it is ours until the source is created, then the
    // source's, and the source is the archive's once the archive opens. Each failure path below
    // frees just what is ours at that point.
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
    // A failed open leaves the source with the caller.
    if (!archive)
        zip_source_free(source); // frees the state too
    return ZipArchive(archive);
}

// Reads one entry forward only, because packed data can be unpacked in one direction. It reads
// through the archive it was opened from, so use it while its package still exists.
class LibzipEntry final : public ZipEntry
{
public:
    LibzipEntry(ZipFile file, qint64 size, bool stored)
        : m_file(std::move(file)), m_size(size), m_stored(stored)
    {
    }

    qint64 size() const override { return m_size; }

    // Returns up to length bytes from offset, fewer when the entry ends first, and nothing on a
    // read error or an offset before the current position. To go back, open the entry again.
    std::optional<QByteArray> readAt(qint64 offset, qint64 length) override
    {
        if (offset < m_position)
            return std::nullopt;
        // A hostile entry may claim gigabytes before its lump: a map is never
        // that large.
        constexpr qint64 maxSkip = qint64(256) << 20;
        // The distance counts from the current position, not from the start of the entry.
        if (offset - m_position > maxSkip)
            return std::nullopt;
        zip_file_t *file = m_file.get();
        if (offset > m_position) {
            // A failed seek would leave the entry unreadable: only a stored
            // entry is sought in.
            if (m_stored && zip_fseek(file, offset, SEEK_SET) == 0) {
                m_position = offset;
            } else {
                // Unpacks the bytes before the offset and throws them away, at most 65536 at a
                // time. From position 0 to offset 150000 that can be 65536, 65536 and 18928, the
                // last read being cut so it does not run past the offset.
                QByteArray skip(qsizetype(std::min<qint64>(offset - m_position, 64 * 1024)),
                                Qt::Uninitialized);
                while (m_position < offset) {
                    const zip_int64_t got = zip_fread(
                        file, skip.data(), zip_uint64_t(std::min<qint64>(offset - m_position, skip.size())));
                    // An end of data counts as a failure here, since the wanted offset then lies
                    // beyond the entry.
                    if (got <= 0)
                        return std::nullopt;
                    m_position += got;
                }
            }
        }
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        qint64 total = 0;
        // zip_fread may return less than asked, so it is repeated until length is reached or the
        // entry ends.
        while (total < length) {
            const zip_int64_t got = zip_fread(file, bytes.data() + total, zip_uint64_t(length - total));
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            total += got;
        }
        m_position += total;
        bytes.truncate(qsizetype(total));
        return bytes;
    }

private:
    ZipFile m_file;
    qint64 m_size;
    bool m_stored;
    qint64 m_position = 0;
};

class LibzipPackage final : public ZipPackage
{
public:
    explicit LibzipPackage(ZipArchive archive) : m_archive(std::move(archive)) {}

    std::vector<QByteArray> entryNames() const override
    {
        std::vector<QByteArray> names;
        const zip_int64_t count = zip_get_num_entries(m_archive.get(), 0);
        // A name that cannot be read is left out, so an index in the result need not be the index
        // in the archive. Raw names are the stored bytes without conversion, the form openEntry
        // looks up.
        for (zip_int64_t i = 0; i < count; ++i)
            if (const char *name = zip_get_name(m_archive.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW))
                names.emplace_back(name);
        return names;
    }

    std::vector<ZipEntryInfo> entryInfos() const override
    {
        std::vector<ZipEntryInfo> infos;
        zip_t *archive = m_archive.get();
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char *name = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
            if (!name)
                continue;
            ZipEntryInfo info;
            info.name = name;
            // A zip marks a directory only by the slash at the end of its name.
            info.directory = info.name.endsWith('/');
            zip_stat_t stat;
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) == 0) {
                // A size that is missing or does not fit a qint64 leaves info.size at its default.
                if ((stat.valid & ZIP_STAT_SIZE) && stat.size <= zip_uint64_t(std::numeric_limits<qint64>::max()))
                    info.size = qint64(stat.size);
                info.encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
            }
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            if (zip_file_get_external_attributes(archive, zip_uint64_t(i), 0, &system, &attributes) == 0 &&
                system == ZIP_OPSYS_UNIX) {
                constexpr zip_uint32_t typeMask = 0170000, linkType = 0120000;
                // Unix keeps the file mode in the upper 16 bits. Mode 0120777 masks to 0120000 and
                // is a link; mode 0100644 masks to 0100000 and is a plain file.
                info.link = ((attributes >> 16) & typeMask) == linkType;
            }
            infos.push_back(std::move(info));
        }
        return infos;
    }

    // Finds the entry by its raw name and returns null when it is absent, cannot be opened or has
    // no usable size.
    std::unique_ptr<ZipEntry> openEntry(const QByteArray &name) override
    {
        zip_t *archive = m_archive.get();
        const zip_int64_t at = zip_name_locate(archive, name.constData(), ZIP_FL_ENC_RAW);
        zip_stat_t stat;
        if (at < 0 || zip_stat_index(archive, zip_uint64_t(at), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
            return nullptr;
        ZipFile file(zip_fopen_index(archive, zip_uint64_t(at), 0));
        if (!file)
            return nullptr;
        // Seeking is allowed only when the entry is known to be both unpacked and unencrypted; a
        // missing flag counts as no.
        const bool stored = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE &&
                            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
                            stat.encryption_method == ZIP_EM_NONE;
        return std::make_unique<LibzipEntry>(std::move(file), qint64(stat.size), stored);
    }

private:
    ZipArchive m_archive;
};

} // namespace

} // namespace kzm

// C linkage keeps the exported name unmangled, so the loader can find it by that name. Null means
// the file could not be opened as a zip; otherwise the caller owns the package and must delete it.
extern "C" Q_DECL_EXPORT kzm::ZipPackage *kzmOpenZipPackage(const QString &path)
{
    kzm::ZipArchive archive = kzm::openZip(path);
    if (!archive)
        return nullptr;
    return new kzm::LibzipPackage(std::move(archive));
}
