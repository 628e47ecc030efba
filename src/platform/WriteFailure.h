#pragma once

#include <QString>

namespace kzm {

// The one text of a write the user asked for that failed: the file in the
// system's notation, and the reason where one is known.
QString writeFailureText(const QString &path, const QString &reason);

} // namespace kzm
