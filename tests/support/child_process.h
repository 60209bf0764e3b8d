// Runs a piece of a test in a forked child process, for paths that end the
// process, take rights away or must not share state with the test, and
// tells how the child ended. The child reports through its exit code and,
// when it has more to say, through a report pipe whose text the parent
// collects. It does not run other programs for the child (the body may
// exec one) and has no time limit (CTest's applies).
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace testsupport {

struct ChildEnd {
    bool exited = false; // ended by _exit or exit, with `code`
    int code = -1;
    int signal = 0; // the signal that ended it, 0 when it exited
    std::string report;

    // The shell's way of saying both in one number: the exit code, or 128
    // plus the signal.
    int status() const { return exited ? code : 128 + signal; }
};

// Waits for the child `pid` to end; exited stays false (and signal 0) when
// there is no such child.
ChildEnd waitForChild(pid_t pid);

// Forks; the child runs body(report), where `report` is the write end of a
// pipe to the parent, and ends with body's result without running the
// parent's exit handlers. Output buffered before the fork is flushed first,
// so that it is not written twice.
ChildEnd runInChild(const std::function<int(int report)>& body);
ChildEnd runInChild(const std::function<int()>& body);

} // namespace testsupport
