// The host's descriptors watched for the window's event loop: a thread
// polls them and, when one is ready, pushes one SDL user event, which wakes
// the loop sleeping in SDL's event wait. Then it polls no more until it is
// asked to watch again, after the loop has handled what was ready (poll
// being level-triggered, it would otherwise report the same thing over and
// over). Nothing wakes periodically.
#pragma once

#include <poll.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "base/unique_fd.h"

namespace zel {

class DescriptorWatcher {
public:
    // Reports through SDL user events of this type (from SDL_RegisterEvents).
    explicit DescriptorWatcher(std::uint32_t eventType);
    ~DescriptorWatcher();
    DescriptorWatcher(const DescriptorWatcher&) = delete;
    DescriptorWatcher& operator=(const DescriptorWatcher&) = delete;

    bool running() const { return thread_.joinable(); }

    // Polls these descriptors (copied) until one is ready, then reports it.
    void watch(std::span<const pollfd> fds);
    // After the report's event: the readiness of each descriptor, in the
    // order given to watch. False when the poll failed.
    bool takeReport(std::span<pollfd> fds);

private:
    void run();

    std::uint32_t eventType_;
    UniqueFd stopFd_;
    std::mutex mutex_;
    std::condition_variable armed_;
    bool watching_ = false;
    bool stopping_ = false;
    bool failed_ = false;
    std::vector<pollfd> fds_;
    std::vector<pollfd> report_;
    std::thread thread_;
};

}  // namespace zel
