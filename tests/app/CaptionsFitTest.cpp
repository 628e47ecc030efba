// Every caption of every window shows whole: each label, button, check box,
// option and frame title of each window fits its control, at the platform's
// default font and at each of the Windows fonts (or Wine's stand-ins for them), with every
// caption the program sets at run time and the texts of both flavours.

#include "ProgramInstall.h"
#include "support/WindowsFonts.h"

#include "app/ui/AboutDialog.h"
#include "launch/LaunchController.h"
#include "maps/MapTables.h"
#include "maps/ui/AddRemoveMapsDialog.h"
#include "maps/ui/MapListDialogs.h"
#include "maps/ui/RotationListDialog.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "profile/ui/GameLocationDialog.h"
#include "spawn/ui/CtfSpawnDialog.h"
#include "spawn/ui/DeathmatchSpawnDialog.h"
#include "spawn/ui/SpawnDialogOwner.h"
#include "support/RowPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include <iostream>
#include <set>

using namespace kzm;
using test::child;

namespace {

struct FontRow
{
    std::string label;
    QFont font;
};

using kzm::test::PrintTo;

std::vector<FontRow> measuredFonts()
{
    std::vector<FontRow> fonts{{"PlatformDefault", QApplication::font()}};
    for (const test::WindowsFont &windows : test::windowsFonts()) {
        std::string label = windows.family.toStdString();
        std::erase(label, ' ');
        fonts.push_back({label, windows.font()});
    }
    return fonts;
}

QString plain(QString caption)
{
    // An ampersand marks an access key and is not shown; "&&" shows one.
    caption.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(1), QLatin1Char('&'));
    return caption;
}

// The width and height a control needs to show its caption whole, or an
// empty size for a control without a caption.
QSize needed(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || label->text().trimmed().isEmpty())
            return {};
        if (label->wordWrap())
            return {1, label->heightForWidth(label->width())};
        return label->sizeHint();
    }
    if (auto *push = qobject_cast<QPushButton *>(w)) {
        if (push->text().isEmpty())
            return {};
        // The style's minimum width is not the caption's; margins and frame are.
        QStyleOptionButton option;
        option.initFrom(push);
        const int margins = push->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, push) +
                            2 * push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, push);
        return {push->fontMetrics().horizontalAdvance(plain(push->text())) + margins,
                push->fontMetrics().height()};
    }
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text().isEmpty() ? QSize() : button->sizeHint();
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title().isEmpty()
                   ? QSize()
                   : QSize(group->fontMetrics().horizontalAdvance(plain(group->title())) +
                               // two letters' room; a bitmap font's average width is no measure
                               2 * group->fontMetrics().horizontalAdvance(QLatin1Char('x')),
                           group->fontMetrics().height());
    return {};
}

// Checks every captioned control under window; fixed layouts check their
// hidden controls too, at the places they show in.
void expectCaptionsFit(QWidget *window, bool hiddenToo = false)
{
    ASSERT_NE(window, nullptr);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (!hiddenToo && !w->isVisibleTo(window))
            continue;
        const QSize need = needed(w);
        if (need.isEmpty())
            continue;
        EXPECT_TRUE(need.width() <= w->width() && need.height() <= w->height())
            << window->objectName().toStdString() << "/" << w->objectName().toStdString() << " \""
            << w->property("text").toString().toStdString() << w->property("title").toString().toStdString()
            << "\" needs " << need.width() << "x" << need.height() << ", has " << w->width() << "x"
            << w->height();
    }
}

class CaptionsFit : public ::testing::TestWithParam<FontRow>
{
protected:
    void SetUp() override
    {
        m_platformFont = QApplication::font();
        QApplication::setFont(GetParam().font);
        std::cout << "[ FONT     ] measured at " << QApplication::font().toString().toStdString() << std::endl;
    }
    void TearDown() override { QApplication::setFont(m_platformFont); }

private:
    QFont m_platformFont;
};

