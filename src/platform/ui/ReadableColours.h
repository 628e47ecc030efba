#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace kzm {

// A dark desktop: the palette's windows are darker than their text.
bool isDarkPalette(const QPalette &palette);

// How far apart two colours are to the eye, from 1 (the same) to 21 (black
// and white), as the web's accessibility guidelines measure it.
double contrastRatio(const QColor &a, const QColor &b);

// The least contrast a coloured caption keeps against its background.
constexpr double MinimumContrast = 4.5;

// wanted where it reads on background, and on the shade off it a style may
// draw instead, with at least the minimum contrast; otherwise the same hue
// made lighter on a dark background, or darker on a light one, just far
// enough that it does.
QColor readableOn(const QColor &wanted, const QColor &background, double minimum = MinimumContrast);

// Gives widget's text role the colour wanted, made readable on its
// background role.
void setReadableColour(QWidget *widget, QPalette::ColorRole text, QPalette::ColorRole background,
                       const QColor &wanted);

} // namespace kzm
