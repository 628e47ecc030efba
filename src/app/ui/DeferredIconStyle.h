#pragma once

#include <QProxyStyle>

namespace kzm {

// The desktop's style, except that the menu bar's overflow button gets its
// icon only when it is first painted. Every menu bar builds that button, and
// loading its picture probes all image format plugins; the button shows only
// when the menus do not fit, which in this window they always do.
class DeferredIconStyle final : public QProxyStyle
{
public:
    DeferredIconStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace kzm
