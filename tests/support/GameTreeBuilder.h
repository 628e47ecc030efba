#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kzm::test {

// A 256-colour palette: entry i is the grey (i, i, i).
QByteArray greyPalette();

// The bytes of a real PCX picture: version 5, 8 bits per pixel, one plane, RLE
// encoded, with the 256-colour palette (768 bytes, 0x0C before it) at the end.
// pixels holds width * height palette indexes, row by row; missing ones are 0.
// palette holds 768 bytes; empty gives greyPalette().
QByteArray PcxBytes(int width, int height, const QByteArray &pixels, const QByteArray &palette = {});
// A width x height picture whose pixel (x, y) has index (x + y * width) % 256.
QByteArray PcxBytes(int width = 4, int height = 4);

// Builds a small game tree in a temporary directory it owns (removed with the
// builder). Paths given are relative to the game directory and use "/".
// Every step checks itself and fails the running test when it cannot be done.
class GameTreeBuilder final
{
public:
    // The game directory is a folder of that name in the temporary directory,
    // so tests can give it blanks or capitals.
    explicit GameTreeBuilder(const QString &gameFolderName = QStringLiteral("quake2"));

    GameTreeBuilder(const GameTreeBuilder &) = delete;
    GameTreeBuilder &operator=(const GameTreeBuilder &) = delete;

    // The game directory, without a trailing separator.
    QString gameDirectory() const { return m_gameDirectory; }
    // A second folder in the temporary directory, beside the game directory,
    // e.g. to serve as the program's directory. Created on demand.
    QString siblingDirectory(const QString &name) const;
    // gameDirectory() + "/" + relative.
    QString path(const QString &relative) const;

    GameTreeBuilder &addDirectory(const QString &relative);
    GameTreeBuilder &addFile(const QString &relative, const QByteArray &bytes = {});

    // baseq2/maps/<name>.bsp, a few bytes of header.
    GameTreeBuilder &addMap(const QString &name);
    GameTreeBuilder &addMaps(const QStringList &names);
    // baseq2/players/<model>, an empty model folder.
    GameTreeBuilder &addPlayerModel(const QString &model);
    // baseq2/players/<model>/<skin>_i.pcx, a real PCX picture.
    GameTreeBuilder &addSkin(const QString &model, const QString &skin, int width = 4, int height = 4);
    GameTreeBuilder &addSkin(const QString &model, const QString &skin, const QByteArray &pcxBytes);
    // The eleven view-weapon model files in baseq2/players/<model>, or the ones named.
    GameTreeBuilder &addViewWeaponModels(const QString &model);
    GameTreeBuilder &addViewWeaponModels(const QString &model, const QStringList &files);
    // The bot mod's bots file, written as the bytes given.
    GameTreeBuilder &addBotsCfg(const QByteArray &bytes,
                                const QString &relative = QStringLiteral("tarvex/BOTS.CFG"));
    // <mod>/<library>, marking the mod as installed.
    GameTreeBuilder &addMod(const QString &mod, const QString &library = QStringLiteral("gamex86.dll"));
    // baseq2/pak2.pak of exactly size bytes.
    GameTreeBuilder &addPak2(qint64 size);
    // A copy of the stand-in game, executable, under the name given.
    GameTreeBuilder &addGameExecutable(const QString &name = QStringLiteral("quake2"));

    // The eleven file names a model folder needs for view weapons.
    static QStringList viewWeaponFileNames();

private:
    QTemporaryDir m_temp;
    QString m_gameDirectory;
};

} // namespace kzm::test
