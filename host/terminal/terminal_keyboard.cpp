#include "host/terminal/terminal_keyboard.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zel {
namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 character a lead byte starts (0: no lead byte),
// and the range its second byte must lie in (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
struct Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};
Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

// What a UTF-8 character at the front of bytes is: its length, 0 when the
// front byte is no character (dropped), -1 when more bytes could still
// finish it.
int utf8Length(std::string_view bytes, char32_t& value) {
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const Lead lead = leadOf(at(0));
    if (lead.length == 0) return 0;
    const auto length = static_cast<std::size_t>(lead.length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return -1;
        const bool fits = i == 1 ? at(i) >= lead.low && at(i) <= lead.high : continuation(at(i));
        if (!fits) return 0;
    }
    value = at(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (at(i) & 0x3F);
    return lead.length;
}

// How many bytes the terminal holds that have not been read yet (-1 when
// it cannot say).
int terminalBytesWaiting() {
    int n = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &n) != 0) return -1;
    return n;
}

}  // namespace

KeyParser::KeyParser(std::vector<KeySequence> keys) : keys_(std::move(keys)) {
    // The first of two keys with the same bytes stays (the named ones come
    // before the extended ones).
    std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.bytes < b.bytes; });
    keys_.erase(
        std::unique(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.bytes == b.bytes; }),
        keys_.end());
}

std::size_t KeyParser::parse(std::string_view bytes, bool final, std::size_t most,
                             std::vector<TerminalInput>& out) const {
    std::size_t i = 0;
    while (i < bytes.size() && out.size() < most) {
        const std::string_view rest = bytes.substr(i);
        // The keys whose bytes start with this byte, in order.
        auto key = std::lower_bound(keys_.begin(), keys_.end(), rest.substr(0, 1),
                                    [](const KeySequence& k, std::string_view b) { return k.bytes < b; });
        const KeySequence* longest = nullptr;
        bool unfinished = false;
        for (; key != keys_.end() && key->bytes[0] == rest[0]; ++key) {
            if (rest.starts_with(key->bytes)) {
                longest = &*key;
            } else if (key->bytes.size() > rest.size() && key->bytes.starts_with(rest)) {
                unfinished = true;
            }
        }
        if (unfinished && !final) return i;
        if (longest != nullptr) {
            out.push_back(TerminalInput::key(longest->name));
            i += longest->bytes.size();
            continue;
        }
        const auto b = static_cast<unsigned char>(rest[0]);
        if (b < 0x80) {
            out.push_back(TerminalInput::ch(b));
            ++i;
            continue;
        }
        char32_t value = 0;
        const int length = utf8Length(rest, value);
        if (length < 0 && !final) return i;
        if (length <= 0) {
            ++i;  // no character: dropped
            continue;
        }
        out.push_back(TerminalInput::ch(value));
        i += static_cast<std::size_t>(length);
    }
    return i;
}

std::vector<TerminalInput> TerminalKeyboard::read(std::size_t most, bool& ended) {
    std::vector<TerminalInput> inputs;
    ended = false;
    char bytes[4096];
    for (bool first = true;; first = false) {
        // The first read is there (the terminal is readable); each later
        // one waits for the rest of an unfinished key.
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const bool more = first || poll(&in, 1, kEscapeDelayMs) > 0;
        ssize_t n = 0;
        if (more) {
            do n = ::read(STDIN_FILENO, bytes, sizeof bytes);
            while (n < 0 && errno == EINTR);
        }
        if (n == 0 && more) ended = true;
        if (n > 0) pending_.append(bytes, static_cast<std::size_t>(n));
        const bool final = n <= 0;
        pending_.erase(0, parser_.parse(pending_, final, most, inputs));
        if (final || pending_.empty() || inputs.size() >= most) return inputs;
    }
}

bool TerminalKeyboard::dropHeld() {
    const bool emergency = pending_.find('\x03') != std::string::npos;
    pending_.clear();
    return emergency;
}

bool dropTerminalInput() {
    // A bound per call, so that the host's loop comes round to its signals
    // and the screen while a flood goes on.
    constexpr std::size_t kMostBytes = 1 << 20;
    char bytes[65536];
    bool emergency = false;
    for (std::size_t dropped = 0; dropped < kMostBytes && terminalBytesWaiting() > 0;) {
        const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        emergency = emergency || std::find(bytes, bytes + n, '\x03') != bytes + n;
        dropped += static_cast<std::size_t>(n);
    }
    return emergency;
}

}  // namespace zel
