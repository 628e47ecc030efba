/*
 * Builds a small dialog with a wrapped intro above a read-only box of join addresses, plus Copy
 * and Close buttons. The constructor leaves intro and box empty; setAddresses fills both from its
 * arguments and can be called again to replace them. Copy reads the box through addressText at the
 * click, so the clipboard gets the text then on show.
 */
#include "net/ui/HostedGameWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kzm::net {

HostedGameWindow::HostedGameWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHostedGame"));
    setWindowTitle(QStringLiteral("Your Game"));
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_addresses = new QPlainTextEdit(this);
    m_addresses->setObjectName(QStringLiteral("txtHostedAddresses"));
    m_addresses->setAccessibleName(QStringLiteral("Addresses of your game"));
    m_addresses->setReadOnly(true);
    // Comes after setReadOnly, which sets the interaction flags itself and would drop the keyboard
    // selection if it were called later.
    m_addresses->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("lblHostedIntro"));
    m_intro->setWordWrap(true);
    m_intro->setBuddy(m_addresses);
    auto *copy = new QPushButton(QStringLiteral("C&opy"), this);
    copy->setObjectName(QStringLiteral("cmdCopyAddresses"));
    copy->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addWidget(m_addresses, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(380, 220);

    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(addressText()); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void HostedGameWindow::setAddresses(quint16 port, const QStringList &addresses, bool dedicated)
{
    const QString what = dedicated ? QStringLiteral("Your dedicated server") : QStringLiteral("Your game");
    if (addresses.isEmpty()) {
        m_intro->setText(what + QStringLiteral(" listens on port %1, but this machine is on no network: only "
                                               "players on this machine can join, at 127.0.0.1:%1.")
                                    .arg(port));
        m_addresses->setPlainText(QStringLiteral("127.0.0.1:") + QString::number(port));
        return;
    }
    // The & before "addresses" makes a shortcut that moves the focus to the label's buddy, the
    // address box.
    m_intro->setText(what +
                     QStringLiteral(" listens on port %1. Friends on your network join it in the game's "
                                    "console with \"connect\" and one of these &addresses, or from their "
                                    "Join a Game window:")
                         .arg(port));
    m_addresses->setPlainText(addresses.join(QLatin1Char('\n')));
}

QString HostedGameWindow::addressText() const
{
    return m_addresses->toPlainText();
}

} // namespace kzm::net
