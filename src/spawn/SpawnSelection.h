#pragma once

#include "platform/TextCodec.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kzm {

class BotsStore;
class LaunchSettings;
struct PlatformFlavour;

// A spawn text and the names that could not go into it: a name the console
// cannot carry even quoted (consoleFit) is left out and the user is told.
struct SpawnText
{
    QString text;
    QStringList leftOut;
};

// "sv bots" and the names; empty when no name was added.
SpawnText DMBotsCommand(const QStringList &bots);
// "cmd join <your team>", CR LF, "sv teams" and the names; empty when no team was added.
SpawnText DMTeamsCommand(const QString &yourTeam, const QStringList &teams);
// "sv redbots ...", CR LF, "sv bluebots ...", at most ten names a line; empty
// when neither side got a name.
SpawnText CTFCommand(const QStringList &red, const QStringList &blue);
// The whole content of launcher.cfg for a spawn text.
QByteArray launcherCfgBytes(const QString &text, TextEncoding encoding);

// The two spawn texts of the run and the file that carries the current one
// to the bot mod.
class SpawnSelection final : public QObject
{
    Q_OBJECT

public:
    // The store's reader empties the deathmatch text; the game type (optDM,
    // optCTF) and the mod directory (cmbGameDir) come from the settings.
    SpawnSelection(BotsStore &store, const LaunchSettings &settings, const PlatformFlavour &flavour,
                   QObject *parent = nullptr);

    // txtPathName of the game location, read when the file is written.
    void setGameDirectory(std::function<QString()> provider) { m_gameDirectory = std::move(provider); }

    const QString &DMSpawnCommand() const { return m_dm; }
    const QString &CTFSpawnCommand() const { return m_ctf; }
    void setDMSpawnCommand(const QString &text) { m_dm = text; }
    void setCTFSpawnCommand(const QString &text) { m_ctf = text; }

    // The text of the current game type: DM, else CTF, else empty.
    QString currentText() const;
    QString launcherCfgPath() const;

    // Replaces launcher.cfg atomically with the current text and CR LF; on
    // failure false, with the reason in *error when given.
    bool WriteLauncherCfg(QString *error = nullptr);

private:
    const BotsStore &m_store;
    const LaunchSettings &m_settings;
    const PlatformFlavour &m_flavour;
    std::function<QString()> m_gameDirectory;
    QString m_dm;
    QString m_ctf;
};

} // namespace kzm
