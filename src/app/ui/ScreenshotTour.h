#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QMainWindow;
class QWidget;

namespace kzm {

// Pictures of the main window's tabs and of every editor, for the README.
// When KZM_SCREENSHOT_DIR is set the program walks its own window: each tab,
// then each dialog opened from its buttons and menus, grabs it into a PNG in
// that directory, closes it and, after the last one, quits. Modal dialogs
// block in exec(), so the grab of each is queued before it is opened.
class ScreenshotTour final : public QObject
{
    Q_OBJECT

public:
    // The directory asked for, or empty when no tour was asked for.
    static QString requestedDirectory();

    // Starts the tour once the event loop runs; the window owns it.
    static void start(QMainWindow &window, const QString &directory);

private:
    struct Step
    {
        bool grabsMainWindow; // a tab: the main window itself is the picture
        QString file;         // empty: the step only prepares the next ones
        std::function<void()> open;
    };

    ScreenshotTour(QMainWindow &window, const QString &directory);
    void buildSteps();
    void addTab(int index, const QString &file);
    void addButton(const char *objectName, const QString &file);
    void addMenuItem(const char *objectName, const QString &file);
    void next();
    void grabAndClose(const QString &file);
    QWidget *openedWindow() const;
    void save(QWidget &widget, const QString &file);

    QMainWindow &m_window;
    QString m_directory;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_failures = 0;
};

} // namespace kzm
