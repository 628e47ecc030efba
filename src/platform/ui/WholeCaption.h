#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

namespace kzm {

// Shows a caption taken from data (a map's title) whole in a label of fixed
// size. When it is wider than the label at the font the label inherits,
// narrower letters are tried, then smaller ones down to a floor, so the
// window's layout stays where it is for every caption.
inline void setWholeCaption(QLabel *label, const QString &text)
{
    label->setFont(QFont()); // the inherited font, as before any caption
    label->setText(text);
    const auto fits = [label] { return label->sizeHint().width() <= label->width(); };
    if (fits())
        return;
    QFont font = label->font();
    for (int stretch : {int(QFont::SemiCondensed), int(QFont::Condensed), int(QFont::ExtraCondensed)}) {
        font.setStretch(stretch);
        label->setFont(font);
        if (fits())
            return;
    }
    constexpr qreal smallest = 6.0;
    while (!fits() && font.pointSizeF() - 0.5 >= smallest) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        label->setFont(font);
    }
}

} // namespace kzm
