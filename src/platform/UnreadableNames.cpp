/*
 * Gathers the file names that listings leave out and holds them until they are taken to be told.
 * note() makes one readable line of the directory, the bytes as shown() spells them and the
 * reason, then files it under the mutex. noted() goes out when the untold list stops being empty;
 * takeUntold() empties it, so the next new name signals again. The set of seen lines is never
 * emptied, which keeps a repeated listing from telling a name twice.
 */
#include "platform/UnreadableNames.h"

#include "platform/TextCodec.h"

#include <utility>

namespace kzm {

bool nameFitsTextFiles(QStringView name)
{
    return canHold(name, newFileEncoding());
}

UnreadableNames &UnreadableNames::instance()
{
    static UnreadableNames names;
    return names;
}

void UnreadableNames::note(const QString &directory, QByteArrayView rawName)
{
    note(directory, rawName, QString());
}

void UnreadableNames::note(const QString &directory, QByteArrayView rawName, const QString &why)
{
    // The whole line is what counts as seen, so one file noted with two different reasons is
    // listed twice.
    QString name = directory;
    if (!name.isEmpty() && !name.endsWith(QLatin1Char('/')))
        name += QLatin1Char('/');
    name += shown(rawName);
    if (!why.isEmpty())
        name += QStringLiteral(" (") + why + QLatin1Char(')');
    bool first = false;
    {
        // The lock ends before the signal: a slot connected directly and calling takeUntold()
        // would otherwise wait for a mutex its own thread holds.
        const std::lock_guard lock(m_mutex);
        if (m_seen.contains(name))
            return;
        m_seen.insert(name);
        // Asked before the append, or the list would never be found empty.
        first = m_untold.isEmpty();
        m_untold.append(name);
    }
    if (first)
        emit noted();
}

QStringList UnreadableNames::takeUntold()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_untold, {});
}

QString UnreadableNames::whyLeftOut()
{
#ifdef Q_OS_WIN
    return QStringLiteral("These file names hold letters this system's code page does not have, or are names "
                          "the game cannot load, so KZM cannot pass them on to the game, and left them out:");
#else
    return QStringLiteral("KZM cannot pass these names on to the game (a name that is not valid UTF-8, or "
                          "one the game cannot load), and left them out:");
#endif
}

QString UnreadableNames::shown(QByteArrayView rawName)
{
    QString out;
    qsizetype at = 0;
    while (at < rawName.size()) {
        // The longest valid run from here, then one byte that is not.
        qsizetype end = at;
        while (end < rawName.size()) {
            qsizetype length = 1;
            const uchar c = uchar(rawName[end]);
            // The lead byte gives the length to test. A stray continuation byte (0x80 to 0xBF)
            // keeps length 1 and fails as UTF-8. For the bytes 61 C3 A9 FF 62, the run takes "a"
            // and "é", FF wants four bytes where two are left, so "\xFF" follows and the outer
            // loop goes on at "b".
            if (c >= 0xf0)
                length = 4;
            else if (c >= 0xe0)
                length = 3;
            else if (c >= 0xc0)
                length = 2;
            // A control byte is shown as its number too: a line break or a
            // TAB in a box would hide where the name ends.
            if (end + length > rawName.size() || c < 0x20 || c == 0x7f ||
                !isValidUtf8(rawName.sliced(end, length)))
                break;
            end += length;
        }
        out += QString::fromUtf8(rawName.sliced(at, end - at));
        if (end < rawName.size()) {
            out += QStringLiteral("\\x") +
                   QString::number(uint(uchar(rawName[end])), 16).toUpper().rightJustified(2, QLatin1Char('0'));
            ++end;
        }
        at = end;
    }
    return out;
}

} // namespace kzm
