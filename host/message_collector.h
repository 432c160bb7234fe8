// What the programs (and the host's own libraries) write to standard error
// while the console is up: kept off the terminal, collected up to a bound,
// and written out once the terminal is restored.
#pragma once

#include <cstddef>
#include <string>

namespace zel {

class MessageCollector {
public:
    static constexpr std::size_t kKept = std::size_t{64} * 1024;

    // Takes in what can be read from fd now (a non-blocking pipe).
    void drain(int fd);
    void add(const char* data, std::size_t size);
    // The collected text, with a note of what did not fit.
    std::string text() const;

private:
    std::string kept_;
    std::size_t dropped_ = 0;
};

}  // namespace zel
