#pragma once

#include <QObject>
#include <QString>

namespace kzm {

class GameLocation;
class LaunchSettings;
struct PlatformFlavour;

// What the General tab shows about the selected map: its title lines
// (lblMapNames, lblMapNames2), the CTF marker (lblCTF) and the route file
// status (lblRoutes). It follows the launch settings: a change of cmbMap runs
// ShowMapNames, CheckCTFMap and Routes; a change of cmbGameDir runs Routes.
// Construct it after the launch controller so the command is composed first.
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

    void ShowMapNames();
    void CheckCTFMap();
    void Routes();
    // The mouse moved over lblRoutes: its tool tip follows the caption.
    void routesMouseMoved();

    // The route file of a map in a mod directory: .rtz, else .rt3.
    static bool routeFileExists(const QString &gameDirectory, const QString &modDirectory, const QString &mapName,
                                const PlatformFlavour &flavour);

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
};

} // namespace kzm
