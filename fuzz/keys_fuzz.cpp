// The terminal's bytes as keys, cut anywhere: the bytes from the third on,
// cut into arrivals at the places and with the gaps the first two bytes'
// generator gives. Arrivals within the escape delay make the same keys as
// the bytes read in one go; any arrivals hold back no more than a short
// tail, and take every byte (the sanitizer's to see what a slice does).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "host/terminal/key_parser.h"
#include "host/terminal/key_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const zel::KeyParser parser(zel::withCommonKeys({}));
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const bool withinDelay = (data[1] & 1) != 0;
    std::uint32_t state = data[0] | (std::uint32_t{data[1]} << 8);
    const auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    zel::KeyReader reader{parser};
    std::vector<zel::TerminalKey> keys;
    std::int64_t at = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = 1 + next(8);
        const std::vector<zel::TerminalKey> more = reader.arrive(bytes.substr(i, length), at);
        keys.insert(keys.end(), more.begin(), more.end());
        if (const auto due = reader.deadline(); due && *due != at + zel::kEscapeDelayNs) __builtin_trap();
        at += withinDelay ? static_cast<std::int64_t>(next(119)) * 1'000'000
                          : static_cast<std::int64_t>(next(300)) * 1'000'000;
        i += length;
    }
    const std::vector<zel::TerminalKey> rest = reader.end();
    keys.insert(keys.end(), rest.begin(), rest.end());
    if (reader.deadline()) __builtin_trap();
    if (withinDelay && keys != parser.parse(bytes, true).keys) __builtin_trap();
    return 0;
}
