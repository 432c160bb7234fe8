#include "services/command_line.h"

#include <iostream>
#include <string>

namespace zel {
namespace {

constexpr const char* kVersion = ZEL_VERSION;

void writeUsage(std::ostream& os, std::string_view program) {
    os << "Usage: " << program << " [--window | --full-screen | --help | --version]\n";
}

void writeHelp(std::ostream& os, std::string_view program) {
    if (program == "zelplay")
        os << "zelplay: the game of Zelplay, a drill in two-digit addition and subtraction\n"
              "on a 40 x 25 colour text screen with a loudspeaker.\n\n";
    else
        os << program
           << ": the menu of Zelplay, a drill in two-digit addition and subtraction\n"
              "on a 40 x 25 colour text screen with a loudspeaker.\n\n";
    writeUsage(os, program);
    os << "\n"
          "Start the game with zelpick, the menu: in a terminal of at least 40 columns\n"
          "and 25 rows, or from the desktop's menu, in a window. The menu writes the\n"
          "choice into Zelplay.DAT in the current folder and starts zelplay, the game,\n"
          "which reads it there. Each pupil plays in a folder of their own.\n"
          "\n"
          "Menu:  1 addition, 2 subtraction, 3 mixed, 4 quit.\n"
          "Game:  0-9 and Backspace type the answer, Enter submits it;\n"
          "       F1 instructions, F5 work slate, F2 back to the menu, Esc ends.\n"
          "Ctrl+C ends the session at once. In a window Alt+Enter turns full screen\n"
          "on and off.\n"
          "\n"
          "  --window       in a window, open it as a window (the default)\n"
          "  --full-screen  in a window, open it full screen\n"
          "  -h, --help     show this text and exit\n"
          "  --version      show the version and exit\n";
}

}  // namespace

CommandLine answerCommandLine(std::string_view program, int argc, const char* const argv[], std::ostream& out,
                              std::ostream& err) {
    if (argc <= 1) return {};
    const std::string_view arg = argv[1];
    const bool help = arg == "--help" || arg == "-h";
    const bool known = help || arg == "--version" || arg == "--window" || arg == "--full-screen";
    if (known && argc == 2) {
        if (arg == "--window") return {};
        if (arg == "--full-screen") return {std::nullopt, true};
        if (help)
            writeHelp(out, program);
        else
            out << program << ' ' << kVersion << '\n';
        out.flush();
        return {out ? 0 : 1};  // a full disk or a closed pipe is a failure
    }
    err << program << ": unexpected argument '" << (known ? std::string_view(argv[2]) : arg) << "'\n";
    writeUsage(err, program);
    err << "Try '" << program << " --help' for more.\n";
    return {2};
}

CommandLine answerCommandLine(std::string_view program, int argc, char* argv[]) {
    return answerCommandLine(program, argc, argv, std::cout, std::cerr);
}

}  // namespace zel
