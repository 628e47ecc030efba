#pragma once

#include <QFont>
#include <QString>

#include <vector>

namespace kzm::test {

struct WindowsFont
{
    QString family;
    double points;
    QFont font() const;
};

// The fonts of the Windows desktop the windows were laid out for, at the
// sizes the program shows them: Tahoma 8 pt and MS Sans Serif 8.25 pt, and
// where installed Microsoft Sans Serif and Segoe UI. A family the system
// lacks is loaded from the folder of Wine's stand-ins for them, which keep
// their metrics (Debian's fonts-wine).
const std::vector<WindowsFont> &windowsFonts();

// The families of windowsFonts() that every layout must be measured at;
// a test fails when one of them can be had neither way.
QStringList requiredWindowsFamilies();

} // namespace kzm::test
