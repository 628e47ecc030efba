#pragma once

#include <QString>

#include <functional>

namespace kzm {

class GameLocation;
class LaunchSettings;
class SettingsLocation;
class UserSeam;

// Copies the launch settings and the game location into the file that
// SettingsFilePath names, with one replacement of the file. False (and the
// reason in *error) when it could not be written.
bool WriteSettings(const LaunchSettings &settings, GameLocation &location, const SettingsLocation &where,
                   QString *error = nullptr);

// Save Settings, as the menu and every launch do it: points SettingsFilePath
// at kzm.ini and writes the settings there; a failure is told, naming the
// file and the reason. False when it failed.
bool SaveSettingsToProfile(const LaunchSettings &settings, GameLocation &location, SettingsLocation &where,
                           UserSeam &user);

// Reads every stored launch setting back from SettingsFilePath, key by key in
// the read order, each value set like a user's change so its reactions run
// before the next key. Refused values are skipped; a stored map that the map
// list lacks is reported and "base1" selected. Ends with SettingsFilePath on
// the profile file. offerEveryMap, when given, is called before a stored map
// is judged missing: the maps it offers then count too (start-up offers the
// packages' maps after its first frame).
void ReadSettings(LaunchSettings &settings, SettingsLocation &where, UserSeam &user,
                  const std::function<void()> &offerEveryMap = {});

} // namespace kzm
