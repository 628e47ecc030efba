/*
 * Wraps the base style and steps in at two points, leaving the rest to QProxyStyle. standardIcon
 * answers for the two toolbar extension buttons with an icon whose engine fetches the real picture
 * on first use, and drawPrimitive paints Fusion's group box frame from a pixmap it decodes once
 * and keeps. Both results are cached, the icon in its engine and the frame in the style.
 */
#include "app/ui/DeferredIconStyle.h"

#include <QGroupBox>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QStyleOption>
#include <qdrawutil.h>

#include <optional>

namespace kzm {

namespace {

// Stands for a standard icon of a style and asks the style for it the first
// time anything about the picture is wanted.
class DeferredIconEngine final : public QIconEngine
{
public:
    DeferredIconEngine(QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // This has to load the picture, so even a null check on the icon ends the delay.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredIconEngine(m_style, m_which);
        // A picture already fetched goes along with the copy; otherwise the copy fetches its own
        // later.
        copy->m_icon = m_icon;
        return copy;
    }

private:
    const QIcon &icon()
    {
        // The optional tells "not asked yet" from "asked and got a null icon", so the style is
        // asked once. The icon may outlive the style; the QPointer is then null and an empty icon
        // is kept.
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_which) : QIcon();
        return *m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    std::optional<QIcon> m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle() = default;

QIcon DeferredIconStyle::standardIcon(StandardPixmap which, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // The engine gets the base style, not this one: asking this style again would return another
    // deferred icon and never reach a picture. The option and widget are not passed on for these
    // two.
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}

void DeferredIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (element != PE_FrameGroupBox || baseStyle()->name() != QLatin1String("fusion")) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!m_groupBoxFrame) {
        // Named as a PNG, so no plugin is asked whether it reads the file.
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"),
                            "png");
        reader.setAutoDetectImageFormat(false);
        m_groupBoxFrame = QPixmap::fromImage(reader.read());
    }
    // Fusion's own geometry: below the title, or nearly at the top for a box
    // with neither a title nor a check box.
    constexpr int groupBoxTopMargin = 3;
    // Null when the widget is missing or is no QGroupBox; the frame is then placed as for a box
    // with a title.
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    // With a check mark 14 pixels high and a font height of 17 the frame starts at 17 + 3 = 20; an
    // untitled, uncheckable box starts at 3.
    const int topMargin =
        box && !box->isCheckable() && box->title().isEmpty()
            ? groupBoxTopMargin
            : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                  groupBoxTopMargin;
    // The 6 pixel margins keep the picture's corners at their own size while its edges and middle
    // fill the rest.
    qDrawBorderPixmap(painter, option->rect.adjusted(0, topMargin, 0, 0), QMargins(6, 6, 6, 6),
                      *m_groupBoxFrame);
}

} // namespace kzm
