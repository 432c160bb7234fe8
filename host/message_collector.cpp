/*
 * Keeps the first kKept bytes handed to it and only counts the rest, so a flood of messages cannot
 * grow the buffer.
 */
#include "host/message_collector.h"

#include <unistd.h>

#include <algorithm>

namespace zel {

void MessageCollector::add(const char* data, std::size_t size) {
    const std::size_t room = kKept - kept_.size();
    const std::size_t taken = std::min(room, size);
    kept_.append(data, taken);
    dropped_ += size - taken;
}

void MessageCollector::drain(int fd) {
    char buffer[4096];
    for (;;) {
        // End of file and an empty non-blocking pipe both end the loop; a blocking descriptor
        // would wait here.
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return;
        add(buffer, static_cast<std::size_t>(n));
    }
}

std::string MessageCollector::text() const {
    std::string out = kept_;
    if (dropped_ > 0) {
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += '(';
        out += std::to_string(dropped_);
        out += " more bytes of messages left out)\n";
    }
    return out;
}

}  // namespace zel
