// Starts a program the way a user would from its own folder: in the
// directory that holds it (so its profile lies there), with the caller's
// environment and no arguments; and reads the processor time it used.
// Shared by the benchmarks that start whole programs on an X display.
#pragma once

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h> // environ

namespace bench {

/// The new process's id, or 0 when it could not be started.
inline pid_t spawnInItsDirectory(const std::string& program) {
    const std::string directory = program.substr(0, program.rfind('/'));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        pid = 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// The processor time a running process has used so far, all its threads
/// together (Qt reads the display in a thread of its own).
inline double processorSeconds(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double taskNanoseconds = 0;
        if (schedstat >> taskNanoseconds) {
            nanoseconds += taskNanoseconds;
        }
    }
    return nanoseconds / 1e9;
}

} // namespace bench
