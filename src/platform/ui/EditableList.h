#pragma once

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace kzm {

// Makes a list editable the cheap way. Its text is what the user types, not a
// completion of it: a list given a line edit that already has a completer
// builds no completer of its own over its items, so the line edit borrows
// the stand-in until it is the list's, then gives it back. Handing the line
// edit over directly, rather than through setEditable, also leaves the popup
// to be built when it is first opened.
inline void makeEditable(QComboBox *list, QCompleter &standIn)
{
    auto *edit = new QLineEdit(list);
    edit->setCompleter(&standIn);
    list->setLineEdit(edit);
    edit->setCompleter(nullptr);
}

} // namespace kzm
