#pragma once

#include "maps/MapInstall.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

class QMimeData;
class QWidget;

namespace kzm {

class GameLocation;
class MapCatalogue;
class UserSeam;
struct PlatformFlavour;

// Installs the maps a player drops on a window, or picks with the file
// dialog: says what goes where and what is refused before anything is
// written, asks replace or skip for each file already there, then writes, and
// offers the new maps at once with the first of them chosen.
class MapInstaller final : public QObject
{
    Q_OBJECT

public:
    MapInstaller(MapCatalogue &catalogue, GameLocation &location, UserSeam &user,
                 const PlatformFlavour &flavour, QObject *parent = nullptr);
    // Waits for the reads or writes under way.
    ~MapInstaller() override;

    // The window takes drops of files and installs them, wherever on it
    // they fall: also on a text box, which would otherwise take the path
    // as text.
    void acceptDrops(QWidget *window);
    // The files of a drop, when any of them is one to install.
    static QStringList droppedFiles(const QMimeData *data);

    // The whole dialogue for these files. The files are read and written on
    // a thread of their own, never the window's; files given while an
    // install is under way are installed after it.
    void install(const QStringList &files);
    bool busy() const { return m_busy; }
    // The file dialog first (the File menu's item).
    void chooseAndInstall();

signals:
    // The catalogue has taken in the maps written (in the order installed).
    void installed(const QStringList &mapNames);
    // The dialogue has ended, whatever came of it.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void planned(mapinstall::Plan plan);
    void done(const mapinstall::Plan &plan, const mapinstall::Result &result);
    void next();

    MapCatalogue &m_catalogue;
    GameLocation &m_location;
    UserSeam &m_user;
    const PlatformFlavour &m_flavour;
    QThreadPool m_pool;
    bool m_busy = false;
    QList<QStringList> m_waiting;
    QList<QPointer<QWidget>> m_windows;
};

} // namespace kzm
