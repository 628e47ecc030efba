// Feeds arbitrary bytes to the reader of Steam's library list, a file the
// user's Steam writes. Whatever the bytes, it ends; every folder it gives is
// given once, is not empty, is no longer than the file, and reads back the
// same from the list written again in Steam's newer form.
#include "game/SteamLibraryFolders.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace kzm;

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "steam library list invariant broken: %s\n", what);
    std::abort();
}

// The folders written back as Steam writes its newer form, escapes and all.
QByteArray newerForm(const QStringList &folders)
{
    QByteArray out = "\"libraryfolders\"\n{\n";
    for (qsizetype i = 0; i < folders.size(); ++i) {
        QByteArray path = folders[i].toUtf8();
        path.replace('\\', "\\\\").replace('"', "\\\"");
        out += "\t\"" + QByteArray::number(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path + "\"\n\t}\n";
    }
    return out + "}\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList folders = steamLibraryFolders(file);
    QSet<QString> seen;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            fail("an empty folder");
        if (folder.contains(QChar(0)))
            fail("a folder holding a zero character");
        if (seen.contains(folder))
            fail("a folder given twice");
        seen.insert(folder);
        if (folder.size() > file.size())
            fail("a folder longer than the file");
    }
    if (steamLibraryFolders(newerForm(folders)) != folders)
        fail("the folders written back do not read back the same");
    return 0;
}
