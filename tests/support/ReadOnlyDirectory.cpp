/*
 * Takes write access to a directory or file away and gives it back in the destructor. For a
 * directory, each mechanism is applied and then tested by really trying to create a file; one that
 * does not hold is undone before the next is tried. The member flags record what was changed, and
 * undoing relies on them. Dropped capabilities belong to the calling thread, so the object must be
 * destroyed on the thread that made it.
 */
#include "ReadOnlyDirectory.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <iostream>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kzm::test {

namespace {

#ifdef Q_OS_LINUX
// Read and execute bits stay, so the directory can still be listed and entered.
constexpr QFile::Permissions kReadOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// The calling thread's capabilities, through the system calls themselves:
// capset changes this thread only, and the permitted set keeps what is
// dropped from the effective one, so it can be raised again.
struct Capabilities
{
    // A pid of 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};

    bool read() { return ::syscall(SYS_capget, &header, data) == 0; }
    bool write() { return ::syscall(SYS_capset, &header, data) == 0; }
};

// Both capabilities have numbers below 32, so their bits lie in data[0], the first of the two
// words.
constexpr unsigned kDacBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Reads the flags first so that the other attributes are kept. Opening read-only matters for
// switching off, since an immutable file cannot be opened for writing. False where the file system
// or the user's rights do not allow it.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
#endif

} // namespace

QString ReadOnlyDirectory::name(Mechanism mechanism)
{
    switch (mechanism) {
    case Mechanism::Permissions:
        return QStringLiteral("its permission bits alone");
    case Mechanism::RootOverrideDropped:
        return QStringLiteral("its permission bits, with root's CAP_DAC_OVERRIDE dropped for the test");
    case Mechanism::Immutable:
        return QStringLiteral("the immutable attribute (chattr +i)");
    }
    return {};
}

// The permissions are saved before anything is applied. When nothing holds, the object still
// exists, with holds() false and how() listing what was tried.
ReadOnlyDirectory::ReadOnlyDirectory(const QString &path, std::optional<Mechanism> only)
    : m_path(path), m_savedPermissions(QFile::permissions(path))
{
    QStringList tried;
    for (Mechanism m : {Mechanism::Permissions, Mechanism::RootOverrideDropped, Mechanism::Immutable}) {
        if (only && *only != m)
            continue;
        // Success in applying is not enough: root can clear the write bits and still create files,
        // so the probe decides.
        if (apply(m) && refusesNewFiles()) {
            m_holds = true;
            m_how = name(m);
            return;
        }
        // Needed even when apply() failed, as it may have cleared the write bits before failing.
        // Each mechanism thus starts from the saved permissions.
        undo();
        tried << name(m);
    }
    m_how = QStringLiteral("none of these held for this user: ") + tried.join(QStringLiteral("; "));
}

ReadOnlyDirectory::~ReadOnlyDirectory()
{
    undo();
}

bool ReadOnlyDirectory::apply(Mechanism mechanism)
{
#ifdef Q_OS_LINUX
    switch (mechanism) {
    case Mechanism::Permissions:
        return QFile::setPermissions(m_path, kReadOnly);
    case Mechanism::RootOverrideDropped: {
        if (!QFile::setPermissions(m_path, kReadOnly))
            return false;
        Capabilities caps;
        // With neither bit in effect there is nothing to drop, and this would be no more than the
        // permission bits again.
        if (!caps.read() || (caps.data[0].effective & kDacBits) == 0)
            return false;
        caps.data[0].effective &= ~kDacBits;
        m_capabilitiesDropped = caps.write();
        return m_capabilitiesDropped;
    }
    case Mechanism::Immutable:
        m_immutable = setImmutable(m_path, true);
        return m_immutable;
    }
    return false;
#else
    // Elsewhere only the permission bits are tried.
    return mechanism == Mechanism::Permissions &&
           QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
#endif
}

// Also called when little or nothing was applied; the flags are cleared as they are handled, so a
// second call does not repeat those steps.
void ReadOnlyDirectory::undo()
{
#ifdef Q_OS_LINUX
    if (m_capabilitiesDropped) {
        Capabilities caps;
        if (caps.read()) {
            // Limited to the permitted set, because capset refuses to raise anything outside it.
            caps.data[0].effective |= caps.data[0].permitted & kDacBits;
            caps.write();
        }
        m_capabilitiesDropped = false;
    }
    // Must come before the permissions are restored: an immutable directory refuses a change of
    // mode, even from root.
    if (m_immutable) {
        setImmutable(m_path, false);
        m_immutable = false;
    }
#endif
    QFile::setPermissions(m_path, m_savedPermissions);
}

bool ReadOnlyDirectory::refusesNewFiles() const
{
    QFile probe(m_path + QStringLiteral("/.read-only-probe"));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return true;
    probe.close();
    // A probe that could be created is removed, so the test finds the directory as it was.
    probe.remove();
    return false;
}

UnwritableFile::UnwritableFile(const QString &path) : m_path(path), m_savedPermissions(QFile::permissions(path))
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Asks the system about access instead of opening the file, so the contents stay untouched.
    // For root the answer is still yes after the bits are cleared, which leads on to the immutable
    // attribute.
    if (!QFileInfo(path).isWritable()) {
        m_holds = true;
        m_how = ReadOnlyDirectory::name(ReadOnlyDirectory::Mechanism::Permissions);
        return;
    }
#ifdef Q_OS_LINUX
    m_immutable = setImmutable(path, true);
    // A new QFileInfo is used because one object may cache its earlier answer.
    if (m_immutable && !QFileInfo(path).isWritable()) {
        m_holds = true;
        m_how = ReadOnlyDirectory::name(ReadOnlyDirectory::Mechanism::Immutable);
        return;
    }
#endif
    m_how = QStringLiteral("neither its permission bits nor chattr +i bind this user");
}

UnwritableFile::~UnwritableFile()
{
#ifdef Q_OS_LINUX
    // The attribute goes first, or the change of permissions below would be refused.
    if (m_immutable)
        setImmutable(m_path, false);
#endif
    QFile::setPermissions(m_path, m_savedPermissions);
}

// The property goes into GoogleTest's report file, the printed line to the console.
void tellHowReadOnly(const ReadOnlyDirectory &directory)
{
    ::testing::Test::RecordProperty("read_only_by", directory.how().toStdString());
    std::cout << "[ READ-ONLY] by " << directory.how().toStdString() << std::endl;
}

} // namespace kzm::test
