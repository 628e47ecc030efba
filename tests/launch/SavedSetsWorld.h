#pragma once

#include "launch/LaunchSettings.h"
#include "launch/SavedSets.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"
#include "support/ScriptedUserSeam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kzm::test {

// The saved sets over a program directory of their own, with a stored game
// location and two maps offered.
struct SavedSetsWorld
{
    QTemporaryDir program;
    SettingsLocation where{program.path(), QLatin1Char('/')};
    GameLocation location{where, PlatformFlavour::posix()};
    LaunchSettings settings;
    ScriptedUserSeam user;
    SavedSets sets{settings, location, where, user};

    SavedSetsWorld()
    {
        settings.setOffered(FieldId::cmbMap, {QStringLiteral("base1"), QStringLiteral("q2dm2")});
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("pth"),
                          QStringLiteral("/games/q2"));
        WriteProfileValue(where.profileFilePath(), QStringLiteral("Path"), QStringLiteral("exec"),
                          QStringLiteral("quake2"));
    }
    // An empty file of that name in the program's directory.
    void touch(const QString &name)
    {
        QFile f(QDir(program.path()).filePath(name));
        f.open(QIODevice::WriteOnly);
    }
};

} // namespace kzm::test
