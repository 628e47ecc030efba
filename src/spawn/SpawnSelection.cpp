#include "spawn/SpawnSelection.h"

#include "bots/BotsStore.h"
#include "game/ConsoleText.h"
#include "launch/LaunchSettings.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFlavour.h"

namespace kzm {

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr int NamesPerLine = 10;

// Appends the names to a command, opening a continuation line (the command
// again) after every ten names.
// Appends command and the names that can reach the console; with a line limit,
// a full line starts a new one under the same command.
void appendNames(QString &text, const QString &command, const QStringList &names, SpawnText &out, int &added,
                 int perLine = NamesPerLine)
{
    text += command;
    int onLine = 0;
    for (const QString &name : names) {
        const auto quoted = consoleName(name);
        if (!quoted) {
            out.leftOut.append(name);
            continue;
        }
        if (perLine > 0 && onLine == perLine) {
            text += CrLf + command + QLatin1Char(' ') + *quoted;
            onLine = 1;
        } else {
            text += QLatin1Char(' ') + *quoted;
            ++onLine;
        }
        ++added;
    }
}

} // namespace

SpawnText DMBotsCommand(const QStringList &bots)
{
    SpawnText out;
    QString text;
    int added = 0;
    appendNames(text, QStringLiteral("sv bots"), bots, out, added, 0);
    if (added > 0)
        out.text = text;
    return out;
}

SpawnText DMTeamsCommand(const QString &yourTeam, const QStringList &teams)
{
    SpawnText out;
    QString join = QStringLiteral("cmd join ");
    if (const auto quoted = consoleName(yourTeam))
        join += *quoted;
    else
        out.leftOut.append(yourTeam);
    QString text = join + CrLf;
    int added = 0;
    appendNames(text, QStringLiteral("sv teams"), teams, out, added, 0);
    if (added > 0)
        out.text = text;
    return out;
}

SpawnText CTFCommand(const QStringList &red, const QStringList &blue)
{
    SpawnText out;
    QString text;
    int added = 0;
    appendNames(text, QStringLiteral("sv redbots"), red, out, added);
    text += CrLf;
    appendNames(text, QStringLiteral("sv bluebots"), blue, out, added);
    if (added > 0)
        out.text = text;
    return out;
}

QByteArray launcherCfgBytes(const QString &text, TextEncoding encoding)
{
    return encodeText(text + CrLf, encoding);
}

SpawnSelection::SpawnSelection(BotsStore &store, const LaunchSettings &settings,
                               const PlatformFlavour &flavour, QObject *parent)
    : QObject(parent), m_store(store), m_settings(settings), m_flavour(flavour)
{
    connect(&store, &BotsStore::parseStarted, this, [this] { m_dm.clear(); });
}

QString SpawnSelection::currentText() const
{
    if (m_settings.choice(FieldId::optDM))
        return m_dm;
    if (m_settings.choice(FieldId::optCTF))
        return m_ctf;
    return {};
}

QString SpawnSelection::launcherCfgPath() const
{
    const QString game = m_gameDirectory ? m_gameDirectory() : QString();
    return resolveForWrite(
        m_flavour.join({game, m_settings.text(FieldId::cmbGameDir), QStringLiteral("launcher.cfg")}),
        m_flavour);
}

bool SpawnSelection::WriteLauncherCfg(QString *error)
{
    // Written only into a plain folder directly inside the game directory.
    if (const std::optional<QString> fault = modDirectoryFault(m_settings.text(FieldId::cmbGameDir))) {
        if (error)
            *error = *fault;
        return false;
    }
    // The bot mod matches these names against bots.cfg byte for byte: both
    // files are written in one encoding.
    return writeFileAtomically(launcherCfgPath(), launcherCfgBytes(currentText(), m_store.encoding()), error);
}

} // namespace kzm
