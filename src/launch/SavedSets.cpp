/*
 * Saves, loads, lists and deletes named settings sets by borrowing the ordinary settings reader
 * and writer. The path that SettingsLocation holds is the shared state: it is pointed at the set's
 * file, WriteSettings or ReadSettings works on whatever it names, and afterwards it must name the
 * profile again, or later settings would go into the set. Saving puts it back itself, while
 * loading relies on ReadSettings to do so.
 */
#include "launch/SavedSets.h"

#include "launch/LaunchSettings.h"
#include "launch/SettingsStore.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/ReadOnlyFile.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace kzm {

namespace {
const QString kPath = QStringLiteral("Path");
const QString kExt = QStringLiteral(".kzm");

// The dialog's list keeps itself sorted ignoring case.
void sortLikeTheList(QStringList &names)
{
    // A stable sort keeps names that differ only in case in the order they came in, since the
    // comparison calls them equal.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}
} // namespace

SavedSets::SavedSets(LaunchSettings &settings, GameLocation &location, SettingsLocation &where, UserSeam &user)
    : m_settings(settings), m_location(location), m_where(where), m_user(user)
{
}

QStringList SavedSets::FindSaves() const
{
    return findSavesIn(m_where.programDirectory(), m_location.flavour());
}

QStringList SavedSets::findSavesIn(const QString &programDirectory, const PlatformFlavour &flavour)
{
    QStringList names;
    for (const QString &entry : listEntries(programDirectory, QStringLiteral("*.kzm"), flavour))
        names << entry.left(entry.indexOf(kExt, 0, Qt::CaseInsensitive));
    sortLikeTheList(names);
    return names;
}

QString SavedSets::setFile(const QString &name) const
{
    // A write goes to the existing entry of any case, as under the game
    // directory, and so does a read or a delete: one name, one file.
    return resolveForWrite(m_where.setFilePath(name), m_location.flavour());
}

// Tests only what a file name cannot hold: "my set" passes, "a/b" and a name with a tab do not. An
// empty name gives no problem here; save() turns it away before asking.
std::optional<QString> SavedSets::nameProblem(const QString &name)
{
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be used as the name of a saved set.").arg(name);
    for (QChar c : name) {
        if (QStringLiteral("\"*/:<>?\\|").contains(c) || c.unicode() < 32)
            return QStringLiteral("The name \"%1\" holds a character that cannot be part of a file name "
                                  "(\" * / : < > ? \\ | or a control character).")
                .arg(name);
    }
    return std::nullopt;
}

void SavedSets::save(const QString &name, QStringList &list)
{
    if (name.isEmpty())
        return;
    if (auto problem = nameProblem(name)) {
        m_user.message(QStringLiteral("Invalid name"), *problem, UserSeam::Icon::Warning);
        return;
    }
    const QString file = setFile(name);
    // Must come before WriteSettings, which takes no file name and writes to the path set here.
    m_where.pointAt(file);
    bool ok = WriteProfileValue(file, kPath, QStringLiteral("pth"), m_location.directory());
    // The call stands to the left of "&& ok" so that it runs even after an earlier write failed,
    // while ok still remembers the failure.
    ok = WriteProfileValue(file, kPath, QStringLiteral("exec"), m_location.executable()) && ok;
    QString reason;
    ok = WriteSettings(m_settings, m_location, m_where, &reason) && ok;
    // Done before the result is looked at, so a failed save leaves the path on the profile as
    // well.
    m_where.pointAtProfile();
    if (!ok) {
        // The reason comes from WriteSettings alone. When only the two single writes above failed
        // it is empty, and the message ends with a full stop instead.
        m_user.message(QStringLiteral("Error saving settings"),
                       QStringLiteral("KZM could not write %1%2")
                           .arg(QDir::toNativeSeparators(file), reason.isEmpty() ? QStringLiteral(".")
                                                                                 : QStringLiteral(": ") + reason),
                       UserSeam::Icon::Critical);
        return;
    }
    // Saving "Duel" while "duel" is listed overwrites that set's file, so a second entry would
    // show one file twice.
    const bool listed = std::any_of(list.begin(), list.end(), [&](const QString &entry) {
        return entry.toUpper() == name.toUpper();
    });
    if (!listed) {
        list << name;
        sortLikeTheList(list);
    }
}

bool SavedSets::readable(const QString &file)
{
    // A set that is there but no file KZM can read (a folder, a pipe, one far
    // too large) would load as every default, unsaid.
    const WholeFile set = inspectRegularFile(file);
    if (set.ok() || set.fault == FileFault::Missing)
        return true;
    m_user.message(QStringLiteral("Set not loaded"),
                   QStringLiteral("KZM could not read %1: %2").arg(QDir::toNativeSeparators(file), set.reason),
                   UserSeam::Icon::Critical);
    return false;
}

// The map list is taken as it stands, since no function to offer more maps is handed on: a stored
// map that is not offered is reported and replaced.
void SavedSets::load(const QString &name)
{
    if (!readable(setFile(name)))
        return;
    m_where.pointAt(setFile(name));
    ReadSettings(m_settings, m_where, m_user);
}

// Differs from load() in that the game location changes too. A set without these keys gets the
// platform's default directory and executable.
void SavedSets::loadFromMenu(const QString &name)
{
    const QString file = setFile(name);
    if (!readable(file))
        return;
    m_where.pointAt(file);
    const PlatformFlavour &flavour = m_location.flavour();
    // The location is read whole: a cut game directory would lock the user out.
    const QString exec =
        ReadProfileValue(file, kPath, QStringLiteral("exec"), flavour.defaultExecutable, flavour.longestPath);
    const QString pth =
        ReadProfileValue(file, kPath, QStringLiteral("pth"), flavour.defaultGameDirectory, flavour.longestPath);
    // The location has to be in place before the settings are read. Setting the mod there runs
    // reactions at once, and the config file list is built from the mod's folder under the game
    // directory.
    m_location.setFields(pth + flavour.separator + exec, exec, pth);
    ReadSettings(m_settings, m_where, m_user);
}

// A file that is already gone counts as deleted, so the result is false only when the file exists
// and its removal fails.
bool SavedSets::remove(const QString &name)
{
    const QString file = setFile(name);
    if (QFile::exists(file) && !QFile::remove(file)) {
        m_user.message(QStringLiteral("Error deleting save game"),
                       QStringLiteral("KZM could not delete %1.").arg(QDir::toNativeSeparators(file)),
                       UserSeam::Icon::Critical);
        return false;
    }
    return true;
}

} // namespace kzm
