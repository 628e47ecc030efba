#pragma once

#include <QObject>
#include <QString>

namespace kzm {

class GameLocation;
class LaunchSettings;
class SettingsLocation;
class UserSeam;

// The mod directory box and the config files offered for the chosen mod: the
// mods the user added (section "GameDir", Mod1 to Mod10), the reactions to a
// typed or a picked mod, adding a mod, and the config file list.
class ModDirectories final : public QObject
{
    Q_OBJECT

public:
    ModDirectories(LaunchSettings &settings, GameLocation &location, SettingsLocation &where, UserSeam &user,
                   QObject *parent = nullptr);

    // Start-up: adds every non-empty "Mod1" to "Mod10" to the mod list.
    void fillModList();
    // Rebuilds the config file list for the current game and mod directory.
    void DirConfigs();
    // The "Add" button: adds the typed name to the list and the profile.
    void addGameDir();

    // Whether the mod directory holds the game library the game loads.
    bool isModInstalled(const QString &mod);

    static QString captionFor(const QString &mod);

signals:
    // The window caption names the mod.
    void captionChanged(const QString &caption);
    // A picked mod passed its check: the command line is recomposed.
    void commandNeeded();

private:
    void onChanged(int field);
    void onPicked(int field);
    QString readMod(int n) const;

    LaunchSettings &m_settings;
    GameLocation &m_location;
    SettingsLocation &m_where;
    UserSeam &m_user;
};

} // namespace kzm
