#include "platform/ui/WholeCaption.h"
#include "support/WindowsFonts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace kzm;

namespace {

// A map's two title labels as the main window places them.
struct TitleRow
{
    const char *label;
    QString title1;
    QString title2;
    enum class Shown { AsWritten, Continued, Cut } shown;
};

void PrintTo(const TitleRow &row, std::ostream *out)
{
    *out << row.label;
}

class TitleCaptions : public ::testing::TestWithParam<TitleRow>
{
};

const QString kTip = QStringLiteral("Name of the map in the map drop down box.");
const QChar kEllipsis(0x2026);

// Whatever the font (the platform's and the Windows fonts, among them MS Sans
// Serif, which has only a few sizes of bitmaps): a title shows whole where it
// fits at a readable size, goes on in a free second label, else is cut with
// an ellipsis; the letters are never narrower or smaller than the floor, and
// a title not shown as written is the labels' tool tip.
TEST_P(TitleCaptions, ShowTheTitleWholeContinuedOrCutNeverBelowAReadableSize)
{
    const TitleRow &row = GetParam();
    QFont platform = QWidget().font();
    platform.setPointSizeF(8.25);
    std::vector<QFont> fonts{platform};
    for (const test::WindowsFont &windows : test::windowsFonts())
        fonts.push_back(windows.font());
    for (const QFont &font : fonts) {
        SCOPED_TRACE(font.toString().toStdString());
        QWidget frame;
        frame.setFont(font);
        QLabel first(&frame);
        QLabel second(&frame);
        first.setGeometry(8, 40, 174, 14);
        second.setGeometry(8, 54, 174, 14);
        // After a title that needed fitting, as a map change gives it.
        setTitleCaptions(&first, &second, QString(200, QLatin1Char('W')), QStringLiteral(" "), kTip);

        setTitleCaptions(&first, &second, row.title1, row.title2, kTip);
        for (const QLabel *label : {&first, &second}) {
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            EXPECT_GE(label->font().pointSizeF(), smallestReadableSize(font) - 0.01);
            EXPECT_TRUE(label->font().stretch() == 0 || label->font().stretch() >= kNarrowestStretch);
        }
        const QString full = row.title2.trimmed().isEmpty() ? row.title1 : row.title1 + u'\n' + row.title2;
        switch (row.shown) {
        case TitleRow::Shown::AsWritten:
            EXPECT_EQ(first.text(), row.title1);
            EXPECT_EQ(second.text(), row.title2);
            EXPECT_EQ(first.toolTip(), kTip);
            break;
        case TitleRow::Shown::Continued:
            // Where a font's letters are narrow enough it needs no second line.
            if (first.text() == row.title1) {
                EXPECT_EQ(second.text(), row.title2);
                break;
            }
            EXPECT_EQ((first.text() + u' ' + second.text()).toStdString(), row.title1.toStdString());
            EXPECT_FALSE(first.text().contains(kEllipsis));
            EXPECT_EQ(first.toolTip(), full);
            EXPECT_EQ(second.toolTip(), full);
            break;
        case TitleRow::Shown::Cut:
            EXPECT_TRUE(first.text().endsWith(kEllipsis) || second.text().endsWith(kEllipsis))
                << first.text().toStdString() << " / " << second.text().toStdString();
            EXPECT_TRUE(row.title1.startsWith(first.text().chopped(1)) || first.text() == row.title1 ||
                        row.title1.startsWith(first.text()))
                << first.text().toStdString();
            EXPECT_EQ(first.toolTip(), full);
            EXPECT_EQ(second.toolTip(), full);
            break;
        }
    }
}

const QString kLongTitle =
    QStringLiteral("The Ultimate Arena: A Deathmatch Tour of Absolutely Everything That Ever Was Fragged");

INSTANTIATE_TEST_SUITE_P(
    Captions, TitleCaptions,
    ::testing::Values(
        TitleRow{"Blank", QStringLiteral(" "), QStringLiteral(" "), TitleRow::Shown::AsWritten},
        TitleRow{"Short", QStringLiteral("The Edge"), QStringLiteral(" "), TitleRow::Shown::AsWritten},
        TitleRow{"ShortWithCredit", QStringLiteral("The Edge"), QStringLiteral("    by Someone"),
                 TitleRow::Shown::AsWritten},
        TitleRow{"Long", QStringLiteral("THE STAT MACHINE: NEUROTHON"), QStringLiteral(" "),
                 TitleRow::Shown::AsWritten},
        TitleRow{"LongToo", QStringLiteral("LMCTF05 - SHOOT THE RAPIDS"), QStringLiteral(" "),
                 TitleRow::Shown::AsWritten},
        TitleRow{"VeryLongGoesOnInTheFreeSecondLabel",
                 QStringLiteral("The Ultimate Arena: A Deathmatch Tour of Everything"), QStringLiteral(" "),
                 TitleRow::Shown::Continued},
        TitleRow{"LongerStillGoesOnInTheFreeSecondLabel",
                 QStringLiteral("The Ultimate Arena: A Deathmatch Tour of Everything That Was Fragged"),
                 QStringLiteral(" "), TitleRow::Shown::Continued},
        TitleRow{"VeryLongBesideACreditIsCut", kLongTitle, QStringLiteral("by Someone"), TitleRow::Shown::Cut},
        TitleRow{"LongerThanBothIsCutInTheSecond", kLongTitle + u' ' + kLongTitle + u' ' + kLongTitle,
                 QStringLiteral(" "), TitleRow::Shown::Cut},
        TitleRow{"OneLongWordIsCut", QString(60, QLatin1Char('M')), QStringLiteral(" "), TitleRow::Shown::Cut}),
    [](const ::testing::TestParamInfo<TitleRow> &info) { return std::string(info.param.label); });

} // namespace