TEST_P(CaptionsFit, InTheMainWindowWithEveryCaptionItSets)
{
    test::ProgramInstall in;
    MainWindow &window = in.window();
    window.buildEveryTab();
    for (bool ctf : {false, true}) {
        SCOPED_TRACE(ctf ? "CTF" : "DM");
        in.app->settings().setChoice(ctf ? FieldId::optCTF : FieldId::optDM, true);
        expectCaptionsFit(&window, true);
    }
    // Every caption the window shows at run time, set the way the program
    // sets it: a map's title lines, the route status, the skill's name.
    const auto expectFits = [&window](const char *name, const QString &caption) {
        auto *label = child<QLabel>(&window, name);
        EXPECT_EQ(label->text(), caption);
        const QSize need = needed(label);
        EXPECT_TRUE(need.width() <= label->width() && need.height() <= label->height())
            << name << " \"" << caption.toStdString() << "\" needs " << need.width() << "x" << need.height()
            << ", has " << label->width() << "x" << label->height();
    };
    LaunchSettings &settings = in.app->settings();
    for (const MapTitleRow &row : mapTitleRows()) {
        settings.addOffered(FieldId::cmbMap, row.keys.front());
        settings.setText(FieldId::cmbMap, row.keys.front());
        expectFits("lblMapNames", row.title);
        expectFits("lblMapNames2", row.second);
    }
    in.tree.addFile(QStringLiteral("tarvex/routes/q2dm1.rtz"));
    settings.setText(FieldId::cmbMap, QStringLiteral("q2dm1"));
    expectFits("lblRoutes", QStringLiteral("Route File Found"));
    settings.setText(FieldId::cmbMap, QStringLiteral("base1"));
    expectFits("lblRoutes", QStringLiteral("No Route File Found"));
    for (const char *skill : {"0", "1", "2", "3"}) {
        settings.setText(FieldId::cmbBotSkill, QLatin1String(skill));
        expectFits("lblSkillLevel", LaunchController::skillLevelName(QLatin1String(skill)));
    }
}

TEST_P(CaptionsFit, InEveryDialog)
{
    test::ProgramInstall in;
    MainWindow &window = in.window();

    QTest::mouseClick(child<QPushButton>(&window, "cmdAddRemMaps"), Qt::LeftButton);
    expectCaptionsFit(in.app->maps().addMapDialog());
    in.app->maps().addMapDialog()->accept();

    QTest::mouseClick(child<QPushButton>(&window, "cmdEditMapsList"), Qt::LeftButton);
    expectCaptionsFit(in.app->maps().mapsListDialog());
    in.app->maps().mapsListDialog()->reject();

    QTest::mouseClick(child<QPushButton>(&window, "GamePlay"), Qt::LeftButton);
    expectCaptionsFit(in.app->spawnDialogs().dmDialog());
    in.app->spawnDialogs().dmDialog()->hide();
    in.app->settings().setChoice(FieldId::optCTF, true);
    QTest::mouseClick(child<QPushButton>(&window, "GamePlay"), Qt::LeftButton);
    expectCaptionsFit(in.app->spawnDialogs().ctfDialog());
    in.app->spawnDialogs().ctfDialog()->hide();

    in.app->settings().setCheck(FieldId::chkEditCom, 1);
    QTest::mouseClick(child<QPushButton>(&window, "cmdLaunch"), Qt::LeftButton);
    expectCaptionsFit(in.app->editor());
    in.app->editor()->reject();

    const std::pair<const char *, const char *> modal[] = {{"BotConfig", "frmBots"},
                                                           {"TeamConfig", "frmTeams"},
                                                           {"BotFactory", "frmFactory"},
                                                           {"cmdVWepEditor", "frmVWepEditor"}};
    for (const auto &[button, dialog] : modal)
        in.runModal(button, false, dialog, [](QDialog &d) { expectCaptionsFit(&d); });
    in.runModal("mnuQ2Dir", true, "frmDirBox", [](QDialog &d) { expectCaptionsFit(&d); });
    in.runModal("mnuSaveAs", true, "frmSaveGames", [](QDialog &d) { expectCaptionsFit(&d); });

    AboutDialog about(in.user, &window);
    about.show();
    expectCaptionsFit(&about);

    // The game location dialog shows each flavour's example, and no Close
    // button at the first run.
    for (const PlatformFlavour *flavour : {&PlatformFlavour::windows(), &PlatformFlavour::posix()}) {
        for (bool firstRun : {false, true}) {
            QTemporaryDir program;
            SettingsLocation where{program.path(), flavour->separator};
            if (!firstRun)
                WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"),
                                  flavour->defaultGameDirectory);
            GameLocation location{where, *flavour};
            location.setFirstRun(firstRun);
            GameLocationDialog dialog(location, in.user);
            dialog.show();
            expectCaptionsFit(&dialog);
        }
    }
}

// The layouts are measured at the Windows fonts on every platform: on a
// system without them, at Wine's stand-ins.
TEST(CaptionsFitFonts, IncludeTheWindowsFonts)
{
    QStringList measured;
    for (const FontRow &row : measuredFonts())
        measured << QFontInfo(row.font).family();
    for (const QString &family : test::requiredWindowsFamilies())
        EXPECT_TRUE(measured.contains(family, Qt::CaseInsensitive))
            << family.toStdString() << " is neither installed nor in " KZM_WINDOWS_FONTS_DIR
            << " (Debian's fonts-wine); measured at: " << measured.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryFont, CaptionsFit, ::testing::ValuesIn(measuredFonts()),
                         [](const ::testing::TestParamInfo<FontRow> &info) { return info.param.label; });

} // namespace
