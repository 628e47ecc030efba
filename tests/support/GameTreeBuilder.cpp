/*
 * Writes small game trees to disk for tests and encodes the PCX pictures that go into them. The
 * steps that create files with given bytes end in addFile, which joins the path to the game
 * directory and makes the parent folders first. Each step returns the builder, so calls can be
 * chained. Failures are reported through EXPECT_TRUE, which marks the test as failed but does not
 * stop it, so a chain runs on after a step that went wrong.
 */
#include "GameTreeBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace kzm::test {

namespace {

// Low byte first, as PCX stores its words: 319 (0x013F) becomes 3F 01. Bits above the sixteenth
// are dropped.
void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

// One scan line, runs never crossing its end: a run or a byte of 0xC0 and
// above is a count byte (0xC0 | n, n up to 63) followed by the value.
void encodeLine(QByteArray &out, const QByteArray &line)
{
    // Example: the bytes 05 05 05 C1 become C3 05 C1 C1. The three fives form a run, and the lone
    // C1 needs a count of one.
    qsizetype i = 0;
    while (i < line.size()) {
        const char value = line[i];
        qsizetype run = 1;
        // A count has six bits, so a run stops at 63. A hundred equal bytes become FF v, then E5 v
        // for the other 37.
        while (i + run < line.size() && line[i + run] == value && run < 63)
            ++run;
        // A lone value below 0xC0 stands for itself. One at or above it would be read as a count,
        // so it gets a count byte even when it occurs once.
        if (run > 1 || (uchar(value) & 0xC0) == 0xC0)
            out.append(char(0xC0 | run));
        out.append(value);
        i += run;
    }
}

} // namespace

QByteArray greyPalette()
{
    QByteArray palette;
    palette.reserve(768);
    for (int i = 0; i < 256; ++i)
        palette.append(3, char(i));
    return palette;
}

QByteArray PcxBytes(int width, int height, const QByteArray &pixels, const QByteArray &palette)
{
    // A width of 5 gives 6 bytes per line. The extra byte stays 0 and is encoded with the line.
    const int bytesPerLine = width + (width & 1); // even, as the format asks
    QByteArray out;
    out.append(char(0x0A)); // manufacturer
    out.append(char(5));    // version
    out.append(char(1));    // RLE
    out.append(char(8));    // bits per pixel
    putWord(out, 0);
    putWord(out, 0);
    // The picture's window is stored by its inclusive corners, so a width of 4 is written as 3.
    putWord(out, width - 1);
    putWord(out, height - 1);
    putWord(out, 72);
    putWord(out, 72);
    out.append(48, '\0'); // 16-colour palette, unused at 8 bits
    out.append('\0');     // reserved
    out.append(char(1));  // planes
    putWord(out, bytesPerLine);
    putWord(out, 1); // colour palette
    putWord(out, 0);
    putWord(out, 0);
    // The header is 128 bytes long. The fields above take 74, so 54 zero bytes follow, and the
    // pixel data starts where readers expect it.
    out.append(128 - out.size(), '\0');

    for (int y = 0; y < height; ++y) {
        QByteArray line(bytesPerLine, '\0');
        for (int x = 0; x < width; ++x) {
            // Widened before multiplying, so the index of a large picture does not overflow int.
            // Indexes past the end of pixels leave the zero already in the line.
            const qsizetype at = qsizetype(y) * width + x;
            if (at < pixels.size())
                line[x] = pixels[at];
        }
        encodeLine(out, line);
    }

    // Readers look for this marker 769 bytes before the end of the file, so exactly 768 palette
    // bytes must follow it.
    out.append(char(0x0C));
    const QByteArray colours = palette.isEmpty() ? greyPalette() : palette;
    // A longer palette is cut, and a shorter one is filled up with black entries.
    out.append(colours.left(768));
    if (colours.size() < 768)
        out.append(768 - colours.size(), '\0');
    return out;
}

QByteArray PcxBytes(int width, int height)
{
    QByteArray pixels;
    pixels.reserve(qsizetype(width) * height);
    for (int i = 0; i < width * height; ++i)
        pixels.append(char(i % 256));
    return PcxBytes(width, height, pixels);
}

GameTreeBuilder::GameTreeBuilder(const QString &gameFolderName)
{
    EXPECT_TRUE(m_temp.isValid()) << m_temp.errorString().toStdString();
    m_gameDirectory = m_temp.filePath(gameFolderName);
    EXPECT_TRUE(QDir().mkpath(m_gameDirectory)) << m_gameDirectory.toStdString();
}

// Calling it again with the same name gives the same folder, because mkpath also succeeds when the
// folder exists.
QString GameTreeBuilder::siblingDirectory(const QString &name) const
{
    const QString dir = m_temp.filePath(name);
    EXPECT_TRUE(QDir().mkpath(dir)) << dir.toStdString();
    return dir;
}

