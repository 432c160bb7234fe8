#include "host/window/audio_look.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "base/unique_fd.h"
#include "console/sound/sound_shared.h"
#include "host/window/sdl_module_loader.h"
#include "link/monotonic_clock.h"
#include "link/own_executable.h"

namespace zel {
namespace {

// Starts the host's executable again to look for an audio device, with
// nothing of this process's: /dev/null for its standard descriptors, no
// other descriptor, every signal as a new process has it. -1 when it
// cannot start.
pid_t startLook() {
    const std::string self = ownExecutablePath();
    if (self.empty()) return -1;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&files, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&files, STDIN_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    const std::string name = "zelconsole";
    char* const argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>(kLookForAudioArgument), nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, self.c_str(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    return failed == 0 ? pid : -1;
}

int reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

bool audioDeviceThere(int stopFd) {
    const pid_t pid = startLook();
    if (pid < 0) return false;
    // (glibc 2.36's pidfd_open lacks C linkage for C++: the system call.)
    const UniqueFd ended(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    if (!ended.valid()) {
        // No process descriptor (a kernel before 5.3): no time limit can
        // be kept, and no look is made.
        kill(pid, SIGKILL);
        reap(pid);
        return false;
    }
    const std::int64_t deadline = monotonicNs() + std::int64_t{kAudioLookLimitMs} * 1'000'000;
    for (;;) {
        pollfd fds[2] = {{ended.get(), POLLIN, 0}, {stopFd, POLLIN, 0}};
        const std::int64_t left = deadline - monotonicNs();
        const int ready = left <= 0 ? 0 : poll(fds, 2, static_cast<int>(left / 1'000'000 + 1));
        if (ready < 0 && errno == EINTR) continue;
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) break;
        // Stopped, out of time, or no way to wait: the look ends now.
        kill(pid, SIGKILL);
        reap(pid);
        return false;
    }
    const int status = reap(pid);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool lookForAudioDevice() {
    auto loaded = LoadedSdlModule::load();
    if (!loaded) return false;
    const auto module = std::move(*loaded);
    module->api().prepareAudio();
    SoundShared scratch;
    return module->api().openAudioDevice(scratch, nullptr, -1) != nullptr;
}

}  // namespace zel
