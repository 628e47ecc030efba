#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace kzm {

// The program's pictures, drawn in code so they need no image plug-in. The
// same designs are kept as SVG files under resources/ for desktop use.
QPixmap logoPixmap(QSize size); // the about box's logo
QPixmap iconPixmap(int side);   // the program icon
QIcon programIcon();
QPixmap ctfFlagPixmap(int side); // the small CTF picture of the Bots/Teams tab

} // namespace kzm
