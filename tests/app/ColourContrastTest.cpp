// Coloured captions read on light and dark desktops: each one keeps a contrast
// of at least 4.5:1 against the background it is drawn on, and the text's
// fixed colours (the command line box, the about box) hold under a light
// palette only; under a dark one the palette's own colours show.

#include "ProgramInstall.h"

#include "platform/ui/ReadableColours.h"
#include "spawn/ui/SpawnDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

using namespace kzm;
using test::child;

namespace {

// A dark desktop's palette as a dark theme of the Fusion style gives it.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    for (auto [role, colour] : {std::pair{QPalette::Window, window},
                                {QPalette::WindowText, QColor(Qt::white)},
                                {QPalette::Base, base},
                                {QPalette::AlternateBase, window},
                                {QPalette::Text, QColor(Qt::white)},
                                {QPalette::Button, window},
                                {QPalette::ButtonText, QColor(Qt::white)},
                                {QPalette::ToolTipBase, base},
                                {QPalette::ToolTipText, QColor(Qt::white)},
                                {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
                                {QPalette::HighlightedText, QColor(Qt::black)}})
        p.setColor(role, colour);
    return p;
}

struct PaletteRow
{
    std::string label;
    QPalette palette;
    bool dark;
};

void PrintTo(const PaletteRow &row, std::ostream *os)
{
    *os << row.label;
}

std::vector<PaletteRow> palettes()
{
    std::vector<PaletteRow> rows;
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    rows.push_back({"Light", fusion->standardPalette(), false});
    rows.push_back({"Dark", darkPalette(), true});
    if (std::unique_ptr<QStyle> adwaita{QStyleFactory::create(QStringLiteral("Adwaita-Dark"))})
        rows.push_back({"AdwaitaDark", adwaita->standardPalette(), true});
    return rows;
}

class ColourContrast : public ::testing::TestWithParam<PaletteRow>
{
protected:
    void SetUp() override
    {
        m_before = QApplication::palette();
        QApplication::setPalette(GetParam().palette);
    }
    void TearDown() override { QApplication::setPalette(m_before); }

private:
    QPalette m_before;
};

// The colour a caption is drawn on, read from the window as drawn: a pixel of
// the control's own area that its text does not cover.
QColor drawnBackground(QWidget *w, QPoint at)
{
    const QImage image = w->window()->grab().toImage();
    return image.pixelColor(w->mapTo(w->window(), at));
}

void expectReadable(const char *what, const QColor &text, const QColor &background)
{
    const double ratio = contrastRatio(text, background);
    std::cout << "[ CONTRAST ] " << what << " " << text.name().toStdString() << " on "
              << background.name().toStdString() << ": " << ratio << ":1" << std::endl;
    EXPECT_GE(ratio, MinimumContrast)
        << what << " " << text.name().toStdString() << " on " << background.name().toStdString();
}

// A caption's colour against the background beside its text.
void expectCaptionReadable(const char *what, QLabel *label)
{
    ASSERT_NE(label, nullptr);
    const QColor background = drawnBackground(label, QPoint(label->width() - 1, label->height() - 1));
    expectReadable(what, label->palette().color(QPalette::WindowText), background);
}

// A list's colour against the list's own background, below its rows.
void expectListReadable(const char *what, QAbstractItemView *list)
{
    ASSERT_NE(list, nullptr);
    QWidget *view = list->viewport();
    const QColor background = drawnBackground(view, QPoint(view->width() - 2, view->height() - 2));
    expectReadable(what, list->palette().color(QPalette::Text), background);
}

