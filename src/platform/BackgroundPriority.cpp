#include "platform/BackgroundPriority.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#elif defined(Q_OS_LINUX)
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <QThread>
#endif

namespace kzm {

void lowerThisThreadsPriority()
{
#ifdef Q_OS_WIN
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(Q_OS_LINUX)
    // On Linux a nice value belongs to one thread; ten steps give the window's
    // thread about ten times this one's share of a core both want.
    constexpr int kNiceSteps = 10;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && now < kNiceSteps)
        setpriority(PRIO_PROCESS, thread, kNiceSteps);
#else
    QThread::currentThread()->setPriority(QThread::LowPriority);
#endif
}

} // namespace kzm
