#pragma once

#include <QList>
#include <QObject>

class QAction;
class QComboBox;
class QListWidget;
class QMenu;
class QWidget;

namespace kzm {

class GameLocation;
class MapCatalogue;
class MapInstaller;
class MapPictureTips;
class MapPictures;
class UserSeam;
struct PlatformFlavour;

// The map pictures and the map install, hooked into the windows that exist:
// the pictures in the tips of the controls a player chooses a map with, and
// drops of map files on the main window and on Maps....
class MapPicturesAndInstall final : public QObject
{
    Q_OBJECT

public:
    MapPicturesAndInstall(MapCatalogue &catalogue, GameLocation &location, UserSeam &user,
                          const PlatformFlavour &flavour, QObject *parent = nullptr);
    ~MapPicturesAndInstall() override;

    MapPictures &pictures() { return *m_pictures; }
    MapInstaller &installer() { return *m_installer; }

    // The main window takes drops; the map box and the title labels show the
    // chosen map's picture in their tips.
    void attachMainWindow(QWidget *window, QComboBox *mapBox, const QList<QWidget *> &titleLabels);
    // Maps... takes drops; each entry of its list shows its map's picture in its tip.
    void attachMapList(QWidget *dialog, QListWidget *userMaps);
    // "&Install Maps..." in the menu, before the given item: the drop's
    // dialogue through the file dialog.
    QAction *addInstallItem(QMenu *menu, QAction *before);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MapCatalogue &m_catalogue;
    MapPictures *m_pictures;
    MapPictureTips *m_tips;
    MapInstaller *m_installer;
    QComboBox *m_mapBox = nullptr;
    // Pictures are made ahead for a map chosen only once the window has
    // shown its first frame.
    bool m_armed = false;
};

} // namespace kzm
