#include "host/terminal/own_stack_thread.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>
#include <utility>

namespace zel {
namespace {

// As much as the C library gives a thread of its own (the stack limit,
// usually 8 MB): only the pages touched take memory.
std::size_t defaultStackBytes() {
    pthread_attr_t attr;
    std::size_t bytes = std::size_t{8} << 20;
    if (pthread_attr_init(&attr) == 0) {
        pthread_attr_getstacksize(&attr, &bytes);
        pthread_attr_destroy(&attr);
    }
    return bytes;
}

}  // namespace

OwnStackThread::OwnStackThread(std::function<void()> run) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = (defaultStackBytes() + page - 1) / page * page + page;
    void* const stack =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) return;
    // A call too deep meets the guard page, not other memory.
    mprotect(stack, page, PROT_NONE);
    // The thread's own copy of its function, freed by the thread at its
    // end: a thread let go may outlive this object.
    auto* const function = new std::function<void()>(std::move(run));
    pthread_attr_t attr;
    bool made = false;
    if (pthread_attr_init(&attr) == 0) {
        made = pthread_attr_setstack(&attr, static_cast<char*>(stack) + page, bytes - page) == 0 &&
               pthread_create(&thread_, &attr, &OwnStackThread::start, function) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!made) {
        delete function;
        munmap(stack, bytes);
        return;
    }
    stack_ = stack;
    stackBytes_ = bytes;
    started_ = true;
}

OwnStackThread::~OwnStackThread() { join(); }

void* OwnStackThread::start(void* function) {
    const std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(function));
    (*run)();
    return nullptr;
}

void OwnStackThread::join() {
    if (!started_) return;
    pthread_join(thread_, nullptr);
    munmap(stack_, stackBytes_);
    stack_ = nullptr;
    started_ = false;
}

void OwnStackThread::letGo() {
    if (!started_) return;
    // Its stack stays mapped: the thread may still be on it.
    pthread_detach(thread_);
    started_ = false;
}

}  // namespace zel
