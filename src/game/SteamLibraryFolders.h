#pragma once

#include <QByteArrayView>
#include <QStringList>

namespace kzm {

// The library folders Steam's steamapps/libraryfolders.vdf lists, in the
// order it lists them, each once. The file is Valve's KeyValues text, written
// by the user's Steam and read here as hostile input: any bytes give a list
// (maybe empty), with no recursion and no bound but the input's length. Both
// forms Steam has written are read: the old one, where each library is a
// numbered key of the root block with the folder as its value
// ("1" "D:\\Games"), and the newer one, where each numbered block holds a
// "path" key. Escapes (\\, \", \n, \t) are undone; text that is not valid
// UTF-8 cannot name a folder and is left out, as are empty values.
QStringList steamLibraryFolders(QByteArrayView vdf);

} // namespace kzm
