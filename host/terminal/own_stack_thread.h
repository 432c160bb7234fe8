// A thread of the host's start on a stack mapped for it and unmapped once it
// is joined, so that nothing of it stays for the session's length: a thread
// the C library makes keeps its stack after it ends (with the pages its
// deepest call touched, tens of kilobytes under terminfo's reader) for a
// thread that may come.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace zel {

class OwnStackThread {
public:
    // Starts run on a thread of its own; started() says whether it could be.
    explicit OwnStackThread(std::function<void()> run);
    // Joins the thread (and unmaps its stack) unless it was let go.
    ~OwnStackThread();
    OwnStackThread(const OwnStackThread&) = delete;
    OwnStackThread& operator=(const OwnStackThread&) = delete;

    bool started() const { return started_; }
    // Waits for the thread's end; its stack is unmapped.
    void join();
    // The thread is left to run (it may never end): its stack stays for as
    // long as the process.
    void letGo();

private:
    static void* start(void* function);

    void* stack_ = nullptr;  // the mapping, a guard page at its low end
    std::size_t stackBytes_ = 0;
    pthread_t thread_{};
    bool started_ = false;
};

}  // namespace zel
