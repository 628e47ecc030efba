#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace kzm {

// Reads one key of a profile-format file. The default comes back when the file,
// the section or the key is missing; the result (or the default) is cut to
// maxLength characters. Section and key names compare ignoring case, the first
// of two same-named sections wins, blanks and TABs around names and values are
// ignored, and a value wrapped in one matching pair of quotes reads without them.
// The file is read on every call, unless a ProfileReadScope is open.
QString ReadProfileValue(const QString &path, const QString &section, const QString &key,
                         const QString &defaultValue, int maxLength);

// Writes one key, replacing the file atomically. Lines it was not asked to
// change stay as they were, byte for byte; line breaks inside the value are
// removed. The file keeps the encoding it was read in (TextCodec.h). False
// when the file could not be read or written, when the section or key name
// cannot be written as such (empty, holding a line break, a key holding "=" or
// starting with ";" or "["), or when the file's encoding cannot hold the
// text; the file is then left as it was, and *error says why.
bool WriteProfileValue(const QString &path, const QString &section, const QString &key, const QString &value,
                       QString *error = nullptr);

// Many writes with one replacement of the file: commit() reads the file once,
// applies the writes in order and writes the file once, giving exactly the bytes
// the same WriteProfileValue calls would have given one after the other. It
// returns false when the file could not be read or written, or when the
// file's encoding cannot hold the text of one of the writes (nothing is
// written then: the message names the text), or when one of the writes was
// refused for its names (the others are written, as the single calls would
// have done).
class ProfileBatch final
{
public:
    explicit ProfileBatch(QString path);
    void write(const QString &section, const QString &key, const QString &value);
    bool commit(QString *error = nullptr);

private:
    struct Write
    {
        QString section;
        QString key;
        QString value;
    };
    QString m_path;
    std::vector<Write> m_writes;
};

// While one is open, ReadProfileValue reads each file once and answers later
// calls from that copy; every commit of a write through this module drops the
// copies, so what the program writes is read back. For steps that read many
// keys in a row (the load step reads a hundred): a change made to the file by
// another program while the scope is open is seen once it closes. Scopes nest;
// the outermost one keeps the copies.
class ProfileReadScope final
{
public:
    ProfileReadScope();
    ~ProfileReadScope();
    ProfileReadScope(const ProfileReadScope &) = delete;
    ProfileReadScope &operator=(const ProfileReadScope &) = delete;

private:
    bool m_outermost;
};

// The byte-level operations behind the calls above, for tests and fuzzing.
namespace profile {
// The value of the key in the first section of that name, nullopt when missing.
std::optional<QString> lookup(const QByteArray &file, const QString &section, const QString &key);
// The file with the key set; the file unchanged when the names cannot be written.
QByteArray withValue(const QByteArray &file, const QString &section, const QString &key,
                     const QString &value);
// The file with the writes made in order through one edit, each refused one
// passed over: the bytes withValue() gives when called for each in turn.
struct Write
{
    QString section;
    QString key;
    QString value;
};
QByteArray withValues(const QByteArray &file, const std::vector<Write> &writes);
// Whether withValue() accepts these names.
bool isWritableName(const QString &section, const QString &key);

// A file taken apart once for many look-ups, each answered as lookup() would:
// what a ProfileReadScope keeps of a file.
class Index final
{
public:
    explicit Index(const QByteArray &file);
    std::optional<QString> lookup(const QString &section, const QString &key) const;

private:
    static QString entryKey(const QString &section, const QString &key);
    QHash<QString, QString> m_values; // by entryKey of the case-folded names
};
} // namespace profile

} // namespace kzm
