#pragma once

#include <QString>
#include <QStringList>

namespace kzm {

// The names the user has been told were left out, kept in the profile file so
// the same names are not told again at every start: only a name not told
// before is told. Each is kept as a short digest, so any name fits the file
// whatever its encoding, and the list stays small.
namespace toldnames {

// Of names, those not told before, in their order; they count as told from
// now on. With no profile file yet (a first run not saved) nothing is kept,
// and every name counts as new.
QStringList takeNew(const QString &profilePath, const QStringList &names);

} // namespace toldnames
} // namespace kzm
