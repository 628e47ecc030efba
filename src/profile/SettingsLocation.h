#pragma once

#include <QString>

namespace kzm {

// The program's directory and the file that the settings reader and writer,
// the game-type rules, the mod list and the map list use right now: kzm.ini,
// except while a saved set is saved or loaded.
class SettingsLocation final
{
public:
    explicit SettingsLocation(QString programDirectory, QChar separator);

    const QString &programDirectory() const { return m_programDirectory; }
    QString profileFilePath() const;               // <program dir>/kzm.ini
    QString setFilePath(const QString &name) const; // <program dir>/<name>.kzm

    const QString &settingsFilePath() const { return m_settingsFilePath; }
    void pointAtProfile() { m_settingsFilePath = profileFilePath(); }
    void pointAt(const QString &path) { m_settingsFilePath = path; }

private:
    QString m_programDirectory;
    QChar m_separator;
    QString m_settingsFilePath;
};

} // namespace kzm
