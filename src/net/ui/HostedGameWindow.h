#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace kzm::net {

// Shown after a launch that hosts a game: the addresses friends on the local
// network join it at, to copy. Not modal, and it does not take the focus
// from the game starting.
class HostedGameWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit HostedGameWindow(QWidget *parent = nullptr);

    void setAddresses(quint16 port, const QStringList &addresses, bool dedicated);
    // One address a line, as the box shows and Copy copies them.
    QString addressText() const;

private:
    QLabel *m_intro;
    QPlainTextEdit *m_addresses;
};

} // namespace kzm::net
