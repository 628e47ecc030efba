#pragma once

#include "platform/SystemRegistry.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace kzm::test {

// A registry of given values that records every look-up. Keys and value
// names are matched ignoring case, as Windows matches them.
class RecordingRegistry final : public SystemRegistry
{
public:
    // Sets a value; the key becomes a sub-key of its parent.
    void setValue(const QString &key, const QString &name, const QString &value);

    QString value(const QString &key, const QString &name) const override;
    QStringList subKeys(const QString &key) const override;

    // "value <key> <name>" and "subKeys <key>", in the order asked.
    const QStringList &queries() const { return m_queries; }

private:
    mutable QStringList m_queries;
    QHash<QString, QString> m_values;       // lower-case "key\nname"
    QHash<QString, QStringList> m_subKeys;  // lower-case parent key
};

} // namespace kzm::test
