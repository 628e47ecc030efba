#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace kzm {

// Reads one key of a profile-format file. The default comes back when the file,
// the section or the key is missing; the result is cut to maxLength characters.
// Section and key names compare ignoring case, the first of two same-named
// sections wins, blanks and TABs around names and values are ignored, and a
// value wrapped in one matching pair of quotes reads without them.
QString ReadProfileValue(const QString &path, const QString &section, const QString &key,
                         const QString &defaultValue, int maxLength);

// Writes one key, replacing the file atomically. Lines it was not asked to
// change stay as they were; line breaks inside the value are removed. False
// when the file could not be written (callers that report failures use it).
bool WriteProfileValue(const QString &path, const QString &section, const QString &key, const QString &value);

// Many writes with one replacement of the file: commit() gives exactly the file
// the same WriteProfileValue calls would have given, one after the other.
class ProfileBatch final
{
public:
    explicit ProfileBatch(QString path);
    void write(const QString &section, const QString &key, const QString &value);
    bool commit(QString *error = nullptr);

private:
    QString m_path;
    std::vector<std::pair<QString, std::pair<QString, QString>>> m_writes;
};

// The byte-level operations behind the calls above, for tests and fuzzing.
namespace profile {
std::optional<QString> lookup(const QByteArray &file, const QString &section, const QString &key);
QByteArray withValue(const QByteArray &file, const QString &section, const QString &key, const QString &value);
} // namespace profile

} // namespace kzm
