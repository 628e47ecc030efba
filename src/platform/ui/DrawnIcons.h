#pragma once

#include <QIcon>

namespace kzm {

// Pictures for buttons that show a picture and no caption, drawn in code at
// the size asked for in the palette's button text colour, so they are crisp
// at any scale and follow a dark palette. Asking the style for its standard
// icons instead looks them up in the desktop's icon theme and decodes its
// files the first time, which under X held up a dialog's opening by
// milliseconds.
enum class DrawnIcon {
    ArrowLeft, // "add to the list on the left"
    Trash,     // "remove"
};

QIcon drawnIcon(DrawnIcon which);

} // namespace kzm
