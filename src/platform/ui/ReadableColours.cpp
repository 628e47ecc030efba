#include "platform/ui/ReadableColours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kzm {
namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

bool isDarkPalette(const QPalette &palette)
{
    return luminance(palette.color(QPalette::Window)) < luminance(palette.color(QPalette::WindowText));
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &wanted, const QColor &background, double minimum)
{
    // Toward white on a background darker than the middle grey, toward black otherwise.
    const bool lighten = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background);
    // Styles draw a tab page or a list a shade off the palette's colour (a
    // dark one lighter, a light one darker): the caption reads on that too.
    const QColor shaded = lighten ? background.lighter(130) : background.darker(110);
    const auto reads = [&](const QColor &c) {
        return std::min(contrastRatio(c, background), contrastRatio(c, shaded)) >= minimum;
    };
    if (reads(wanted))
        return wanted;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    wanted.toHsl().getHslF(&hue, &saturation, &lightness);
    if (hue < 0) { // a grey
        hue = 0;
        saturation = 0;
    }
    constexpr int Steps = 256;
    for (int step = 1; step <= Steps; ++step) {
        const float l =
            lighten ? lightness + (1 - lightness) * step / Steps : lightness * (Steps - step) / Steps;
        const QColor tried = QColor::fromHslF(hue, saturation, l).toRgb();
        if (reads(tried))
            return tried;
    }
    return lighten ? QColor(Qt::white) : QColor(Qt::black);
}

void setReadableColour(QWidget *widget, QPalette::ColorRole text, QPalette::ColorRole background,
                       const QColor &wanted)
{
    QPalette palette = widget->palette();
    palette.setColor(text, readableOn(wanted, palette.color(background)));
    widget->setPalette(palette);
}

} // namespace kzm
