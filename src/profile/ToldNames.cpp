#include "profile/ToldNames.h"

#include "platform/FileSystem.h"
#include "profile/ProfileFile.h"

#include <QCryptographicHash>
#include <QSet>

namespace kzm::toldnames {

namespace {

const QString kSection = QStringLiteral("LeftOut");
const QString kKey = QStringLiteral("told");
// The newest this many are kept: enough for any folder's worth of bad names,
// and the value stays a line a reader can skip.
constexpr qsizetype kKept = 400;
constexpr int kDigestChars = 12;

QString digest(const QString &name)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(kDigestChars));
}

} // namespace

QStringList takeNew(const QString &profilePath, const QStringList &names)
{
    if (!FileExists(profilePath))
        return names;
    QStringList told = ReadProfileValue(profilePath, kSection, kKey, QString(), int(kKept * (kDigestChars + 1)))
                           .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QSet<QString> known(told.begin(), told.end());
    QStringList fresh;
    for (const QString &name : names) {
        const QString d = digest(name);
        if (known.contains(d))
            continue;
        known.insert(d);
        fresh << name;
        told << d;
    }
    if (fresh.isEmpty())
        return fresh;
    if (told.size() > kKept)
        told = told.mid(told.size() - kKept);
    // Not kept: the names are told again next time, which is no harm.
    WriteProfileValue(profilePath, kSection, kKey, told.join(QLatin1Char(' ')));
    return fresh;
}

} // namespace kzm::toldnames
