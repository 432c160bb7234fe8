/*
 * Decides from the environment and one socket check whether to set a bus address that cannot
 * connect.
 */
#include "host/session_bus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace zel {

void keepSessionBusFromLaunching() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        struct stat st {};
        if (stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return;
    }
    // The 1 overwrites: a variable set but empty also gets here, and would otherwise stay empty.
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus, 1);
}

}  // namespace zel
