#pragma once

// A user who is never asked anything: every question gets its "no" and every
// message goes unread, so a benchmark measures the program alone.

#include "platform/UserSeam.h"

namespace kzm::bench {

class SilentSeam final : public UserSeam
{
public:
    void message(const QString &, const QString &, Icon) override {}
    bool askYesNo(const QString &, const QString &, Icon, bool) override { return false; }
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> openFileName(const QString &, const QString &, const QList<FileFilter> &) override
    {
        return {};
    }
    bool openWithSystem(const QString &) override { return true; }
    bool editTextFile(const QString &, const QString &, std::function<void()>) override { return true; }
};

} // namespace kzm::bench
