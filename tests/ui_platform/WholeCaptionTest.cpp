#include "platform/ui/WholeCaption.h"
#include "support/RowPrinter.h"
#include "support/WindowsFonts.h"

#include <QFontMetrics>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace kzm;

namespace {

struct CaptionRow
{
    const char *label;
    QString caption;
    bool keepsTheFont; // fits at the inherited font
};

using kzm::test::PrintTo;

class WholeCaption : public ::testing::TestWithParam<CaptionRow>
{
};

// A label of fixed size, as the main window places them, after a caption
// that needed fitting: each caption shows whole, at the inherited font when
// it fits there; at the platform's font and at the Windows fonts, among them
// MS Sans Serif, which has only a few sizes of bitmaps.
TEST_P(WholeCaption, ShowsTheCaptionWholeAndKeepsTheFontWhereItFits)
{
    QFont platform = QWidget().font();
    platform.setPointSizeF(8.25);
    std::vector<QFont> fonts{platform};
    for (const test::WindowsFont &windows : test::windowsFonts())
        fonts.push_back(windows.font());
    for (const QFont &font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        QWidget frame;
        frame.setFont(font);
        QLabel label(&frame);
        label.setGeometry(8, 40, 120, 14);
        setWholeCaption(&label, QStringLiteral("A TITLE FAR TOO LONG FOR ITS LABEL: THE SEQUEL"));

        setWholeCaption(&label, GetParam().caption);
        EXPECT_EQ(label.text(), GetParam().caption);
        EXPECT_LE(label.sizeHint().width(), label.width());
        EXPECT_EQ(label.font() == frame.font(), GetParam().keepsTheFont) << label.font().toString().toStdString();
        if (!GetParam().keepsTheFont) {
            EXPECT_GE(label.font().pointSizeF(), 6.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, WholeCaption,
    ::testing::Values(CaptionRow{"Blank", QStringLiteral(" "), true},
                      CaptionRow{"Short", QStringLiteral("The Edge"), true},
                      CaptionRow{"Long", QStringLiteral("THE STAT MACHINE: NEUROTHON"), false},
                      CaptionRow{"LongToo", QStringLiteral("LMCTF05 - SHOOT THE RAPIDS"), false}),
    [](const ::testing::TestParamInfo<CaptionRow> &info) { return std::string(info.param.label); });

} // namespace
