#pragma once

#include <QFile>
#include <QString>

#include <optional>

namespace kzm::test {

// Makes a directory read-only for the running test, in a way that holds for
// root too, while the object lives, and puts it back when it goes. Tried in
// turn until a new file can no longer be created in the directory:
//  - Permissions: its write bits cleared, which holds for any other user;
//  - RootOverrideDropped: as root, the same with the thread's CAP_DAC_OVERRIDE
//    and CAP_DAC_READ_SEARCH dropped from its effective capabilities, so the
//    permission bits bind it as they bind an ordinary owner (what setpriv
//    does for a child);
//  - Immutable: the directory's immutable attribute set (chattr +i), where
//    the file system and this user allow it.
// A test skips only when none of them holds, saying so.
class ReadOnlyDirectory final
{
public:
    enum class Mechanism { Permissions, RootOverrideDropped, Immutable };

    // Tries the mechanisms in the order above, or only the one given.
    explicit ReadOnlyDirectory(const QString &path, std::optional<Mechanism> only = std::nullopt);
    ~ReadOnlyDirectory();

    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;

    // A new file cannot be created in the directory now.
    bool holds() const { return m_holds; }
    // How it was made read-only, for the test's output; or what was tried.
    const QString &how() const { return m_how; }

    static QString name(Mechanism mechanism);

private:
    bool apply(Mechanism mechanism);
    void undo();
    bool refusesNewFiles() const;

    QString m_path;
    QFile::Permissions m_savedPermissions;
    bool m_holds = false;
    bool m_capabilitiesDropped = false;
    bool m_immutable = false;
    QString m_how;
};

// Makes a file one this user may not replace, root included, while the
// object lives: its write bits cleared, and where that does not bind (root)
// its immutable attribute set (chattr +i).
class UnwritableFile final
{
public:
    explicit UnwritableFile(const QString &path);
    ~UnwritableFile();

    UnwritableFile(const UnwritableFile &) = delete;
    UnwritableFile &operator=(const UnwritableFile &) = delete;

    bool holds() const { return m_holds; }
    const QString &how() const { return m_how; }

private:
    QString m_path;
    QFile::Permissions m_savedPermissions;
    bool m_holds = false;
    bool m_immutable = false;
    QString m_how;
};

// Prints how a directory was made read-only into the test's output.
void tellHowReadOnly(const ReadOnlyDirectory &directory);

} // namespace kzm::test
