#include "platform/SystemRegistry.h"

// The Windows registry is read by windows/WindowsRegistry.cpp, built only there.
#ifndef Q_OS_WIN
namespace kzm {

namespace {

class NoRegistry final : public SystemRegistry
{
public:
    QString value(const QString &, const QString &) const override { return {}; }
    QStringList subKeys(const QString &) const override { return {}; }
};

} // namespace

const SystemRegistry &SystemRegistry::host()
{
    static const NoRegistry none;
    return none;
}

} // namespace kzm
#endif
