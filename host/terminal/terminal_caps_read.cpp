#include "host/terminal/terminal_caps_read.h"

#include <future>
#include <memory>
#include <string>

#include "host/terminal/own_stack_thread.h"

namespace zel {

Expected<TerminalCaps> readTerminalCapsWithin(const char* term, std::chrono::milliseconds limit) {
    using Loaded = Expected<TerminalCaps>;
    auto promise = std::make_shared<std::promise<Loaded>>();
    std::future<Loaded> loaded = promise->get_future();
    // On a stack of its own, gone once the entry is read.
    OwnStackThread reader([promise, name = std::string(term)] { promise->set_value(loadTerminalCaps(name.c_str())); });
    // Where no thread can be had, the entry is read here, with no limit.
    if (!reader.started()) return loadTerminalCaps(term);
    if (loaded.wait_for(limit) != std::future_status::ready) {
        // Stuck in the file system: the thread cannot be called back, and
        // the host ends with it still waiting (the process's end takes it).
        reader.letGo();
        const auto ms = limit.count();
        return Failure{std::string("the terminfo entry of the terminal type ") + term + " was not read within " +
                       (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms")};
    }
    reader.join();
    return loaded.get();
}

}  // namespace zel
