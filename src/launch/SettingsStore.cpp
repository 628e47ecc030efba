/*
 * Moves the launch settings between LaunchSettings and the settings file that SettingsLocation
 * names at that moment. Writing checks the mod name, gathers the keys in one batch and commits
 * them together. Reading goes key by key, turns the stored text into the kind of value the field
 * takes and sets it through LaunchSettings, so the signals and their reactions run in between.
 * That makes the order of the keys part of the behaviour, and reading ends with the path back on
 * the profile.
 */
#include "launch/SettingsStore.h"

#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "platform/UserSeam.h"
#include "platform/WriteFailure.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <QFileInfo>

#include <cmath>
#include <optional>

namespace kzm {

namespace {

const QString kSave = QStringLiteral("Save");

// A stored number as the check box takes it: a whole number (a fraction is
// rounded), refused when it is no number at all.
std::optional<int> storedNumber(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Whole numbers take the direct way; only other text is tried as a fraction. "1.5" and "2.5"
    // both give 2, because a half goes to the even neighbour.
    const int whole = t.toInt(&ok);
    if (ok)
        return whole;
    const double d = t.toDouble(&ok);
    // The bound keeps the conversion to int below within range. "3000000000" does not fit an int,
    // parses as a double and is refused here, as are infinity and NaN.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 1e9)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(d)); // round half to even
}

// Accepts the words in any letter case and numbers as well: "true" and "-1" are on, "0" is off,
// and "0.4" is off because it rounds to 0 first. Other text gives no value, and the caller leaves
// the choice alone.
std::optional<bool> storedOnOff(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (auto n = storedNumber(t))
        return *n != 0;
    return std::nullopt;
}

void readMap(LaunchSettings &settings, const QString &stored, UserSeam &user,
             const std::function<void()> &offerEveryMap)
{
    // The extra maps are asked for only when the stored one is not offered yet, and the list is
    // then searched again, since the call may have added it.
    if (!settings.offered(FieldId::cmbMap).contains(stored) && offerEveryMap)
        offerEveryMap();
    if (settings.offered(FieldId::cmbMap).contains(stored)) {
        settings.setText(FieldId::cmbMap, stored);
        return;
    }
    user.message(QStringLiteral("Error finding map on the map drop down list"),
                 QStringLiteral("KZM cannot locate the previously saved map. All you need to do is choose\r\n"
                                "a new map. The previous map must have been removed from the Map List."),
                 UserSeam::Icon::Warning);
    if (!settings.setText(FieldId::cmbMap, QStringLiteral("base1")))
        settings.setText(FieldId::cmbMap, QString()); // only when the catalogue was never built
}

} // namespace

bool WriteSettings(const LaunchSettings &settings, GameLocation &location, const SettingsLocation &where,
                   QString *error)
{
    // Read back, a mod directory that is no plain folder name would be refused.
    const QString &mod = settings.text(FieldId::cmbGameDir);
    // Checked before the batch exists, so a refused mod name leaves the file as it was.
    if (const std::optional<QString> fault = modDirectoryFault(mod)) {
        if (error)
            *error = modDirectoryRefusedText(mod, QStringLiteral("the box"), *fault);
        return false;
    }
    ProfileBatch batch(where.settingsFilePath());
    batch.write(QStringLiteral("Path"), QStringLiteral("pth"), location.directory());
    batch.write(QStringLiteral("Path"), QStringLiteral("exec"), location.executable());
    for (FieldId id : fieldWriteOrder())
        batch.write(kSave, QString::fromLatin1(fieldDef(id).key), settings.storedForm(id));
    return batch.commit(error);
}

void ReadSettings(LaunchSettings &settings, SettingsLocation &where, UserSeam &user,
                  const std::function<void()> &offerEveryMap)
{
    // A key whose reaction resets another field has to come before that field. A new cmbGameDir,
    // for example, makes ModDirectories empty cmbConfigFiles, so a config file set earlier would
    // be lost.
    for (FieldId id : fieldReadOrder()) {
        const FieldDef &f = fieldDef(id);
        // Each read goes to the file named now: a reaction of the previous key
        // may have written to it (the game-type rules park values there).
        const QString stored = ReadProfileValue(where.settingsFilePath(), kSave, QString::fromLatin1(f.key),
                                                f.readDefault, f.readLimit);
        switch (f.kind) {
        case FieldKind::Check:
            // A number outside the three check states is skipped and the box keeps its present
            // state: "2" is set, "3" and "-1" are not.
            if (auto n = storedNumber(stored); n && *n >= 0 && *n <= 2)
                settings.setCheck(id, *n);
            break;
        case FieldKind::Choice:
            if (auto on = storedOnOff(stored))
                settings.setChoice(id, *on);
            break;
        case FieldKind::FixedList:
            if (id == FieldId::cmbMap)
                readMap(settings, stored, user, offerEveryMap);
            else if (settings.offered(id).contains(stored))
                settings.setText(id, stored); // anything else is refused
            break;
        case FieldKind::EditableList:
        case FieldKind::Text:
            if (const std::optional<QString> fault =
                    id == FieldId::cmbGameDir ? modDirectoryFault(stored) : std::nullopt) {
                user.message(
                    modDirectoryRefusedTitle(),
                    modDirectoryRefusedText(stored, QFileInfo(where.settingsFilePath()).fileName(), *fault),
                    UserSeam::Icon::Warning);
                // The mod falls back to its default instead of keeping the present one, and the
                // break keeps the refused text from being set below.
                settings.setText(id, f.readDefault);
                break;
            }
            settings.setText(id, stored);
            break;
        }
    }
    where.pointAtProfile();
}

bool SaveSettingsToProfile(const LaunchSettings &settings, GameLocation &location, SettingsLocation &where,
                           UserSeam &user)
{
    where.pointAtProfile();
    QString reason;
    // WriteSettings shows nothing itself and only hands back the reason, so the user is told here,
    // once for each failed save.
    if (WriteSettings(settings, location, where, &reason))
        return true;
    user.message(QStringLiteral("Error saving settings"), writeFailureText(where.profileFilePath(), reason),
                 UserSeam::Icon::Critical);
    return false;
}

} // namespace kzm
