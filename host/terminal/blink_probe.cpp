/*
 * Two plain string and number tests: one on the entry's name, one on the reply's fields.
 */
#include "host/terminal/blink_probe.h"

namespace zel {

bool asksAttributes(std::string_view term) {
    // Tested first, since the xterm- prefix below would accept it too.
    if (term.starts_with("xterm-kitty")) return false;
    return term == "xterm" || term.starts_with("xterm-");
}

bool isPutty(const DeviceAttributes& attributes) { return attributes.kind == 0 && attributes.version == 136; }

}  // namespace zel
