#pragma once

#include <QString>
#include <QStringList>

namespace kzm {

// What the program reads of the Windows registry: where stores installed the
// game. Keys are named whole, hive first, as in
// "HKEY_CURRENT_USER\\Software\\Valve\\Steam". The real registry serves on
// Windows; elsewhere there is none, and tests use a recording double.
class SystemRegistry
{
public:
    virtual ~SystemRegistry() = default;

    // The text of a value of a key; empty when the key or the value is missing.
    virtual QString value(const QString &key, const QString &name) const = 0;
    // The names of a key's sub-keys; none when the key is missing.
    virtual QStringList subKeys(const QString &key) const = 0;

    // The registry of the system the program runs on: on Windows the real
    // one; elsewhere an empty one.
    static const SystemRegistry &host();
};

} // namespace kzm
