/*
 * Drives the running main window through a fixed list of steps and saves a PNG of the window, or
 * of the dialog a step opens, then ends the program with an exit code that tells whether every
 * picture was made. The constructor queues the steps and next() takes them one at a time, with a
 * timer between them so the event loop can lay out and paint. Tab steps grab the main window
 * itself; button and menu steps go through grabAndClose(), which closes what was opened before the
 * tour goes on.
 */
#include "app/ui/ScreenshotTour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace kzm {

namespace {

// Long enough for a dialog to lay itself out and paint its thumbnails.
constexpr int kSettleMs = 400;

} // namespace

QString ScreenshotTour::requestedDirectory()
{
    return qEnvironmentVariable("KZM_SCREENSHOT_DIR");
}

void ScreenshotTour::start(QMainWindow &window, const QString &directory)
{
    // The window owns the tour as its QObject parent, so nothing here deletes it.
    auto *tour = new ScreenshotTour(window, directory);
    QTimer::singleShot(kSettleMs, tour, &ScreenshotTour::next);
}

ScreenshotTour::ScreenshotTour(QMainWindow &window, const QString &directory)
    : QObject(&window), m_window(window), m_directory(directory)
{
    QDir().mkpath(m_directory);
    buildSteps();
}

void ScreenshotTour::buildSteps()
{
    const QStringList tabs = {QStringLiteral("main-general.png"), QStringLiteral("main-bots-teams.png"),
                              QStringLiteral("main-dm-flags.png"), QStringLiteral("main-options.png"),
                              QStringLiteral("main-advanced.png")};
    // The position in the list is the tab index, so the names must stay in tab order: i = 2
    // selects the third tab and saves main-dm-flags.png.
    for (int i = 0; i < tabs.size(); ++i)
        addTab(i, tabs[i]);
    // An empty file name switches the tab without taking a picture. The main window builds a tab's
    // controls when it is first chosen, so the buttons below can be found by name only after their
    // tab was selected.
    addTab(0, QString()); // back to the first tab, where the map buttons are
    addButton("cmdAddRemMaps", QStringLiteral("maps.png"));
    addButton("cmdEditMapsList", QStringLiteral("maps-list.png"));
    addTab(1, QString());
    addButton("BotConfig", QStringLiteral("bots.png"));
    addButton("TeamConfig", QStringLiteral("teams.png"));
    addButton("BotFactory", QStringLiteral("factory.png"));
    addButton("GamePlay", QStringLiteral("spawn.png"));
    addTab(3, QString());
    addButton("cmdVWepEditor", QStringLiteral("vwep.png"));
    addTab(0, QString());
    addMenuItem("mnuQ2Dir", QStringLiteral("game-location.png"));
    addMenuItem("mnuSaveAs", QStringLiteral("saves.png"));
    addMenuItem("mnuAbout", QStringLiteral("about.png"));
}

void ScreenshotTour::addTab(int index, const QString &file)
{
    m_steps.push_back({true, file, [this, index] {
                           if (auto *tabs = m_window.findChild<QTabWidget *>(QStringLiteral("TabStrip")))
                               tabs->setCurrentIndex(index);
                       }});
}

void ScreenshotTour::addButton(const char *objectName, const QString &file)
{
    const QString name = QLatin1String(objectName);
    m_steps.push_back({false, file, [this, name] {
                           auto *button = m_window.findChild<QAbstractButton *>(name);
                           // A missing or disabled button is not clicked; no window opens then,
                           // and grabAndClose() counts the picture as missing.
                           if (button && button->isEnabled())
                               button->click();
                       }});
}

void ScreenshotTour::addMenuItem(const char *objectName, const QString &file)
{
    const QString name = QLatin1String(objectName);
    m_steps.push_back({false, file, [this, name] {
                           auto *action = m_window.findChild<QAction *>(name);
                           if (action && action->isEnabled())
                               action->trigger();
                       }});
}

void ScreenshotTour::next()
{
    // Exit code 0 means no failure, 2 at least one.
    if (m_next >= m_steps.size()) {
        std::fprintf(stderr, "screenshots: %d missing\n", m_failures);
        QApplication::exit(m_failures == 0 ? 0 : 2);
        return;
    }
    // The position moves on before the step runs, so the next call takes the following step.
    const Step step = m_steps[m_next++];
    if (step.grabsMainWindow) {
        step.open();
        QTimer::singleShot(kSettleMs, this, [this, file = step.file] {
            if (!file.isEmpty())
                save(m_window, file);
            next();
        });
        return;
    }
    // Queued first: a modal dialog's exec() does not return until it is closed.
    QTimer::singleShot(kSettleMs, this, [this, file = step.file] { grabAndClose(file); });
    step.open();
}

void ScreenshotTour::grabAndClose(const QString &file)
{
    // For a modal dialog this runs inside its exec() loop, and closing it lets the step's open()
    // return.
    QWidget *opened = openedWindow();
    if (!opened) {
        std::fprintf(stderr, "screenshots: nothing opened for %s\n", qPrintable(file));
        ++m_failures;
    } else {
        save(*opened, file);
        if (auto *dialog = qobject_cast<QDialog *>(opened))
            dialog->reject();
        else
            opened->close();
    }
    // After the dialog's own loop has ended.
    QTimer::singleShot(kSettleMs, this, &ScreenshotTour::next);
}

QWidget *ScreenshotTour::openedWindow() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // The type bits are compared as a whole, because Qt::ToolTip shares bits with other window
        // types.
        if (w != &m_window && w->isVisible() && !qobject_cast<QMenu *>(w) &&
            (w->windowFlags() & Qt::WindowType_Mask) != Qt::ToolTip)
            return w;
    }
    return nullptr;
}

void ScreenshotTour::save(QWidget &widget, const QString &file)
{
    // Widgets hold few colours: a palette keeps the checked-in pictures small.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_Indexed8,
                                                                 Qt::ThresholdDither | Qt::AvoidDither);
    const QString path = QDir(m_directory).filePath(file);
    // Quality 0 is the strongest PNG compression.
    if (!image.save(path, "PNG", 0)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        ++m_failures;
        return;
    }
    // The size is in device pixels: a widget 400 wide at a scale of 2 is reported as 800.
    std::fprintf(stderr, "screenshots: %s (%dx%d)\n", qPrintable(file), image.width(), image.height());
}

} // namespace kzm
