#pragma once

// An X server of the benchmark's own (Xvfb) for the rounds measured on xcb:
// started once on a display it picks itself, ended at exit. Without Xvfb the
// xcb rounds are left out and the program says so.

#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace kzm::bench {

class XServer final
{
public:
    XServer() = default;
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;
    ~XServer() { stop(); }

    // Starts Xvfb (-displayfd) and waits until it accepts clients. False when
    // there is no Xvfb or it does not come up.
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        std::string fd = std::to_string(fds[1]);
        std::string xvfb = "Xvfb";
        // -noreset: a server resets itself whenever its last client leaves, and
        // the next start would wait for that reset, which the first X client of
        // each round never does.
        std::string a1 = "-displayfd", a3 = "-nolisten", a4 = "tcp", a5 = "-screen", a6 = "0",
                    a7 = "1280x1024x24", a8 = "-noreset";
        char *argv[] = {xvfb.data(), a1.data(), fd.data(), a3.data(), a4.data(),
                        a5.data(),   a6.data(), a7.data(), a8.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            close(fds[0]);
            return false;
        }
        // The server writes its display number once it is ready for clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            return false;
        }
        m_pid = pid;
        m_display = ":" + number;
        return true;
    }

    void stop()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = 0;
            m_display.clear();
        }
    }

    // ":N", empty while no server runs.
    const std::string &display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace kzm::bench
