#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

namespace kzm {

// File names the program cannot pass on faithfully: on POSIX a name is bytes,
// and one that is not valid UTF-8 would come out of a QString as other bytes
// (a map that does not exist, a set file that is never deleted). Listings
// leave such names out and note them here; the program tells the user once a
// run which names were left out.
class UnreadableNames final : public QObject
{
    Q_OBJECT

public:
    static UnreadableNames &instance();

    // Any thread may note a name (the players folder is listed in the background).
    void note(const QString &directory, QByteArrayView rawName);
    // A name the program could carry but the game cannot use, with the reason.
    void note(const QString &directory, QByteArrayView rawName, const QString &why);
    // The names noted and not yet taken, in the order noted; each name is
    // handed out once.
    QStringList takeUntold();

    // A raw name as the user can read it: valid UTF-8 as it is, any other
    // byte as \xHH.
    static QString shown(QByteArrayView rawName);

signals:
    // A first untold name was noted. Connect with Qt::QueuedConnection: the
    // listing that noted it is still running.
    void noted();

private:
    UnreadableNames() = default;

    std::mutex m_mutex;
    QSet<QString> m_seen;
    QStringList m_untold;
};

} // namespace kzm
