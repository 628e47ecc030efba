#pragma once

#include <QPixmap>
#include <QProxyStyle>

#include <optional>

namespace kzm {

// The desktop's style, except for two pictures whose loading probes every
// image format plugin (gif, ico, jpeg...) before the small PNG is decoded:
// - the menu bar's overflow button gets its icon only when it is first
//   painted; it shows only when the menus do not fit, which in this window
//   they always do;
// - Fusion's group box frame is drawn from the same picture, decoded as the
//   PNG it is without asking the plugins first. The frame is drawn as Fusion
//   draws it, pixel for pixel; other styles draw their own.
class DeferredIconStyle final : public QProxyStyle
{
public:
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    mutable std::optional<QPixmap> m_groupBoxFrame;
};

} // namespace kzm
