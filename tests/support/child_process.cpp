/*
 * Forks a child to run a callable, collects what it writes to a pipe, then reaps it and turns the
 * wait status into a ChildEnd. The parent reads to end of file before it waits, because a child
 * that filled the pipe would block in its write and never end. The overload without a report
 * argument takes the same path.
 */
#include "support/child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ChildEnd waitForChild(pid_t pid) {
    ChildEnd end;
    int status = 0;
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        return end;
    }
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

ChildEnd runInChild(const std::function<int(int report)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) {
        throw std::runtime_error(std::string("no pipe for a child: ") + std::strerror(errno));
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("no child: ") + std::strerror(errno));
    }
    if (pid == 0) {
        ::close(fds[0]);
        const int result = body(fds[1]);
        // _exit leaves stdio buffers unwritten, so output the body printed could be lost without
        // this.
        std::fflush(nullptr);
        ::_exit(result);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[512];
    // End of file comes only when no write end is open, so the parent's own copy had to be closed
    // first.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            report.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fds[0]);
    ChildEnd end = waitForChild(pid);
    end.report = std::move(report);
    return end;
}

ChildEnd runInChild(const std::function<int()>& body) {
    return runInChild([&body](int) { return body(); });
}

} // namespace testsupport