QString GameTreeBuilder::path(const QString &relative) const
{
    return m_gameDirectory + QLatin1Char('/') + relative;
}

GameTreeBuilder &GameTreeBuilder::addDirectory(const QString &relative)
{
    EXPECT_TRUE(QDir().mkpath(path(relative))) << relative.toStdString();
    return *this;
}

// An existing file is replaced, so the last call for a path wins. Empty bytes leave an empty file,
// which counts as written because 0 bytes were asked for and 0 were written.
GameTreeBuilder &GameTreeBuilder::addFile(const QString &relative, const QByteArray &bytes)
{
    const QString full = path(relative);
    EXPECT_TRUE(QDir().mkpath(QFileInfo(full).absolutePath())) << relative.toStdString();
    QFile file(full);
    const bool written =
        file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    EXPECT_TRUE(written) << relative.toStdString() << ": " << file.errorString().toStdString();
    return *this;
}

// The length 8 is given because the version's upper bytes are NULs, which would otherwise end the
// text. No lump table follows, so use BspBytes where a test reads the map's contents.
GameTreeBuilder &GameTreeBuilder::addMap(const QString &name)
{
    // The start of a BSP header: magic and version 38.
    return addFile(QStringLiteral("baseq2/maps/") + name + QStringLiteral(".bsp"),
                   QByteArray("IBSP\x26\0\0\0", 8));
}

GameTreeBuilder &GameTreeBuilder::addMaps(const QStringList &names)
{
    for (const QString &name : names)
        addMap(name);
    return *this;
}

GameTreeBuilder &GameTreeBuilder::addPlayerModel(const QString &model)
{
    return addDirectory(QStringLiteral("baseq2/players/") + model);
}

GameTreeBuilder &GameTreeBuilder::addSkin(const QString &model, const QString &skin, int width, int height)
{
    return addSkin(model, skin, PcxBytes(width, height));
}

GameTreeBuilder &GameTreeBuilder::addSkin(const QString &model, const QString &skin,
                                          const QByteArray &pcxBytes)
{
    return addFile(QStringLiteral("baseq2/players/") + model + QLatin1Char('/') + skin +
                       QStringLiteral("_i.pcx"),
                   pcxBytes);
}

QStringList GameTreeBuilder::viewWeaponFileNames()
{
    return {QStringLiteral("a_grenades.md2"),   QStringLiteral("w_bfg.md2"),
            QStringLiteral("w_blaster.md2"),    QStringLiteral("w_chaingun.md2"),
            QStringLiteral("w_glauncher.md2"),  QStringLiteral("w_hyperblaster.md2"),
            QStringLiteral("w_machinegun.md2"), QStringLiteral("w_railgun.md2"),
            QStringLiteral("w_rlauncher.md2"),  QStringLiteral("w_shotgun.md2"),
            QStringLiteral("w_sshotgun.md2")};
}

GameTreeBuilder &GameTreeBuilder::addViewWeaponModels(const QString &model)
{
    return addViewWeaponModels(model, viewWeaponFileNames());
}

GameTreeBuilder &GameTreeBuilder::addViewWeaponModels(const QString &model, const QStringList &files)
{
    // Done first so that the model folder exists even when files is empty.
    addPlayerModel(model);
    for (const QString &file : files)
        addFile(QStringLiteral("baseq2/players/") + model + QLatin1Char('/') + file, QByteArray("IDP2", 4));
    return *this;
}

GameTreeBuilder &GameTreeBuilder::addBotsCfg(const QByteArray &bytes, const QString &relative)
{
    return addFile(relative, bytes);
}

GameTreeBuilder &GameTreeBuilder::addMod(const QString &mod, const QString &library)
{
    return addFile(mod + QLatin1Char('/') + library, QByteArray("MZ", 2));
}

// The size is set with resize instead of writing data, so a large pak needs no buffer in memory.
GameTreeBuilder &GameTreeBuilder::addPak2(qint64 size)
{
    const QString full = path(QStringLiteral("baseq2/pak2.pak"));
    // Opening a QFile does not create missing folders.
    addDirectory(QStringLiteral("baseq2"));
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size))
        << file.errorString().toStdString();
    return *this;
}

GameTreeBuilder &GameTreeBuilder::addGameExecutable(const QString &name)
{
    const QString target = path(name);
    // QFile::copy refuses to overwrite, so an earlier copy has to go first. The result is ignored
    // because there is usually nothing to remove.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(QStringLiteral(KZM_FAKE_GAME_PATH), target)) << target.toStdString();
    // Adds to the permissions the copy already has, so that the system agrees to start it.
    EXPECT_TRUE(QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner |
                                                  QFile::ReadOwner | QFile::ExeGroup | QFile::ExeOther))
        << target.toStdString();
    return *this;
}

} // namespace kzm::test