TEST_P(ColourContrast, EveryColouredCaptionReadsOnItsBackground)
{
    test::ProgramInstall in;
    MainWindow &window = in.window();
    window.buildEveryTab();
    LaunchSettings &settings = in.app->settings();

    // The map's status captions: a CTF map, a route file found and not found.
    settings.addOffered(FieldId::cmbMap, QStringLiteral("q2ctf1"));
    settings.setText(FieldId::cmbMap, QStringLiteral("q2ctf1"));
    expectCaptionReadable("CTF Map!", child<QLabel>(&window, "lblCTF"));
    expectCaptionReadable("No Route File Found", child<QLabel>(&window, "lblRoutes"));
    EXPECT_EQ(child<QLabel>(&window, "lblRoutes")->text(), QStringLiteral("No Route File Found"));
    in.tree.addFile(QStringLiteral("tarvex/routes/q2dm1.rtz"));
    settings.setText(FieldId::cmbMap, QStringLiteral("q2dm1"));
    EXPECT_EQ(child<QLabel>(&window, "lblRoutes")->text(), QStringLiteral("Route File Found"));
    expectCaptionReadable("Route File Found", child<QLabel>(&window, "lblRoutes"));

    // The CTF spawn dialog's red and blue columns.
    settings.setChoice(FieldId::optCTF, true);
    QTest::mouseClick(child<QPushButton>(&window, "GamePlay"), Qt::LeftButton);
    QDialog *ctf = in.app->spawnDialogs().ctfDialog();
    ASSERT_NE(ctf, nullptr);
    expectCaptionReadable("Red Team", child<QLabel>(ctf, "lblRedTeam"));
    expectCaptionReadable("Blue Team", child<QLabel>(ctf, "lblBlueTeam"));
    for (const char *list : {"TeamList", "BotList", "TeamList2", "BotList2"}) {
        // Each column shows its teams or its bots, one list at a time.
        child<QWidget>(ctf, list)->show();
        expectListReadable(list, child<QAbstractItemView>(ctf, list));
    }
    ctf->hide();

    // The about box's links.
    bool visited = false;
    QTimer::singleShot(0, &window, [&visited] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!about)
            return;
        expectCaptionReadable("e-mail link", child<QLabel>(about, "lblEmailMe"));
        expectCaptionReadable("home page link", child<QLabel>(about, "lblHomePageURL"));
        visited = true;
        about->reject();
    });
    child<QAction>(&window, "mnuAbout")->trigger();
    EXPECT_TRUE(visited);
}

TEST_P(ColourContrast, FixedColoursHoldUnderALightPaletteOnly)
{
    const PaletteRow &row = GetParam();
    test::ProgramInstall in;
    MainWindow &window = in.window();
    child<QAction>(&window, "mnuShowCurrentCommand_0")->trigger();
    auto *comLine = child<QPlainTextEdit>(&window, "txtComLine");
    ASSERT_NE(comLine, nullptr);
    const QPalette &shown = comLine->palette();
    constexpr QPalette::ColorGroup active = QPalette::Active;
    EXPECT_EQ(shown.color(active, QPalette::Base),
              row.dark ? row.palette.color(active, QPalette::Base) : QColor(Qt::white));
    EXPECT_EQ(shown.color(active, QPalette::Text),
              row.dark ? row.palette.color(active, QPalette::Text) : QColor(Qt::black));

    QColor aboutWindow;
    QColor aboutText;
    QTimer::singleShot(0, &window, [&] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!about)
            return;
        aboutWindow = about->palette().color(QPalette::Active, QPalette::Window);
        aboutText = about->palette().color(QPalette::Active, QPalette::WindowText);
        about->reject();
    });
    child<QAction>(&window, "mnuAbout")->trigger();
    EXPECT_EQ(aboutWindow,
              row.dark ? row.palette.color(QPalette::Active, QPalette::Window) : QColor(0xe0, 0xe0, 0xe0));
    EXPECT_EQ(aboutText,
              row.dark ? row.palette.color(QPalette::Active, QPalette::WindowText) : QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(EveryPalette, ColourContrast, ::testing::ValuesIn(palettes()),
                         [](const ::testing::TestParamInfo<PaletteRow> &info) { return info.param.label; });

// The measure itself, at the guidelines' own figures, and the adjustment.
TEST(ContrastRatio, MeasuresAsTheGuidelinesDo)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::red, Qt::white), 4.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::red, Qt::black), 5.25, 0.01);
    // A colour that reads is kept; one that does not keeps its hue and reads.
    EXPECT_EQ(readableOn(Qt::black, Qt::white), QColor(Qt::black));
    for (const QColor &background :
         {QColor(Qt::white), QColor(0xef, 0xef, 0xef), QColor(0x35, 0x35, 0x35), QColor(0x24, 0x24, 0x24)}) {
        const QColor red = readableOn(Qt::red, background);
        EXPECT_GE(contrastRatio(red, background), MinimumContrast) << background.name().toStdString();
        EXPECT_EQ(red.hslHue(), 0) << background.name().toStdString();
    }
}

} // namespace
