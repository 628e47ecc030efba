#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kzm {

class GameLocation;
class LaunchSettings;
class MapFiles;
struct PlatformFlavour;

// Finds a mod's route files. On a file system that does not ignore case, a
// name missing with its exact spelling is looked up in the routes directory
// ignoring case; that listing is kept while the directory's modification time
// stays the same, so picking maps does not re-read a large directory each time.
class RouteFileFinder final
{
public:
    explicit RouteFileFinder(const PlatformFlavour &flavour) : m_flavour(flavour) {}

    // <game>/<mod>/routes/<map>.rtz, else the same with .rt3.
    bool exists(const QString &gameDirectory, const QString &modDirectory, const QString &mapName);

private:
    const PlatformFlavour &m_flavour;
    QString m_listedDirectory;
    QDateTime m_listedModified;
    QHash<QString, QStringList> m_entries; // case-folded file name -> names as listed
};

// What the General tab shows about the selected map: its title lines
// (lblMapNames, lblMapNames2), the CTF marker (lblCTF) and the route file
// status (lblRoutes). It follows the launch settings: a change of cmbMap runs
// ShowMapNames, CheckCTFMap and Routes; a change of cmbGameDir runs Routes.
// Construct it after the launch controller so the command is composed first.
// Given the map files, a map without a row in the title table shows the
// title its own file gives, once it has been read.
class MapInfoView final : public QObject
{
    Q_OBJECT

public:
    static constexpr quint32 Black = 0x000000;
    static constexpr quint32 Green = 0x008000;
    static constexpr quint32 Red = 0xFF0000;

    MapInfoView(LaunchSettings &settings, GameLocation &location, const PlatformFlavour &flavour,
                QObject *parent = nullptr);

    const QString &title1() const { return m_title1; }
    const QString &title2() const { return m_title2; }
    bool ctfVisible() const { return m_ctfVisible; }
    const QString &routesCaption() const { return m_routesCaption; }
    quint32 routesColour() const { return m_routesColour; } // 0xRRGGBB
    const QString &routesToolTip() const { return m_routesToolTip; }

    // Where titles of maps outside the title table come from; none: blank.
    void setMapFiles(MapFiles *files);

    void ShowMapNames();
    void CheckCTFMap();
    void Routes();
    // The mouse moved over lblRoutes: its tool tip follows the caption.
    void routesMouseMoved();

signals:
    // Any of the values above changed.
    void changed();

private:
    void mapSelected();

    LaunchSettings &m_settings;
    GameLocation &m_location;
    const PlatformFlavour &m_flavour;
    QString m_title1;
    QString m_title2;
    bool m_ctfVisible = false;
    QString m_routesCaption;
    quint32 m_routesColour = Black;
    QString m_routesToolTip;
    RouteFileFinder m_routeFiles;
    MapFiles *m_files = nullptr;
};

} // namespace kzm
