#pragma once

// The Join a Game window and the window of a hosted game's addresses come
// from a module of their own (src/net/module), loaded the first time one of
// them opens: the network library they stand on would otherwise be loaded,
// and paid for, at every start.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kzm {

class UserSeam;

struct JoinWindowSetup
{
    UserSeam *user = nullptr;
    QString profilePath; // where the servers the user added are kept
    // Starts the game connected to the address, in the mod directory given
    // (empty: the game's own).
    std::function<void(const QString &address, const QString &mod)> join;
    // Whether the local network is asked by broadcast (tests keep to the
    // servers they name on the loopback), and how long every query waits.
    bool broadcast = true;
    int timeoutMs = 2000;
};

class NetWindows
{
public:
    virtual ~NetWindows() = default;
    // A new Join a Game window, not shown yet.
    virtual QWidget *createJoinWindow(const JoinWindowSetup &setup, QWidget *parent) = 0;
    // The game started here, listening on port: listed in the Join window
    // and its addresses shown there; nothing: none.
    virtual void setHostedGame(QWidget *joinWindow, std::optional<quint16> port) = 0;
    // The port a game started with these extra command-line settings
    // listens on.
    virtual quint16 hostedPort(const QString &extraCommands) = 0;
    // Shows the addresses friends join a game hosted here at, in window, or
    // in a new one when it is null; the window shown.
    virtual QWidget *showHostedGame(QWidget *window, QWidget *parent, quint16 port, bool dedicated) = 0;
};

// What the module exports under the name NetWindowsEntryPoint.
using NetWindowsEntry = NetWindows *(*)();
inline constexpr char NetWindowsEntryPoint[] = "kzmNetWindows";

// The module's windows, loaded on the first call; null when the module
// cannot be loaded, *error then saying why.
NetWindows *loadNetWindows(QString *error = nullptr);
// Whether the module was loaded in this run.
bool netWindowsLoaded();

} // namespace kzm
