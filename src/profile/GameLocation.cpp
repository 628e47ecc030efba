/*
 * Keeps the game directory and executable in memory, loaded from the profile file on first use.
 * setFields changes memory only, store writes it to the file, and discard makes the next use load
 * afresh, dropping whatever was not stored. Loading and storing emit no signal.
 */
#include "profile/GameLocation.h"

#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

namespace kzm {

namespace {
const QString kPath = QStringLiteral("Path");
const QString kPrompt = QStringLiteral("Browse to locate the Q2 Executable");
} // namespace

// Both references are kept, so settings and flavour must outlive this object.
GameLocation::GameLocation(const SettingsLocation &settings, const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_settings(settings), m_flavour(flavour)
{
}

void GameLocation::ensureLoaded()
{
    if (m_loaded)
        return;
    const QString profile = m_settings.profileFilePath();
    QString exec;
    QString pth;
    if (!m_firstRun) {
        // The location always comes from kzm.ini, whatever file the settings use now.
        exec = ReadProfileValue(profile, kPath, QStringLiteral("exec"), m_flavour.defaultExecutable,
                                m_flavour.longestPath);
        pth = storedDirectory();
    }
    // The first-run flag serves one load: after a discard the next load reads the file again.
    m_firstRun = false;
    // With separator "\", "C:\Q2" and "q2.exe" show as "C:\Q2\q2.exe"; two empty fields leave the
    // lone separator, which the prompt replaces.
    m_shownPath = pth + m_flavour.separator + exec;
    if (m_shownPath == QString(m_flavour.separator))
        m_shownPath = kPrompt;
    m_executable = exec;
    m_directory = pth;
    m_closeVisible = FileExists(profile);
    m_loaded = true;
}

// Fields set but not yet stored do not show here. ensureLoaded reads through this too, so both use
// the same key, default and length limit.
QString GameLocation::storedDirectory() const
{
    return ReadProfileValue(m_settings.profileFilePath(), kPath, QStringLiteral("pth"),
                            m_flavour.defaultGameDirectory, m_flavour.longestPath);
}

QString GameLocation::directory()
{
    ensureLoaded();
    return m_directory;
}

QString GameLocation::executable()
{
    ensureLoaded();
    return m_executable;
}

QString GameLocation::shownPath()
{
    ensureLoaded();
    return m_shownPath;
}

bool GameLocation::closeVisible()
{
    ensureLoaded();
    return m_closeVisible;
}

void GameLocation::discard()
{
    // Cleared before the signal, so a slot that reads a field already gets the reloaded value.
    m_loaded = false;
    emit changed();
}

void GameLocation::setFields(const QString &shownPath, const QString &executable, const QString &directory)
{
    // Loading first matters: otherwise the next getter would load and overwrite the fields set
    // here.
    ensureLoaded();
    m_shownPath = shownPath;
    m_executable = executable;
    m_directory = directory;
    emit changed();
}

bool GameLocation::store(QString *error)
{
    ensureLoaded();
    // The two writes in one: a directory the file cannot hold leaves both out.
    ProfileBatch batch(m_settings.profileFilePath());
    // The shown path is not stored; a load rebuilds it from these two.
    batch.write(kPath, QStringLiteral("pth"), m_directory);
    batch.write(kPath, QStringLiteral("exec"), m_executable);
    return batch.commit(error);
}

QString GameLocation::profileFilePath() const
{
    return m_settings.profileFilePath();
}

// With "C:\Q2" and the parts "baseq2" and "maps" this gives "C:\Q2\baseq2\maps"; without parts,
// the directory alone.
QString GameLocation::pathUnderGame(std::initializer_list<QString> parts)
{
    QString out = directory();
    for (const QString &p : parts)
        out += m_flavour.separator + p;
    return out;
}

} // namespace kzm
