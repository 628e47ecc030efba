// The program's style draws what the desktop's style draws: the pictures it
// decodes its own way come out pixel for pixel the same.
#include "app/ui/DeferredIconStyle.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

QImage drawn(QStyle *style, const QString &title, bool checkable)
{
    QWidget window;
    window.setStyle(style);
    auto *box = new QGroupBox(title, &window);
    box->setStyle(style);
    box->setCheckable(checkable);
    auto *inside = new QCheckBox(QStringLiteral("Inside"), box);
    inside->setStyle(style);
    (new QVBoxLayout(box))->addWidget(inside);
    box->setGeometry(0, 0, 160, 90);
    window.resize(170, 100);
    return window.grab().toImage();
}

TEST(DeferredIconStyle, GroupBoxFramesAsFusionDrawsThem)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("fusion")));
    ASSERT_TRUE(fusion);
    // The proxy takes its own Fusion, so each style is a whole one.
    kzm::DeferredIconStyle proxy;
    proxy.setBaseStyle(QStyleFactory::create(QStringLiteral("fusion")));
    for (const auto &[title, checkable] :
         {std::pair{QStringLiteral("Settings"), false}, std::pair{QString(), false},
          std::pair{QString(), true}, std::pair{QStringLiteral("Settings"), true}}) {
        const QImage expected = drawn(fusion.get(), title, checkable);
        const QImage actual = drawn(&proxy, title, checkable);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(actual, expected) << title.toStdString() << (checkable ? " checkable" : "");
    }
}

} // namespace
