/*
 * Polls on a thread of its own, sharing lists and results with the event loop under one mutex.
 * watch stores a list and sets watching_; run polls a copy, saves the result, clears watching_ and
 * pushes the event; takeReport then reads the result.
 */
#include "host/window/window_watcher.h"

#include <SDL.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace zel {

DescriptorWatcher::DescriptorWatcher(std::uint32_t eventType) : eventType_(eventType) {
    stopFd_.reset(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    // Without the stop descriptor no thread starts, as nothing could end its untimed poll.
    if (stopFd_.valid()) thread_ = std::thread([this] { run(); });
}

DescriptorWatcher::~DescriptorWatcher() {
    if (thread_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        armed_.notify_one();
        const std::uint64_t one = 1;
        // The thread may sleep on armed_ or in poll: the notify ends the first, this write the
        // second.
        [[maybe_unused]] const ssize_t n = write(stopFd_.get(), &one, sizeof one);
        thread_.join();
    }
}

void DescriptorWatcher::watch(std::span<const pollfd> fds) {
    {
        const std::lock_guard lock(mutex_);
        fds_.assign(fds.begin(), fds.end());
        watching_ = true;
    }
    armed_.notify_one();
}

bool DescriptorWatcher::takeReport(std::span<pollfd> fds) {
    const std::lock_guard lock(mutex_);
    // Entries beyond the saved report read as not ready.
    for (std::size_t i = 0; i < fds.size(); ++i) fds[i].revents = i < report_.size() ? report_[i].revents : short{0};
    return !failed_;
}

void DescriptorWatcher::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        armed_.wait(lock, [this] { return watching_ || stopping_; });
        if (stopping_) return;
        std::vector<pollfd> fds = fds_;
        // Last, so indexes keep the caller's order: after two descriptors it sits at index 2, and
        // pop_back drops it.
        fds.push_back(pollfd{stopFd_.get(), POLLIN, 0});
        lock.unlock();
        const int ready = poll(fds.data(), static_cast<nfds_t>(fds.size()), -1);
        const int error = ready < 0 ? errno : 0;
        lock.lock();
        if (stopping_) return;
        if (error == EINTR) continue;  // still watching
        watching_ = false;
        failed_ = error != 0;
        fds.pop_back();
        report_ = std::move(fds);
        SDL_Event e{};
        e.type = eventType_;
        SDL_PushEvent(&e);
    }
}

}  // namespace zel
