// Feeds arbitrary bytes to the map rotation list reader and writer. A list
// read and written back unchanged keeps every name byte for byte, whatever
// encoding the file was made in; only the line ends become CR LF.
#include "BothTextRules.h"
#include "maps/RotationList.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "maps list invariant broken: %s\n", what);
    std::abort();
}

// The non-empty lines as bytes, cut at CR, LF or CR LF.
QList<QByteArray> lines(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (const QByteArray &part : QByteArray(bytes).replace("\r\n", "\n").replace('\r', '\n').split('\n'))
        if (!part.isEmpty())
            out.append(part);
    return out;
}

} // namespace

namespace {

int checkOne(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const mapslist::ReadList read = mapslist::parse(file);
    if (mapslist::firstUnheldEntry(read.entries, read.encoding))
        fail("an entry read is one its own file cannot hold");
    const QByteArray written = mapslist::serialise(read.entries, read.encoding);
    if (lines(written) != lines(file))
        fail("a name did not come back byte for byte");
    const mapslist::ReadList again = mapslist::parse(written);
    if (again.entries != read.entries || mapslist::serialise(again.entries, again.encoding) != written)
        fail("a written list does not read back to itself");
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return kzm::fuzz::underBothTextRules(data, size, checkOne);
}
