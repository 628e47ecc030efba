#pragma once

#include "launch/CommandComposer.h"
#include "launch/LaunchFields.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace kzm {

class GameLocation;
class LaunchSettings;
class LaunchViewState;
class SettingsLocation;
class UserSeam;

// The reactions of the launch options: the dmflags word, the switch between
// deathmatch and CTF with its parking of the hidden values in the profile, the
// skill name, the frag-limit warnings, the small interlocks, and the three
// command texts, rebuilt after every change of an option.
//
// It listens to the settings model, so a value set by code (the settings
// reader, a saved set, these rules themselves) reacts like the user's change.
// The main window binds the view state and shows the texts; it calls
// command() itself only where no field changes (the bot skill list losing the
// focus, the Launch button).
class LaunchController final : public QObject
{
    Q_OBJECT

public:
    LaunchController(LaunchSettings &settings, LaunchViewState &view, GameLocation &location,
                     const SettingsLocation &where, UserSeam &user, QObject *parent = nullptr);

    // The composed texts as they stand after the last command().
    const CommandTexts &texts() const { return m_texts; }
    const QString &comLine() const { return m_texts.comLine; }       // txtComLine
    const QString &commander() const { return m_texts.commander; }   // txtCommander
    const QString &configLine() const { return m_texts.configLine; } // txtConfigLine
    const QStringList &omittedNames() const { return m_texts.omittedNames; }

    // DMFlagsTotal: the sum of the bit values of the set deathmatch-flag boxes.
    int dmFlagsTotal() const { return m_dmFlagsTotal; }

    // Command: rebuilds the three texts, then emits textsChanged().
    void command();
    // While held, command() only notes that the texts are due, and release
    // rebuilds them once: the load step sets every field in turn, and only
    // the texts at its end are ever read.
    void holdComposition() { m_held = true; }
    void releaseComposition();
    // flags: recomputes the dmflags word, then runs command().
    void flags();
    // CaptureSet: applies the selected game type, parking the values of the
    // other one in the profile that SettingsFilePath names now.
    void captureSet();
    // ShowSkillLevel: the caption of lblSkillLevel from cmbBotSkill.
    void showSkillLevel();

    // The skill name for a bot skill text: " " for anything but "0" to "3".
    static QString skillLevelName(const QString &skill);

signals:
    // After every command(), even when the texts came out the same: a rebuild
    // replaces edits made in the Command Line Editor.
    void textsChanged();

private:
    void onChanged(FieldId id);
    void onPicked(FieldId id);

    void gameTypeClicked(bool deathmatch);
    void cameraClicked();
    void captureLimitPicked();

    void restore(FieldId id, const QString &defaultValue);

    LaunchSettings &m_settings;
    LaunchViewState &m_view;
    GameLocation &m_location;
    const SettingsLocation &m_where;
    UserSeam &m_user;
    int m_dmFlagsTotal = 0;
    CommandTexts m_texts;
    bool m_held = false;
    bool m_due = false; // a command() came while held
};

} // namespace kzm
