// The network module: the Join a Game window and the hosted game's window,
// with everything of Qt Network they use. Loaded by loadNetWindows
// (app/ui/NetWindows.h) the first time one of them opens.

#include "app/ui/NetWindows.h"
#include "net/HostedGame.h"
#include "net/ServerAddress.h"
#include "net/ui/HostedGameWindow.h"
#include "net/ui/JoinGameWindow.h"

#include <QtGlobal>

namespace kzm::net {

namespace {

class Windows final : public NetWindows
{
public:
    QWidget *createJoinWindow(const JoinWindowSetup &setup, QWidget *parent) override
    {
        JoinGameWindow::Setup s{*setup.user, setup.profilePath, setup.join};
        if (!setup.broadcast)
            s.options.broadcast = QHostAddress();
        s.options.timeoutMs = setup.timeoutMs;
        return new JoinGameWindow(std::move(s), parent);
    }

    void setHostedGame(QWidget *joinWindow, std::optional<quint16> port) override
    {
        if (auto *join = qobject_cast<JoinGameWindow *>(joinWindow))
            join->setHostedGame(port, port ? hostedGameAddresses(*port) : QStringList());
    }

    quint16 hostedPort(const QString &extraCommands) override { return net::hostedPort(extraCommands); }

    QWidget *showHostedGame(QWidget *window, QWidget *parent, quint16 port, bool dedicated) override
    {
        auto *hosted = qobject_cast<HostedGameWindow *>(window);
        if (!hosted)
            hosted = new HostedGameWindow(parent);
        hosted->setAddresses(port, hostedGameAddresses(port), dedicated);
        hosted->show();
        return hosted;
    }
};

} // namespace

} // namespace kzm::net

extern "C" Q_DECL_EXPORT kzm::NetWindows *kzmNetWindows()
{
    static kzm::net::Windows windows;
    return &windows;
}
