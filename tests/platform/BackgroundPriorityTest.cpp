/*
 * Checks that a worker thread can lower its own priority, once and for all, without touching the
 * thread that started it.
 */
#include "platform/BackgroundPriority.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <thread>

#ifdef Q_OS_LINUX
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int niceOfThisThread()
{
    errno = 0;
    // Linux keeps the nice value per thread, so the thread id is asked for, not the process id.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

} // namespace

TEST(BackgroundPriority, LowersTheCallingThreadAloneAndNeverRaisesIt)
{
    const int window = niceOfThisThread();
    int background = 0;
    std::thread([&] {
        kzm::lowerThisThreadsPriority();
        background = niceOfThisThread();
        // A second call leaves it where it is.
        kzm::lowerThisThreadsPriority();
        EXPECT_EQ(niceOfThisThread(), background);
    }).join();
    // A higher nice value means a lower priority.
    EXPECT_GT(background, window);
    EXPECT_EQ(niceOfThisThread(), window) << "the window's thread keeps its priority";
}
#endif
