#pragma once

#include <QObject>
#include <QString>

namespace kzm {

class SettingsLocation;
struct PlatformFlavour;

// The game directory and executable: the state of the game location dialog.
// It is created from the profile on first use, lives until the dialog is
// closed, and meanwhile is the location every other part reads.
class GameLocation final : public QObject
{
    Q_OBJECT

public:
    GameLocation(const SettingsLocation &settings, const PlatformFlavour &flavour, QObject *parent = nullptr);

    // txtPathName, txtExecutable and txtPath; each creates the state if needed.
    QString directory();
    QString executable();
    QString shownPath();
    // Whether the dialog's Close button shows (decided when the state was created).
    bool closeVisible();

    bool isLoaded() const { return m_loaded; }
    // The next load reads nothing (the first-run dialog shows empty fields).
    void setFirstRun(bool firstRun) { m_firstRun = firstRun; }
    // Creates the state from the profile file when it does not live yet.
    void ensureLoaded();
    // The dialog closed: the next use loads again.
    void discard();

    // Sets the three fields without storing them (Browse, a set loaded from the menu).
    void setFields(const QString &shownPath, const QString &executable, const QString &directory);
    // Stores "pth" then "exec" in the profile file; false when the write failed.
    bool store(QString *error = nullptr);

    const PlatformFlavour &flavour() const { return m_flavour; }
    QString profileFilePath() const;
    // The game directory the profile file holds now, read without creating
    // the state (work started ahead of the load step).
    QString storedDirectory() const;
    // directory + separator + parts joined by the separator, not resolved.
    QString pathUnderGame(std::initializer_list<QString> parts);

signals:
    void changed();

private:
    const SettingsLocation &m_settings;
    const PlatformFlavour &m_flavour;
    bool m_loaded = false;
    bool m_firstRun = false;
    bool m_closeVisible = false;
    QString m_shownPath;
    QString m_executable;
    QString m_directory;
};

} // namespace kzm
