// The registry as Qt reads it on Windows; built for Windows only.
#include "platform/SystemRegistry.h"

#include <QSettings>

namespace kzm {

namespace {

class WindowsRegistry final : public SystemRegistry
{
public:
    QString value(const QString &key, const QString &name) const override
    {
        const QSettings settings(key, QSettings::NativeFormat);
        return settings.value(name).toString();
    }

    QStringList subKeys(const QString &key) const override
    {
        const QSettings settings(key, QSettings::NativeFormat);
        return settings.childGroups();
    }
};

} // namespace

const SystemRegistry &SystemRegistry::host()
{
    static const WindowsRegistry registry;
    return registry;
}

} // namespace kzm
