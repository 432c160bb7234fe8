// A yes/no flag in the memory shared between a program and the console
// host, kept as a byte and read by comparing it with zero. Another process
// writes that memory, and a damaged or forged memory may hold any byte
// there: read as a bool it could be neither true nor false, read as a byte
// it is always one of the two. The interface is the one of std::atomic.
#pragma once

#include <atomic>
#include <cstdint>

namespace zel {

class SharedFlag {
public:
    constexpr SharedFlag(bool value = false) noexcept : byte_(value ? 1 : 0) {}  // NOLINT(google-explicit-constructor)
    SharedFlag(const SharedFlag&) = delete;
    SharedFlag& operator=(const SharedFlag&) = delete;

    bool load(std::memory_order order = std::memory_order_seq_cst) const noexcept { return byte_.load(order) != 0; }
    void store(bool value, std::memory_order order = std::memory_order_seq_cst) noexcept {
        byte_.store(value ? 1 : 0, order);
    }
    bool exchange(bool value, std::memory_order order = std::memory_order_seq_cst) noexcept {
        return byte_.exchange(value ? 1 : 0, order) != 0;
    }
    operator bool() const noexcept { return load(); }  // NOLINT(google-explicit-constructor)
    SharedFlag& operator=(bool value) noexcept {
        store(value);
        return *this;
    }

private:
    std::atomic<std::uint8_t> byte_;
};

static_assert(sizeof(SharedFlag) == 1);
static_assert(std::atomic<std::uint8_t>::is_always_lock_free);

}  // namespace zel
