// zelconsole, the console host: started by zelpick or zelplay when either
// finds no console to join, in the same process, with the program's name
// and its executable's file, and "--full-screen" when a window is to open
// full screen. Not meant to be started by hand.
#include <cstdio>
#include <string_view>

#include "host/console_host.h"
#include "host/session_bus.h"
#include "host/window/audio_look.h"
#include "link/host_arguments.h"

int main(int argc, char** argv) {
    // No session bus is ever launched for the window or the audio device.
    zel::keepSessionBusFromLaunching();
    // The host's own look for an audio device, in a process of its own.
    if (argc == 2 && std::string_view(argv[1]) == zel::kLookForAudioArgument) return zel::lookForAudioDevice() ? 0 : 1;
    const bool fullScreen = argc == 4 && std::string_view(argv[3]) == zel::kHostFullScreenArgument;
    if ((argc != 3 && !fullScreen) || argv[1][0] == '\0' || argv[2][0] != '/') {
        std::fprintf(stderr, "zelconsole: the console host of zelpick and zelplay; start one of those\n");
        return 2;
    }
    return zel::runConsoleHost(argv[1], argv[2], fullScreen);
}
