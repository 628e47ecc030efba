#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kzm {

class GameLocation;
class LaunchSettings;
class SettingsLocation;
struct PlatformFlavour;
class UserSeam;

// Named settings sets, one "<name>.kzm" file each in the program's directory,
// holding the launch settings and the game location.
class SavedSets final
{
public:
    SavedSets(LaunchSettings &settings, GameLocation &location, SettingsLocation &where, UserSeam &user);

    // The names of the set files found ("x.kzm" gives "x"), sorted as the
    // dialog's list shows them.
    QStringList FindSaves() const;
    // The same for any program directory, before the window exists.
    static QStringList findSavesIn(const QString &programDirectory, const PlatformFlavour &flavour);

    // Why a name cannot become a file name, or nothing when it can.
    static std::optional<QString> nameProblem(const QString &name);

    // Saves the current settings under the name and adds it to the list when
    // no entry equals it ignoring case. Refuses unusable names and reports a
    // failed write. An empty name does nothing.
    void save(const QString &name, QStringList &list);
    // The dialog's Load: the set's settings, keeping the current game location.
    void load(const QString &name);
    // A Saves menu entry: the set's game location, then its settings.
    void loadFromMenu(const QString &name);
    // Deletes the set's file; false (and the user told) when it could not be.
    bool remove(const QString &name);

private:
    // False, and the user told, when the set's file is there but cannot be read.
    bool readable(const QString &file);
    // The set's file as it stands on disk when one of any letter case is
    // there: the list treats names that differ only in case as one set, so
    // they must name one file. A new set's file takes the name as typed.
    QString setFile(const QString &name) const;

    LaunchSettings &m_settings;
    GameLocation &m_location;
    SettingsLocation &m_where;
    UserSeam &m_user;
};

} // namespace kzm
