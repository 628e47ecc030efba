#pragma once

#include "net/ServerBrowser.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kzm {

class UserSeam;

namespace net {

// "Join a Game": the servers on the local network, those the user added and
// the game started here, each with its name, map, players and round trip;
// the selected one's settings and players; Join starts the game connected to
// it. Not modal: it refreshes while it is open.
class JoinGameWindow final : public QDialog
{
    Q_OBJECT

public:
    struct Setup
    {
        UserSeam &user;
        QString profilePath; // where the added servers are kept
        // Starts the game connected to the address, in the mod directory
        // given (empty: the game's own), as a launch does.
        std::function<void(const QString &address, const QString &mod)> join;
        ServerBrowser::Options options = {};
        int refreshIntervalMs = 15000;
    };

    explicit JoinGameWindow(Setup setup, QWidget *parent = nullptr);

    ServerBrowser &browser() { return m_browser; }
    // The game started here: listed, and its addresses shown for friends.
    void setHostedGame(std::optional<quint16> port, const QStringList &addresses);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showServers();
    void selectionChanged();
    void showStatus(int row, const ServerStatus &status);
    void clearStatus(const QString &why);
    void addServer();
    void removeServer();
    void joinSelected();
    int selectedRow() const;
    void saveAdded();

    Setup m_setup;
    ServerBrowser m_browser;
    QList<ServerAddress> m_added;
    QTimer m_refreshTimer;
    QTreeWidget *m_servers;
    QTreeWidget *m_settings;
    QTreeWidget *m_players;
    QLineEdit *m_address;
    QPushButton *m_add;
    QPushButton *m_remove;
    QPushButton *m_refresh;
    QPushButton *m_join;
    QLabel *m_hint;
    QLabel *m_hostedLabel;
    QLineEdit *m_hosted;
    // The status shown, and the row it is of.
    int m_statusRow = -1;
    std::optional<ServerStatus> m_status;
};

} // namespace net
} // namespace kzm
