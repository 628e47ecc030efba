#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace kzm::bsp {

// A Quake II map file (.bsp) begins with "IBSP", the version 38 and the
// directory of its 19 lumps (offset and length, little-endian 32-bit); lump 0
// is the entity text, whose first entity (the world) carries the map's title
// in its "message" key, as the game shows it while loading. Only the first 16
// bytes and the entity lump are ever read. All of it is hostile input.
constexpr qsizetype PrefixSize = 16; // ident, version, lump 0
constexpr qint32 Version = 38;
// Where the entity lump is longer, only this much of it is read: the world
// entity comes first and is far shorter.
constexpr qint64 MaxEntityRead = qint64(1) << 20;

struct Lump
{
    qint64 offset = 0;
    qint64 length = 0;
};

// The entity lump of a map file of fileSize bytes from its first 16 bytes;
// nullopt when they are not a map's, or the lump is empty or lies outside
// the file.
std::optional<Lump> entityLump(QByteArrayView prefix, qint64 fileSize);

// The raw value of the "message" key (any case, the last one when repeated)
// of the first entity when that is the world (its "classname", the key in any
// case, is exactly "worldspawn": only the world's message becomes the title
// the game shows), read as the game's parser reads it: tokens apart by
// blanks and control characters, "//" comments, values in double quotes. The
// text ends at its first NUL. nullopt when the first entity has no message
// or is broken: no opening brace, a key without a value, a quote or the
// entity left open at the end of the text.
std::optional<QByteArray> firstEntityMessage(QByteArrayView entityText);

// The two title lines of a map: its message up to the first line break (the
// two characters \n, as map files write it, or a real line end) and the rest,
// whose further breaks are shown as one blank each (breaks at the very end
// are dropped). A line left empty is " "; a message of nothing but breaks
// is no title.
struct MapTitle
{
    QString title;
    QString second;
    friend bool operator==(const MapTitle &, const MapTitle &) = default;
};
std::optional<MapTitle> titleOfMessage(QByteArrayView message, TextEncoding encoding);

// The title from (the first MaxEntityRead bytes of) the entity lump: the
// message decoded in the encoding of the entity text, by the rule for the
// game's text files (on POSIX UTF-8 when the text is valid UTF-8, else byte
// for byte; on Windows the ANSI code page). nullopt when there is none.
std::optional<MapTitle> titleFromEntities(QByteArrayView entityLump);

// Every entity of the text in order, each as its keys and values (views into
// the text), read as firstEntityMessage reads the first. Stops at the first
// broken entity, and after maxEntities.
struct EntityField
{
    QByteArrayView key;
    QByteArrayView value;
};
void forEachEntity(QByteArrayView entityText, qsizetype maxEntities,
                   const std::function<void(std::span<const EntityField>)> &visit);

} // namespace kzm::bsp
