// Whether a terminal whose entry says xterm is PuTTY (or pterm), whose
// blinking text is off by default: it shows the blink attribute as steady
// text on a grey background, so the picture blinks such cells itself. It
// announces TERM=xterm, and tells itself apart only by its secondary
// device attributes (ESC [ > 0 ; 136 ; 0 c). Asked once at the start, never
// waited for; the reply is read among the keys (KeyReader::expectAttributes).
// Plain computation: the entry's name and the reply in, the answer out.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/terminal/key_parser.h"

namespace zel {

// The request: the secondary device attributes.
inline constexpr std::string_view kAttributesRequest = "\x1b[>c";
// How long the terminal may take to reply, as for the cursor report.
inline constexpr std::int64_t kAttributesTimeLimitNs = 2'000'000'000;

// The entry names xterm (xterm, xterm-256color, any xterm-*), but for
// kitty's own (xterm-kitty, whose cells the picture blinks anyway).
bool asksAttributes(std::string_view term);
// The reply says PuTTY: kind 0, version 136.
bool isPutty(const DeviceAttributes& attributes);

}  // namespace zel
