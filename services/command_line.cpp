/*
 * Turns a program's arguments into either a finished answer or the settings to start with. The
 * first argument decides the case, and a second one is always an error, so options cannot be
 * combined. Each answer is built whole in one string and then written with a single writeAll call,
 * to `out` for help and version and to `err` for a mistake.
 */
#include "services/command_line.h"

#include <string>

#include "base/write_all.h"

namespace zel {
namespace {

constexpr const char* kVersion = ZEL_VERSION;

// Appends to the text rather than replacing it, so the help and the error message can both place
// it after their own opening lines.
void writeUsage(std::string& text, std::string_view program) {
    text.append("Usage: ").append(program).append(" [--window | --full-screen | --help | --version]\n");
}

// The name is compared exactly: anything but "zelplay", even a path ending in it, gets the menu's
// introduction.
void writeHelp(std::string& text, std::string_view program) {
    if (program == "zelplay")
        text +=
            "zelplay: the game of Zelplay, a drill in two-digit addition and subtraction\n"
            "on a 40 x 25 colour text screen with a loudspeaker.\n\n";
    else
        text.append(program).append(
            ": the menu of Zelplay, a drill in two-digit addition and subtraction\n"
            "on a 40 x 25 colour text screen with a loudspeaker.\n\n");
    writeUsage(text, program);
    text +=
        "\n"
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

CommandLine answerCommandLine(std::string_view program, int argc, const char* const argv[], std::FILE* out,
                              std::FILE* err) {
    // Also covers an argc of 0, and keeps argv[1] from being read when there is no argument.
    if (argc <= 1) return {};
    const std::string_view arg = argv[1];
    const bool help = arg == "--help" || arg == "-h";
    const bool known = help || arg == "--version" || arg == "--window" || arg == "--full-screen";
    if (known && argc == 2) {
        if (arg == "--window") return {};
        if (arg == "--full-screen") return {std::nullopt, true};
        std::string text;
        if (help)
            writeHelp(text, program);
        else
            text.append(program).append(" ").append(kVersion).append("\n");
        return {writeAll(out, text) ? 0 : 1};  // a full disk or a closed pipe is a failure
    }
    std::string text;
    // Names the argument at fault: "--window --help" reports "--help", while "foo --help" reports
    // "foo".
    text.append(program)
        .append(": unexpected argument '")
        .append(known ? std::string_view(argv[2]) : arg)
        .append("'\n");
    writeUsage(text, program);
    text.append("Try '").append(program).append(" --help' for more.\n");
    // The result is ignored because the status is 2 whether or not the message could be written.
    writeAll(err, text);
    return {2};
}

CommandLine answerCommandLine(std::string_view program, int argc, char* argv[]) {
    return answerCommandLine(program, argc, argv, stdout, stderr);
}

}  // namespace zel
