/*
 * Serves registry look-ups from values set by the test and logs each query, including those that
 * find nothing.
 */
#include "support/RecordingRegistry.h"

namespace kzm::test {

void RecordingRegistry::setValue(const QString &key, const QString &name, const QString &value)
{
    m_values.insert(key.toLower() + QLatin1Char('\n') + name.toLower(), value);
    // Only the direct parent learns of the key: setting A\B\C lists C under A\B, but not B under
    // A.
    const qsizetype cut = key.lastIndexOf(QLatin1Char('\\'));
    if (cut < 0)
        return;
    QStringList &siblings = m_subKeys[key.left(cut).toLower()];
    const QString child = key.mid(cut + 1);
    // The first spelling of a child is the one subKeys returns.
    if (!siblings.contains(child, Qt::CaseInsensitive))
        siblings << child;
}

QString RecordingRegistry::value(const QString &key, const QString &name) const
{
    m_queries << QStringLiteral("value ") + key + QLatin1Char(' ') + name;
    return m_values.value(key.toLower() + QLatin1Char('\n') + name.toLower());
}

QStringList RecordingRegistry::subKeys(const QString &key) const
{
    m_queries << QStringLiteral("subKeys ") + key;
    return m_subKeys.value(key.toLower());
}

} // namespace kzm::test
