#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QString>

namespace kzm {

// Whether a font's letters come smaller at a smaller size: a bitmap font
// has a few sizes only, whatever its font database says of it.
inline bool shrinks(QFont font)
{
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const int full = QFontMetrics(font).horizontalAdvance(sample);
    font.setPointSizeF(font.pointSizeF() * 0.75);
    return QFontMetrics(font).horizontalAdvance(sample) < full;
}

// A family whose letters come in every size: the application's, the
// system's, or else the first such family installed.
inline QString outlineFamily(const QFont &like)
{
    for (const QFont &font : {QGuiApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
        QFont candidate = like;
        candidate.setFamilies({QFontInfo(font).family()});
        if (shrinks(candidate))
            return QFontInfo(font).family();
    }
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        QFont candidate = like;
        candidate.setFamilies({family});
        if (!QFontDatabase::isFixedPitch(family) && shrinks(candidate))
            return family;
    }
    return families.value(0);
}

// Shows a caption taken from data (a map's title) whole in a label of fixed
// size. When it is wider than the label at the font the label inherits,
// narrower letters are tried, then smaller ones down to a floor, so the
// window's layout stays where it is for every caption. A bitmap font (the
// Windows desktop's MS Sans Serif) has neither narrower nor smaller letters
// at hand: then the same is tried in a family that has them.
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
    if (fits() || shrinks(inherited))
        return;
    QFont scalable = inherited;
    scalable.setFamilies({outlineFamily(inherited)});
    narrow(scalable);
}

} // namespace kzm
