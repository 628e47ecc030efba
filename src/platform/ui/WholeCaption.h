#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <algorithm>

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

// The narrowest letters a caption is drawn in: a little narrower and smaller
// than the label's own, never the tiny condensed print that is harder to
// read than a cut caption.
inline constexpr int kNarrowestStretch = QFont::SemiCondensed;
inline qreal smallestReadableSize(const QFont &inherited)
{
    return std::max<qreal>(7.0, inherited.pointSizeF() * 0.85);
}

// Shows a caption taken from data (a map's title) in a label of fixed size,
// so the window's layout stays where it is for every caption. When it is
// wider than the label at the font the label inherits, narrower letters are
// tried, then smaller ones down to a readable floor. A bitmap font (the
// Windows desktop's MS Sans Serif) has neither narrower nor smaller letters
// at hand: then the same is tried in a family that has them. True when the
// caption shows whole; else it is left at the narrowest font, for the caller
// to cut or continue.
inline bool setWholeCaption(QLabel *label, const QString &text)
{
    label->setFont(QFont()); // the inherited font, as before any caption
    label->setText(text);
    const auto fits = [label] { return label->sizeHint().width() <= label->width(); };
    if (fits())
        return true;
    const QFont inherited = label->font();
    const auto narrow = [&](QFont font) {
        for (int stretch : {int(QFont::SemiCondensed)}) {
            font.setStretch(stretch);
            label->setFont(font);
            if (fits())
                return;
        }
        const qreal smallest = smallestReadableSize(inherited);
        while (!fits() && font.pointSizeF() - 0.5 >= smallest) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
            label->setFont(font);
        }
    };
    narrow(inherited);
    if (fits() || shrinks(inherited))
        return fits();
    QFont scalable = inherited;
    scalable.setFamilies({outlineFamily(inherited)});
    narrow(scalable);
    return fits();
}

// The caption at the label's narrowest readable font, cut at its end with an
// ellipsis so it fits.
inline void setCutCaption(QLabel *label, const QString &text)
{
    if (setWholeCaption(label, text))
        return;
    const QFontMetrics metrics(label->font());
    const int spare = label->sizeHint().width() - metrics.horizontalAdvance(text);
    for (int room = label->width() - spare; room > 0; room -= 2) {
        label->setText(metrics.elidedText(text, Qt::ElideRight, room));
        if (label->sizeHint().width() <= label->width())
            return;
    }
}

// A map's two title lines in their two labels. A first line too long for its
// label even at the readable floor goes on in the second label when that has
// no line of its own (blank), broken between words; otherwise, and for what
// still does not fit, it is cut with an ellipsis. Whatever is not shown whole
// is in both labels' tool tip; else the first keeps firstToolTip.
inline void setTitleCaptions(QLabel *first, QLabel *second, const QString &title1, const QString &title2,
                             const QString &firstToolTip)
{
    const auto cutUnlessWhole = [](QLabel *label, const QString &text) {
        if (setWholeCaption(label, text))
            return true;
        setCutCaption(label, text);
        return false;
    };
    const bool secondFree = title2.trimmed().isEmpty();
    bool asWritten = setWholeCaption(first, title1);
    if (asWritten) {
        asWritten = cutUnlessWhole(second, title2);
    } else {
        // The most words the first label holds, the rest on the second.
        const QStringList words = title1.split(QLatin1Char(' '));
        qsizetype taken = secondFree ? words.size() - 1 : 0;
        while (taken > 0 && !setWholeCaption(first, words.mid(0, taken).join(QLatin1Char(' '))))
            --taken;
        if (taken > 0) {
            cutUnlessWhole(second, words.mid(taken).join(QLatin1Char(' ')));
        } else {
            setCutCaption(first, title1);
            cutUnlessWhole(second, title2);
        }
    }
    const QString full = secondFree ? title1 : title1 + QLatin1Char('\n') + title2;
    first->setToolTip(asWritten ? firstToolTip : full);
    second->setToolTip(asWritten ? QString() : full);
}

} // namespace kzm
