// A value, or the reason there is none: what a call that can fail returns
// in place of an out-parameter for its reason or an exception thrown
// across a room's edge. The reason is a line for the user; osError is the
// errno behind it where there is one (0 where there is none).
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zel {

struct Failure {
    std::string reason;
    int osError = 0;
};

// A system call's failure: what failed, then the system's words for osError.
inline Failure osFailure(const std::string& what, int osError) {
    return {what + ": " + std::strerror(osError), osError};
}

template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    explicit operator bool() const noexcept { return state_.index() == 0; }
    // The value; only where there is one.
    T& operator*() & { return std::get<0>(state_); }
    const T& operator*() const& { return std::get<0>(state_); }
    T&& operator*() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // Why there is no value; only where there is none.
    const Failure& failure() const& { return std::get<1>(state_); }
    Failure&& failure() && { return std::get<1>(std::move(state_)); }

private:
    std::variant<T, Failure> state_;
};

// Done, or the reason it was not.
template <>
class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Failure failure) : failure_(std::move(failure)) {}

    explicit operator bool() const noexcept { return !failure_; }
    const Failure& failure() const& { return *failure_; }
    Failure&& failure() && { return std::move(*failure_); }

private:
    std::optional<Failure> failure_;
};

}  // namespace zel
