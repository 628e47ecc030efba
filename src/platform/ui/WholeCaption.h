#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QString>

namespace kzm {

// Shows a caption taken from data (a map's title) whole in a label of fixed
// size. When it is wider than the label at the font the label inherits,
// narrower letters are tried, then smaller ones down to a floor, so the
// window's layout stays where it is for every caption. A bitmap font (the
// Windows desktop's MS Sans Serif) has neither narrower nor smaller letters
// at hand: then the same is tried in the nearest outline font.
inline void setWholeCaption(QLabel *label, const QString &text)
{
    label->setFont(QFont()); // the inherited font, as before any caption
    label->setText(text);
    const auto fits = [label] { return label->sizeHint().width() <= label->width(); };
    if (fits())
        return;
    const auto narrow = [&](QFont font) {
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
    };
    const QFont inherited = label->font();
    narrow(inherited);
    const QFontInfo shown(inherited);
    if (fits() || QFontDatabase::isScalable(shown.family(), shown.styleName()))
        return;
    QFont scalable = inherited;
    scalable.setStyleStrategy(QFont::ForceOutline);
    narrow(scalable);
}

} // namespace kzm
