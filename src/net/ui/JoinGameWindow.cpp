/*
 * Shows the browser's servers in a table, with the settings and players of the selected one below,
 * and hands the chosen server to the join callback. The browser's signals drive the display:
 * showServers mirrors its rows by index, and showStatus fills the details for the selected row.
 * Selecting a row drops the stored status and asks for a new one, and joining needs that answer
 * because the game directory comes from it. Edits to the added servers go through saveAdded, which
 * writes the list, gives it to the browser and starts a round. Periodic rounds run only between
 * showEvent and hideEvent.
 */
#include "net/ui/JoinGameWindow.h"

#include "net/ServerBook.h"
#include "platform/UserSeam.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kzm::net {

namespace {

// The values are column indexes of the server table, so their order must match the header labels
// given to it in the constructor.
enum Column { Name, Address, Map, Players, Ping };

// Fills the Ping column: a round trip such as "42 ms" for a server that answered, otherwise words
// for why there is no time to show.
QString stateText(const ServerBrowser::Server &s)
{
    using State = ServerBrowser::State;
    switch (s.state) {
    case State::Waiting:
        return QStringLiteral("asking...");
    case State::Answered:
        return QString::number(s.roundTripMs) + QStringLiteral(" ms");
    case State::Silent:
        return QStringLiteral("no answer");
    case State::WrongVersion:
        return QStringLiteral("other version");
    case State::NotFound:
        return QStringLiteral("address not found");
    }
    return {};
}

QTreeWidget *tree(QWidget *parent, const char *name, const QString &accessible, const QStringList &headers)
{
    auto *t = new QTreeWidget(parent);
    t->setObjectName(QLatin1String(name));
    t->setAccessibleName(accessible);
    t->setRootIsDecorated(false);
    // Lets Qt measure one row for all of them, which holds as long as the rows are single lines of
    // text in one font.
    t->setUniformRowHeights(true);
    t->setHeaderLabels(headers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    return t;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // The buddy takes the focus when the shortcut marked by & in the label's text is pressed.
    l->setBuddy(buddy);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter in the address field would
    // then press one of them as well as adding the server.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The browser takes its options from m_setup because setup has been moved from by then.
JoinGameWindow::JoinGameWindow(Setup setup, QWidget *parent)
    : QDialog(parent), m_setup(std::move(setup)), m_browser(m_setup.options, this)
{
    setObjectName(QStringLiteral("frmJoinGame"));
    setWindowTitle(QStringLiteral("Join a Game"));
    // Qt::Window keeps this a window of its own even with a parent, and the other flags name the
    // title bar buttons it gets.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setModal(false);

    m_servers = tree(this, "lstServers", QStringLiteral("Servers"),
                     {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Map"),
                      QStringLiteral("Players"), QStringLiteral("Ping")});
    m_servers->header()->setSectionResizeMode(Name, QHeaderView::Stretch);
    // Leaves Name as the one column that takes up spare width; by default the last section, Ping,
    // would stretch too.
    m_servers->header()->setStretchLastSection(false);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("txtServerAddress"));
    m_address->setAccessibleName(QStringLiteral("Server address"));
    m_address->setPlaceholderText(QStringLiteral("host or host:port"));
    // Room for a host name of 253 characters and 6 more for a colon and a port of up to five
    // digits, as in ":27910".
    m_address->setMaxLength(253 + 6);
    m_add = button(this, "cmdAddServer", QStringLiteral("&Add"));
    m_remove = button(this, "cmdRemoveServer", QStringLiteral("&Remove"));
    m_remove->setEnabled(false);
    m_refresh = button(this, "cmdRefresh", QStringLiteral("Re&fresh"));
    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("lblFirewallHint"));
    m_hint->setWordWrap(true);
    m_hint->hide();
    m_settings = tree(this, "lstServerSettings", QStringLiteral("Server settings"),
                      {QStringLiteral("Setting"), QStringLiteral("Value")});
    m_players = tree(this, "lstPlayers", QStringLiteral("Players"),
                     {QStringLiteral("Name"), QStringLiteral("Frags"), QStringLiteral("Ping")});
    m_hosted = new QLineEdit(this);
    m_hosted->setObjectName(QStringLiteral("txtHostedGame"));
    m_hosted->setAccessibleName(QStringLiteral("Your game's addresses"));
    m_hosted->setReadOnly(true);
    m_hostedLabel = label(this, "lblHostedGame", QStringLiteral("Your &game:"), m_hosted);
    m_hostedLabel->hide();
    m_hosted->hide();
    m_join = button(this, "cmdJoin", QStringLiteral("&Join"));
    m_join->setEnabled(false);
    auto *close = button(this, "cmdClose", QStringLiteral("&Close"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label(this, "lblServers", QStringLiteral("&Servers:"), m_servers));
    layout->addWidget(m_servers, 3);
    auto *adding = new QHBoxLayout;
    adding->addWidget(label(this, "lblServerAddress", QStringLiteral("A&ddress:"), m_address));
    adding->addWidget(m_address, 1);
    adding->addWidget(m_add);
    adding->addWidget(m_remove);
    adding->addWidget(m_refresh);
    layout->addLayout(adding);
    layout->addWidget(m_hint);
    auto *details = new QGridLayout;
    details->addWidget(label(this, "lblServerSettings", QStringLiteral("Se&ttings:"), m_settings), 0, 0);
    details->addWidget(label(this, "lblPlayers", QStringLiteral("&Players:"), m_players), 0, 1);
    details->addWidget(m_settings, 1, 0);
    details->addWidget(m_players, 1, 1);
    layout->addLayout(details, 2);
    auto *hosted = new QHBoxLayout;
    hosted->addWidget(m_hostedLabel);
    hosted->addWidget(m_hosted, 1);
    layout->addLayout(hosted);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_join);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(640, 480);

    // Each call places its second widget right after its first, so the pairs must stay chained:
    // the end of one is the start of the next.
    setTabOrder(m_servers, m_address);
    setTabOrder(m_address, m_add);
    setTabOrder(m_add, m_remove);
    setTabOrder(m_remove, m_refresh);
    setTabOrder(m_refresh, m_settings);
    setTabOrder(m_settings, m_players);
    setTabOrder(m_players, m_hosted);
    setTabOrder(m_hosted, m_join);
    setTabOrder(m_join, close);

    // Only the interval is set here; showEvent starts the timer.
    m_refreshTimer.setInterval(m_setup.refreshIntervalMs);
    connect(&m_refreshTimer, &QTimer::timeout, &m_browser, &ServerBrowser::refresh);
    connect(&m_browser, &ServerBrowser::serversChanged, this, &JoinGameWindow::showServers);
    // The end of a round updates the firewall hint both ways, so a later round with an answer
    // hides it again.
    connect(&m_browser, &ServerBrowser::refreshFinished, this, [this] {
        m_hint->setVisible(m_browser.nothingAnswered());
        if (m_browser.nothingAnswered())
            m_hint->setText(
                QStringLiteral("No game answered. If one is running on your network, a firewall may "
                               "be blocking the game's port (UDP 27910) here or on that machine."));
        // The selected server's players change as the game goes on.
        if (selectedRow() >= 0)
            m_browser.queryStatus(selectedRow());
    });
    connect(&m_browser, &ServerBrowser::statusReceived, this, &JoinGameWindow::showStatus);
    // A missed answer leaves details already shown for this row in place, and Join stays enabled.
    // The message appears only when the selected row has had no status since it was selected.
    connect(&m_browser, &ServerBrowser::statusFailed, this, [this](int row) {
        if (row == selectedRow() && !(m_status && m_statusRow == row))
            clearStatus(QStringLiteral("The server did not answer."));
    });
    connect(m_servers, &QTreeWidget::itemSelectionChanged, this, &JoinGameWindow::selectionChanged);
    // Activation bypasses the Join button and its disabled state, so joinSelected checks for
    // itself that a status is there.
    connect(m_servers, &QTreeWidget::itemActivated, this, &JoinGameWindow::joinSelected);
    connect(m_add, &QPushButton::clicked, this, &JoinGameWindow::addServer);
    connect(m_address, &QLineEdit::returnPressed, this, &JoinGameWindow::addServer);
    connect(m_remove, &QPushButton::clicked, this, &JoinGameWindow::removeServer);
    connect(m_refresh, &QPushButton::clicked, &m_browser, &ServerBrowser::refresh);
    connect(m_join, &QPushButton::clicked, this, &JoinGameWindow::joinSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // Done after the connections, so that a serversChanged raised by setAddedServers reaches
    // showServers.
    m_added = readAddedServers(m_setup.profilePath);
    m_browser.setAddedServers(m_added);
}

// Passes the port to the browser, which keeps the row for this game, and shows the address line
// only while a port is set. Without a port and addresses the hidden field is emptied.
void JoinGameWindow::setHostedGame(std::optional<quint16> port, const QStringList &addresses)
{
    m_browser.setThisMachine(port);
    const bool hosted = port.has_value();
    m_hostedLabel->setVisible(hosted);
    m_hosted->setVisible(hosted);
    m_hosted->setText(addresses.isEmpty() && hosted ? QStringLiteral("(this machine is on no network)")
                                                    : addresses.join(QStringLiteral("  ")));
}

void JoinGameWindow::showEvent(QShowEvent *event)
{
    // The first round goes out at once, since the timer's first tick comes a full interval later.
    QDialog::showEvent(event);
    m_browser.refresh();
    m_refreshTimer.start();
}

void JoinGameWindow::hideEvent(QHideEvent *event)
{
    // Without this a closed window would go on sending queries, because hiding it does not destroy
    // it.
    m_refreshTimer.stop();
    QDialog::hideEvent(event);
}

// The index is valid for m_browser.servers() too, because showServers keeps one item per server in
// the same order. Gives -1 when nothing is selected.
int JoinGameWindow::selectedRow() const
{
    const QList<QTreeWidgetItem *> items = m_servers->selectedItems();
    return items.isEmpty() ? -1 : m_servers->indexOfTopLevelItem(items.front());
}

// Adjusts the number of items and rewrites their texts in place instead of rebuilding the table,
// so that an update does not lose the selection each time.
void JoinGameWindow::showServers()
{
    const std::vector<ServerBrowser::Server> &servers = m_browser.servers();
    const int selected = selectedRow();
    // Read before the loop below overwrites the items. If row 2 was "a:27910" and now holds
    // "b:27910", the labels differ and the selection is cleared, which runs selectionChanged and
    // drops the old server's status.
    const QString selectedLabel =
        selected >= 0 ? m_servers->topLevelItem(selected)->text(Address) : QString();
    // takeTopLevelItem hands the item over to the caller, so it has to be deleted here.
    while (m_servers->topLevelItemCount() > int(servers.size()))
        delete m_servers->takeTopLevelItem(m_servers->topLevelItemCount() - 1);
    while (m_servers->topLevelItemCount() < int(servers.size()))
        m_servers->addTopLevelItem(new QTreeWidgetItem);
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const ServerBrowser::Server &s = servers[i];
        QTreeWidgetItem *item = m_servers->topLevelItem(int(i));
        // roundTripMs is -1 until a first answer. It is not the state that decides, so name, map
        // and players stay on show while a new round waits or goes unanswered.
        const bool known = s.roundTripMs >= 0;
        QString name = known ? s.info.name : QString();
        if (s.origin == ServerBrowser::Origin::ThisMachine)
            name = name.isEmpty() ? QStringLiteral("(your game)") : name + QStringLiteral(" (your game)");
        item->setText(Name, name);
        item->setText(Address, s.label);
        item->setText(Map, known ? s.info.map : QString());
        // A server of another version gave only its name, and its counts would read as a false
        // "0/0".
        item->setText(Players, known && !s.info.wrongVersion
                                   ? QString::number(s.info.players) + QLatin1Char('/') +
                                         QString::number(s.info.maxPlayers)
                                   : QString());
        item->setText(Ping, stateText(s));
    }
    // The row selected before still names the same server, or the selection goes.
    if (selected >= 0 && (selected >= m_servers->topLevelItemCount() ||
                          m_servers->topLevelItem(selected)->text(Address) != selectedLabel))
        m_servers->clearSelection();
}

// Runs for a new selection and for a cleared one. The row's origin decides whether Remove is
// enabled, as only added servers can be removed.
void JoinGameWindow::selectionChanged()
{
    const int row = selectedRow();
    const bool added =
        row >= 0 && m_browser.servers()[std::size_t(row)].origin == ServerBrowser::Origin::Added;
    m_remove->setEnabled(added);
    // Forgets the previous server's status before the new query, so joinSelected cannot pair its
    // game directory with the newly selected address.
    m_status.reset();
    m_statusRow = -1;
    clearStatus(row < 0 ? QString() : QStringLiteral("Asking the server..."));
    // Asked last, so that the "Asking the server..." text cannot overwrite a result.
    if (row >= 0)
        m_browser.queryStatus(row);
}

// Empties both detail lists and shows the reason, if there is one, as a single row among the
// settings. It leaves m_status alone; selectionChanged resets that itself.
void JoinGameWindow::clearStatus(const QString &why)
{
    m_settings->clear();
    m_players->clear();
    if (!why.isEmpty())
        m_settings->addTopLevelItem(new QTreeWidgetItem(QStringList{why}));
    m_join->setEnabled(false);
}

void JoinGameWindow::showStatus(int row, const ServerStatus &status)
{
    // An answer can arrive after the user has moved on to another row, and must not fill the
    // details of that one.
    if (row != selectedRow())
        return;
    // Kept whole, since joinSelected later needs the raw game directory bytes and not just the
    // texts shown.
    m_status = status;
    m_statusRow = row;
    m_settings->clear();
    m_players->clear();
    QList<QTreeWidgetItem *> settings;
    for (const auto &[key, value] : status.settings)
        settings << new QTreeWidgetItem(QStringList{key, value});
    m_settings->addTopLevelItems(settings);
    QList<QTreeWidgetItem *> players;
    for (const PlayerRow &p : status.players)
        players << new QTreeWidgetItem(
            QStringList{p.name, QString::number(p.frags), QString::number(p.ping)});
    m_players->addTopLevelItems(players);
    m_join->setEnabled(true);
}

// Called after each change to m_added. A failed write is reported but does not undo the change:
// the browser still gets the new list, which then lasts for this session.
void JoinGameWindow::saveAdded()
{
    QString reason;
    // The two-argument arg replaces both marks in one pass, so a "%2" within the path itself is
    // not taken for the reason's place.
    if (!writeAddedServers(m_setup.profilePath, m_added, &reason))
        m_setup.user.message(QStringLiteral("Error saving settings"),
                             QStringLiteral("KZM could not write %1: %2")
                                 .arg(QDir::toNativeSeparators(m_setup.profilePath), reason),
                             UserSeam::Icon::Critical);
    // The browser needs the new list before the refresh, so that the round includes a server just
    // added.
    m_browser.setAddedServers(m_added);
    m_browser.refresh();
}

// Checks in turn for blank text, a malformed address, a duplicate and a full list. The field is
// cleared for a new address or a duplicate; after a warning the text stays to be corrected or
// tried again.
void JoinGameWindow::addServer()
{
    const QString text = m_address->text().trimmed();
    if (text.isEmpty())
        return;
    const auto address = parseServerAddress(text);
    if (!address) {
        m_setup.user.message(
            QStringLiteral("Not a server address"),
            QStringLiteral("\"%1\" is not a server address. Type a host name or an IPv4 address, "
                           "with \":port\" when the server does not use port 27910.")
                .arg(text.left(80)),
            UserSeam::Icon::Warning);
        return;
    }
    // Comes before the limit check, so typing a known address again gives no warning even when the
    // list is full.
    if (m_added.contains(*address)) {
        m_address->clear();
        return;
    }
    if (m_added.size() >= kMaxAddedServers) {
        m_setup.user.message(QStringLiteral("Too many servers"),
                             QStringLiteral("KZM keeps at most %1 servers. Remove one to add %2.")
                                 .arg(kMaxAddedServers)
                                 .arg(address->text()),
                             UserSeam::Icon::Warning);
        return;
    }
    m_added << *address;
    m_address->clear();
    saveAdded();
}

void JoinGameWindow::removeServer()
{
    const int row = selectedRow();
    if (row < 0 || m_browser.servers()[std::size_t(row)].origin != ServerBrowser::Origin::Added)
        return;
    const QString label = m_browser.servers()[std::size_t(row)].label;
    // Matches by text because the table row is no index into m_added: with a game started here in
    // row 0, the first added server is row 1 but entry 0 of the list.
    m_added.removeIf([&](const ServerAddress &a) { return a.text() == label; });
    saveAdded();
}

void JoinGameWindow::joinSelected()
{
    const int row = selectedRow();
    // The stored status must belong to the row selected now; until its answer has come, joining
    // does nothing.
    if (row < 0 || !m_status || m_statusRow != row)
        return;
    const ServerBrowser::Server &s = m_browser.servers()[std::size_t(row)];
    // Nothing means the folder name cannot be used, and joining stops with a message. An empty
    // string is a valid result: a "gamedir" of "baseq2" gives one, and the game's own directory is
    // used.
    const auto mod = modDirectoryOf(*m_status);
    if (!mod) {
        m_setup.user.message(
            QStringLiteral("Cannot join"),
            QStringLiteral("The server runs the game directory \"%1\", which is not one plain "
                           "folder name; KZM cannot start the game in it.")
                .arg(m_status->setting(QStringLiteral("gamedir"))),
            UserSeam::Icon::Warning);
        return;
    }
    // Passes on the address as the table shows it, together with the checked folder name.
    m_setup.join(s.label, *mod);
}

} // namespace kzm::net
