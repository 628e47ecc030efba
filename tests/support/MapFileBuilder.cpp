/*
 * Builds map and package files for tests, the maps and paks as bytes in memory and the zip
 * archives on disk through libzip. The in-memory builders write their numbers through one
 * little-endian helper and work out each offset from the sizes of what lies before it. Both
 * message builders rest on BspBytes, and the large one then patches the header it got. The zip
 * writers give up the whole archive as soon as one entry fails.
 */
#include "support/MapFileBuilder.h"

#include <QFile>

#include <zip.h>

namespace kzm::test {

namespace {
void putInt32(QByteArray &bytes, qint32 value)
{
    // Shifting an unsigned value keeps negative numbers well defined. The low byte goes first:
    // 0x01020304 is written as 04 03 02 01.
    const quint32 u = quint32(value);
    for (int i = 0; i < 4; ++i)
        bytes.append(char((u >> (8 * i)) & 0xff));
}
} // namespace

QByteArray BspBytes(const QByteArray &entityText, int otherLumpBytes, qint32 version)
{
    // Magic, version and 19 pairs of offset and length make 160 bytes. BigBspWithMessage uses that
    // 160 as a literal, so the two must change together.
    constexpr int headerSize = 4 + 4 + 19 * 8;
    QByteArray text = entityText;
    text.append('\0');
    QByteArray bytes("IBSP");
    putInt32(bytes, version);
    // The first pair is the entity lump, which lies behind the padding: with 256 padding bytes its
    // offset is 416. Its length counts the NUL.
    putInt32(bytes, headerSize + otherLumpBytes);
    putInt32(bytes, qint32(text.size()));
    for (int lump = 1; lump < 19; ++lump) {
        // Lumps 1 to 18 share the offset just behind the header, and lump 1 alone has a length,
        // which covers the padding.
        putInt32(bytes, headerSize);
        putInt32(bytes, lump == 1 ? otherLumpBytes : 0);
    }
    for (int i = 0; i < otherLumpBytes; ++i)
        bytes.append(char(i * 7));
    bytes.append(text);
    return bytes;
}

QByteArray BspWithMessage(const QByteArray &message, int otherLumpBytes)
{
    return BspBytes("{\n\"classname\" \"worldspawn\"\n\"sky\" \"unit1_\"\n\"message\" \"" + message +
                        "\"\n}\n{\n\"classname\" \"info_player_start\"\n\"origin\" \"0 0 0\"\n}\n",
                    otherLumpBytes);
}

QByteArray BigBspWithMessage(const QByteArray &message, int otherLumpBytes, std::mt19937 &random)
{
    QByteArray lumps(otherLumpBytes, Qt::Uninitialized);
    // Four random bits in each byte let deflate shrink the data to about half, but not much
    // further.
    for (char &c : lumps)
        c = char(random() & 0x0f);
    // With no padding the entity text starts right at byte 160, which is where the map is cut in
    // two below.
    QByteArray map = BspWithMessage(message, 0);
    // The entity lump moved behind the other lumps.
    QByteArray header = map.first(160);
    const QByteArray entities = map.sliced(160);
    const qint32 offset = 160 + qint32(lumps.size());
    // The entity offset sits at bytes 8 to 11, behind magic and version. With 1000 filler bytes it
    // becomes 1160; the length after it stays right.
    for (int i = 0; i < 4; ++i)
        header[8 + i] = char((quint32(offset) >> (8 * i)) & 0xff);
    return header + lumps + entities;
}

QByteArray PakBytes(const PackageFiles &files)
{
    QByteArray data;
    QByteArray directory;
    for (const auto &[name, bytes] : files) {
        // A directory entry is 64 bytes: the name cut or zero-filled to 56, then offset and
        // length.
        QByteArray entry = name.left(56);
        entry.append(QByteArray(56 - entry.size(), '\0'));
        // Taken before this file's bytes are appended, so it points at their start: a first file
        // of 5 bytes lies at 12, the second at 17.
        putInt32(entry, qint32(12 + data.size()));
        putInt32(entry, qint32(bytes.size()));
        directory.append(entry);
        data.append(bytes);
    }
    QByteArray pak("PACK");
    putInt32(pak, qint32(12 + data.size()));
    putInt32(pak, qint32(directory.size()));
    return pak + data + directory;
}

bool WritePk3(const QString &path, const PackageFiles &files, ZipCompression compression)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip copies nothing: the files' bytes must live until zip_close.
    for (const auto &[name, bytes] : files) {
        zip_source_t *source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t at = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_RAW) : -1;
        if (at < 0) {
            // libzip takes over a source only when adding it succeeds, so a failed one is still
            // ours to free.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, zip_uint64_t(at),
                                 compression == ZipCompression::Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    // The archive is written here, so errors in writing the file show up in this result.
    return zip_close(archive) == 0;
}

bool WriteZip(const QString &path, const QList<ZipFileEntry> &entries)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipFileEntry &entry : entries) {
        zip_source_t *source =
            zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t at = source ? zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW) : -1;
        if (at < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        bool ok = true;
        if (entry.encrypted)
            ok = zip_encryption_method_supported(ZIP_EM_AES_256, 1) &&
                 zip_file_set_encryption(archive, zip_uint64_t(at), ZIP_EM_AES_256, "secret") == 0;
        // A zip keeps the POSIX mode in the upper 16 bits of the external attributes; this mode
        // says symbolic link, and the entry's bytes then serve as its target.
        if (entry.link)
            ok = ok && zip_file_set_external_attributes(archive, zip_uint64_t(at), 0, ZIP_OPSYS_UNIX,
                                                        zip_uint32_t(0120777) << 16) == 0;
        if (!ok) {
            // The source already belongs to the archive by now, so discarding the archive frees it
            // too.
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace kzm::test
