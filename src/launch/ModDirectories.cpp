/*
 * Keeps the mod box, the list of config files and the window caption in step with each other, and
 * stores the mods the user adds. The constructor hooks into the signals of LaunchSettings, so a
 * changed mod leads to onChanged and an entry chosen from the list leads to onPicked; both end in
 * DirConfigs and a new caption. Only a picked mod is checked for its game library, announced to
 * the user and followed by commandNeeded. The added mods live in numbered slots of the settings
 * file, which fillModList reads into the box and addGameDir fills.
 */
#include "launch/ModDirectories.h"

#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"
#include "platform/UserSeam.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <QDir>

namespace kzm {

namespace {

const QString kTarvex = QStringLiteral("tarvex");
const QString kGameDir = QStringLiteral("GameDir");
const QString kCrLf = QStringLiteral("\r\n");
// Shared by the loop that offers the stored mods and the loops that look for a duplicate or a free
// slot. All of them must use the same bound, or a mod could be stored in a slot that fillModList
// does not read.
constexpr int kModSlots = 10;

// Config files the game, the bot mod or this program run themselves.
const QStringList &neverOffered()
{
    static const QStringList names = {
        QStringLiteral("autoexec.cfg"), QStringLiteral("bots.cfg"),     QStringLiteral("config.cfg"),
        QStringLiteral("bots_600.cfg"), QStringLiteral("launcher.cfg"), QStringLiteral("default.cfg"),
        QStringLiteral("efe.cfg"),      QStringLiteral("kzm.cfg"),      QStringLiteral("kzmbots.cfg")};
    return names;
}

} // namespace

ModDirectories::ModDirectories(LaunchSettings &settings, GameLocation &location, SettingsLocation &where,
                               UserSeam &user, QObject *parent)
    : QObject(parent), m_settings(settings), m_location(location), m_where(where), m_user(user)
{
    // With this object as the context, both connections end when it is destroyed. The four
    // references are held, not owned, so what they refer to must outlive this object.
    connect(&m_settings, &LaunchSettings::changed, this, [this](FieldId id) { onChanged(index(id)); });
    connect(&m_settings, &LaunchSettings::picked, this, [this](FieldId id) { onPicked(index(id)); });
}

QString ModDirectories::captionFor(const QString &mod)
{
    return QStringLiteral("Tarvex Bot Launcher - ") + mod + QStringLiteral(" mod");
}

// The default is an empty string, so a slot that is absent and one that is blank look the same to
// the callers: nothing to offer, and free for a new mod.
QString ModDirectories::readMod(int n) const
{
    return ReadProfileValue(m_where.settingsFilePath(), kGameDir, QStringLiteral("Mod") + QString::number(n),
                            QString(), 49);
}

void ModDirectories::fillModList()
{
    // Faulty names are gathered over the whole loop, so the user gets one message with a line for
    // each instead of a message per slot. An empty or refused slot does not end the loop; later
    // slots still count.
    QStringList refused;
    for (int n = 1; n <= kModSlots; ++n) {
        const QString mod = readMod(n);
        if (mod.isEmpty())
            continue;
        // Picked, a name that is no plain folder would be written into kzm.cfg
        // and be the folder every launch writes to.
        if (const std::optional<QString> fault = modDirectoryFault(mod)) {
            refused << modDirectoryRefusedText(
                mod, QStringLiteral("kzm.ini (Mod") + QString::number(n) + u')', *fault);
            continue;
        }
        m_settings.addOffered(FieldId::cmbGameDir, mod);
    }
    if (!refused.isEmpty())
        m_user.message(modDirectoryRefusedTitle(), refused.join(kCrLf), UserSeam::Icon::Warning);
}

void ModDirectories::DirConfigs()
{
    // The chosen config file is dropped together with the list, since it belonged to the directory
    // listed before. A caller that sets both must therefore set the mod first and the config file
    // after it, or the config file is lost here.
    m_settings.clearOffered(FieldId::cmbConfigFiles);
    m_settings.setText(FieldId::cmbConfigFiles, QString());
    const PlatformFlavour &flavour = m_location.flavour();
    const QString mod = m_settings.text(FieldId::cmbGameDir);
    QStringList names;
    // Before the settings are read the box holds no mod yet: there is no mod
    // directory to list (the game directory itself is not one), nor in a name
    // typed that is no plain folder name ("..", "a/b").
    const QStringList entries = mod.isEmpty() || modDirectoryFault(mod)
                                    ? QStringList()
                                    : listEntries(m_location.pathUnderGame({mod}) + flavour.separator,
                                                  QStringLiteral("*.cfg"), flavour);
    for (const QString &entry : entries) {
        if (neverOffered().contains(entry))
            continue;
        // The cut ignores case, so an entry "duel.CFG" is offered as "duel". The names to leave
        // out are compared before this, while the entry still has its extension.
        const int cut = entry.indexOf(QLatin1String(".cfg"), 0, Qt::CaseInsensitive);
        names << entry.left(cut);
    }
    // A file "exec" cannot be given is not offered.
    names = keepConsoleNames(std::move(names), m_location.pathUnderGame({mod}), u".cfg");
    names << QString(); // the sorted list shows it first: no extra config file
    m_settings.setOffered(FieldId::cmbConfigFiles, names);
}

// Lists the entries that begin with "game" and accepts the mod as soon as one of them is a library
// name of this platform and exists as a file. A missing or empty directory simply gives no match,
// hence false.
bool ModDirectories::isModInstalled(const QString &mod)
{
    const PlatformFlavour &flavour = m_location.flavour();
    const QString dir = m_location.pathUnderGame({mod});
    // The name as the file system reports it must match exactly.
    for (const QString &entry : listEntries(dir, QStringLiteral("game*"), flavour))
        if (flavour.modLibraryNames.contains(entry) && FileExists(resolveForRead(dir, flavour) + QLatin1Char('/') + entry))
            return true;
    return false;
}

void ModDirectories::onChanged(int field)
{
    if (field != index(FieldId::cmbGameDir))
        return;
    const QString mod = m_settings.text(FieldId::cmbGameDir);
    // An emptied box falls back to the default mod. The nested reaction has then already rebuilt
    // the config list and sent the caption, so going on from here would repeat both with an empty
    // name.
    if (mod.isEmpty()) {
        m_settings.setText(FieldId::cmbGameDir, kTarvex); // runs this reaction again
        return;
    }
    DirConfigs();
    emit captionChanged(captionFor(mod));
}

void ModDirectories::onPicked(int field)
{
    if (field != index(FieldId::cmbGameDir))
        return;
    // The picked entry is already the box's text, because picked() follows the setting of the
    // value. A mod that fails the check below therefore stays in the box, but the command line is
    // not recomposed for it.
    const QString mod = m_settings.text(FieldId::cmbGameDir);
    if (!isModInstalled(mod)) {
        m_user.message(QStringLiteral("Error finding directory contents"),
                       QStringLiteral("KZM cannot find the ") + mod +
                           QStringLiteral(" directory or the Mod isn't installed") + kCrLf +
                           QStringLiteral("completely. Please install the mod or choose a different mod."),
                       UserSeam::Icon::Critical);
        return;
    }
    if (mod == kTarvex) {
        m_user.message(QStringLiteral("Switching Mod Directories"),
                       QStringLiteral("KZM will now read all the files from the tarvex directory."),
                       UserSeam::Icon::Information);
    } else {
        m_user.message(QStringLiteral("Switching Mod Directories"),
                       QStringLiteral("KZM will now read files from the ") + mod +
                           QStringLiteral(" directory. The bots.cfg will still be") + kCrLf +
                           QStringLiteral("read from the Tarvex directory and then copied to the ") + mod +
                           QStringLiteral(" directory."),
                       UserSeam::Icon::Information);
    }
    // Picking the entry that is already selected changes no value, so onChanged does not run for
    // it. Rebuilding here means that such a pick still reads the directory afresh.
    DirConfigs();
    emit commandNeeded();
    emit captionChanged(captionFor(mod));
}

// Goes from the cheap refusals to the question and only then to the write, so nothing is stored
// until the user has agreed. Each outcome shows its own message, except a "no" to the question.
void ModDirectories::addGameDir()
{
    const QString name = m_settings.text(FieldId::cmbGameDir);
    // The default mod is offered without having a slot, so the search through the slots below
    // would not find it.
    if (name == kTarvex) {
        m_user.message(QStringLiteral("Tarvex already exists on list"),
                       name + QStringLiteral(" is already in the Game Directory drop down list by default."),
                       UserSeam::Icon::Warning);
        return;
    }
    if (name.isEmpty()) {
        m_user.message(QStringLiteral("No text was entered"),
                       QStringLiteral("No text was entered to add to the list."), UserSeam::Icon::Warning);
        return;
    }
    if (const std::optional<QString> fault = modDirectoryFault(name)) {
        m_user.message(modDirectoryRefusedTitle(),
                       modDirectoryRefusedText(name, QStringLiteral("the box"), *fault),
                       UserSeam::Icon::Warning);
        return;
    }
    // Every slot is compared before a free one is sought, because the slots may have gaps. With
    // Mod1 empty and Mod3 holding the name, a single combined loop would store it a second time in
    // Mod1.
    for (int n = 1; n <= kModSlots; ++n) {
        if (readMod(n) == name) {
            m_user.message(QStringLiteral("Mod already exists on list"),
                           name + QStringLiteral(" is already in the Game Directory drop down list."),
                           UserSeam::Icon::Warning);
            return;
        }
    }
    if (!m_user.askYesNo(QStringLiteral("Confirm add mod to list"),
                         QStringLiteral("You are about to add ") + name + QStringLiteral(" to the list. Are you sure?"),
                         UserSeam::Icon::Question, false))
        return;
    // The first free slot is taken, not the one after the last. With "a" in Mod1, Mod2 empty and
    // "b" in Mod3, a new "c" goes to Mod2. Both ways out of a free slot return, so the message
    // after the loop is reached only when every slot is taken.
    for (int n = 1; n <= kModSlots; ++n) {
        if (!readMod(n).isEmpty())
            continue;
        QString reason;
        if (!WriteProfileValue(m_where.settingsFilePath(), kGameDir, QStringLiteral("Mod") + QString::number(n),
                               name, &reason)) {
            // Offered now, it would be gone at the next start.
            m_user.message(QStringLiteral("Mod not added"),
                           name + QStringLiteral(" could not be added to the list: ") + reason,
                           UserSeam::Icon::Critical);
            return;
        }
        m_settings.addOffered(FieldId::cmbGameDir, name);
        m_user.message(QStringLiteral("Adding a new mod"),
                       name + QStringLiteral(" has been added to the Game Directory drop down list."),
                       UserSeam::Icon::Information);
        return;
    }
    m_user.message(QStringLiteral("Mod limit has been reached"),
                   QStringLiteral("The Mod add limit has been reached. Please remove some mods from the kzm.ini "
                                  "before you add more."),
                   UserSeam::Icon::Warning);
}

} // namespace kzm
