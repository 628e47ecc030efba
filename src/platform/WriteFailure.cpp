/*
 * Words the message for a failed write, leaving out the colon when no reason is given.
 */
#include "platform/WriteFailure.h"

#include <QDir>

namespace kzm {

QString writeFailureText(const QString &path, const QString &reason)
{
    const QString file = QDir::toNativeSeparators(path);
    if (reason.isEmpty())
        return QStringLiteral("KZM could not write %1.").arg(file);
    // Both are filled in at one pass, so a "%2" within the path stays as it is.
    return QStringLiteral("KZM could not write %1: %2").arg(file, reason);
}

} // namespace kzm
