#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <mutex>

namespace kzm {

// File names the program cannot pass on faithfully. On POSIX a name is bytes,
// and one that is not valid UTF-8 would come out of a QString as other bytes
// (a map that does not exist, a set file that is never deleted). On Windows a
// name is UTF-16, and one the ANSI code page cannot hold cannot be written
// into the text files that name it (kzm.cfg, kzm.ini, bots.cfg) nor read by
// the game. One rule for both: a name is carried when a new text file's
// encoding holds it (nameFitsTextFiles). Listings leave the others out and
// note them here; the program tells the user once a run which names were
// left out.
// Whether a name, as the system gives it, comes back whole from a text file
// the program makes: on POSIX every decoded name does (the raw bytes were
// checked before), on Windows one the ANSI code page holds.
bool nameFitsTextFiles(QStringView name);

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

    // A raw name as the user can read it: valid UTF-8 as it is, a control
    // byte or any other byte as \xHH.
    static QString shown(QByteArrayView rawName);

    // The opening of the message that lists them: why this system's names
    // were left out, ending in a colon.
    static QString whyLeftOut();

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
