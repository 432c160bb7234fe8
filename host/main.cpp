// zelconsole, the console host: started by zelpick or zelplay when either
// finds no console to join, in the same process, with the program's name
// and its executable's file. Not meant to be started by hand.
#include <cstdio>

#include "console_host.h"

int main(int argc, char** argv) {
    if (argc != 3 || argv[1][0] == '\0' || argv[2][0] != '/') {
        std::fprintf(stderr, "zelconsole: the console host of zelpick and zelplay; start one of those\n");
        return 2;
    }
    return zel::runConsoleHost(argv[1], argv[2]);
}
