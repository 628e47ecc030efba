#pragma once

#include "platform/TextCodec.h"

#include <QLineEdit>
#include <QObject>
#include <QString>

namespace kzm {

// A line box that holds at most limit characters. QLineEdit's own limit counts
// UTF-16 units, so it takes half as many emoji and may cut a pasted one in
// half, leaving a character no file can hold.
inline void limitCharacters(QLineEdit *box, int limit)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box, limit](const QString &text) {
        if (characterCount(text) <= limit)
            return;
        const QString kept = firstCharacters(text, limit);
        const int cursor = box->cursorPosition();
        box->setText(kept);
        box->setCursorPosition(qMin<int>(cursor, int(kept.size())));
    });
}

} // namespace kzm
