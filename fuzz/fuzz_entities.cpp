// Feeds arbitrary bytes to the map title reader: once as a whole map file
// (header, then the entity lump it points to) and once as entity text. The
// title lines are never empty and hold no line break, and the lump read lies
// inside the file.
#include "maps/BspEntities.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "entity invariant broken: %s\n", what);
    std::abort();
}

void check(const std::optional<bsp::MapTitle> &title)
{
    if (!title)
        return;
    for (const QString *line : {&title->title, &title->second}) {
        if (line->isEmpty())
            fail("a title line is empty, not one blank");
        if (line->contains(u'\n') || line->contains(u'\r'))
            fail("a title line holds a line break");
    }
    if (title->title.contains(QStringLiteral("\\n")))
        fail("the first line holds the two characters \\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto lump =
            bsp::entityLump(file.first(std::min<qsizetype>(file.size(), bsp::PrefixSize)), file.size())) {
        if (lump->offset < 0 || lump->length <= 0 || lump->offset + lump->length > file.size())
            fail("the entity lump lies outside the file");
        check(bsp::titleFromEntities(
            file.sliced(qsizetype(lump->offset), qsizetype(std::min(lump->length, bsp::MaxEntityRead)))));
    }
    check(bsp::titleFromEntities(file));
    if (const auto message = bsp::firstEntityMessage(file)) {
        check(bsp::titleOfMessage(*message, TextEncoding::Latin1));
        check(bsp::titleOfMessage(*message, TextEncoding::Utf8));
    }
    return 0;
}
