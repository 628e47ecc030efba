#pragma once

#include "support/QtPrinters.h"
#include "support/ScriptedUserSeam.h"

#include "launch/LaunchSettings.h"
#include "maps/MapCatalogue.h"
#include "maps/MapListState.h"
#include "platform/PlatformFlavour.h"
#include "profile/GameLocation.h"
#include "profile/ProfileFile.h"
#include "profile/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kzm::test {

// A program directory with kzm.ini and a game tree, both in one temporary
// directory, and the objects the map code works with.
class MapsTestWorld
{
public:
    explicit MapsTestWorld(const PlatformFlavour &chosen = PlatformFlavour::posix())
        : flavour(chosen), m_program(m_dir.filePath(QStringLiteral("program"))),
          m_game(m_dir.filePath(QStringLiteral("quake2"))), location(m_program, flavour.separator),
          game(location, flavour), catalogue(settings, game, flavour)
    {
        QDir().mkpath(m_program);
        QDir().mkpath(m_game);
        location.pointAtProfile();
        ini(QStringLiteral("Path"), QStringLiteral("pth"), m_game);
        ini(QStringLiteral("Path"), QStringLiteral("exec"), QStringLiteral("quake2"));
        // As the settings read leaves it by default.
        settings.setText(FieldId::cmbGameDir, QStringLiteral("tarvex"));
    }

    const PlatformFlavour &flavour;

    QString gameDir() const { return m_game; }
    QString iniPath() const { return location.profileFilePath(); }
    QString gamePath(const QString &relative) const { return m_game + QLatin1Char('/') + relative; }

    void ini(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(WriteProfileValue(iniPath(), section, key, value));
    }
    QString iniValue(const QString &section, const QString &key, int limit = 200) const
    {
        return ReadProfileValue(iniPath(), section, key, QStringLiteral("<missing>"), limit);
    }
    // Bytes as another program left them, which need not be UTF-8.
    void appendToIni(const QByteArray &bytes)
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(bytes);
    }
    QByteArray iniBytes() const
    {
        QFile f(iniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Creates a file (and its directories) under the game directory.
    void touch(const QString &relative, const QByteArray &bytes = {})
    {
        const QString path = gamePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void mkdir(const QString &relative) { QDir().mkpath(gamePath(relative)); }
    QByteArray read(const QString &relative) const
    {
        QFile f(gamePath(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Start-up's catalogue build, with the dialog state created on its first use.
    void buildCatalogue()
    {
        catalogue.DirMaps([this]() -> MapListState & { return mapList(); });
    }
    MapListState &mapList()
    {
        if (!state)
            state = std::make_unique<MapListState>(catalogue, location, user);
        return *state;
    }
    // The dialog closed through its frame; the next use creates it again.
    void discardMapList() { state.reset(); }
    // A new run over the same files.
    void restart()
    {
        state.reset();
        settings.resetToInitial();
        game.discard();
    }

    QStringList maps() const { return settings.offered(FieldId::cmbMap); }
    qsizetype countOf(const QString &name) const { return maps().count(name); }

    // Selects a map, offering it first when needed.
    void select(const QString &name)
    {
        if (!maps().contains(name))
            settings.addOffered(FieldId::cmbMap, name);
        ASSERT_TRUE(settings.setText(FieldId::cmbMap, name));
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
    QString m_game;

public:
    SettingsLocation location;
    GameLocation game;
    LaunchSettings settings;
    ScriptedUserSeam user;
    MapCatalogue catalogue;
    std::unique_ptr<MapListState> state;
};

} // namespace kzm::test
