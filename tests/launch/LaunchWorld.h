/*
 * Sets up the launch controller with the settings, view, game location and user seam that a test
 * can reach and change directly. The constructor fills in the game location, offers three maps and
 * puts tarvex in the mod box, after which a test changes a setting and reads the result from the
 * controller, the view or the files in the temporary directory.
 */
#pragma once

#include "launch/LaunchController.h"
#include "launch/LaunchSettings.h"
#include "launch/LaunchViewState.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/SettingsLocation.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"
#include "support/WorkedExamples.h"

#include <QFile>
#include <QTemporaryDir>

namespace kzm::test {

// The launch options with their rules wired, a profile in a temporary
// program directory and a game at C:\Quake2 (or the given place).
struct LaunchWorld
{
    explicit LaunchWorld(const PlatformFlavour &flavour = PlatformFlavour::windows(),
                         const QString &gameDirectory = QStringLiteral("C:\\Quake2"),
                         const QString &executable = QStringLiteral("quake2.exe"))
        : location(where, flavour)
    {
        // The first argument is the full path of the executable, joined with the flavour's own
        // separator.
        location.setFields(gameDirectory + flavour.separator + executable, executable, gameDirectory);
        for (const char *map : {"base1", "q2dm1", "q2ctf1"})
            settings.addOffered(FieldId::cmbMap, QString::fromLatin1(map));
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    }

    QString profilePath() const { return where.profileFilePath(); }

    QByteArray profileBytes() const
    {
        QFile f(where.settingsFilePath());
        // A file that cannot be opened gives an empty array, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    bool visible(LaunchViewState::Item item) const { return view.isOn(item); }

    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location;
    LaunchSettings settings;
    LaunchViewState view;
    ScriptedUserSeam user;
    // Must stay last: members are built in the order declared, and this one takes the five above
    // it.
    LaunchController controller{settings, view, location, where, user};
};

// Lines given with "/" between them, each ended by CR LF.
inline QString crlfLines(const QString &slashed)
{
    // "a / b" becomes "a", CR LF, "b", CR LF; a slash without spaces around it stays.
    return slashed.split(QStringLiteral(" / ")).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace kzm::test
