// The programs' command line: --help and --version answered on standard
// output, --window and --full-screen taken as how a window opens, anything
// else refused with the usage on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <vector>

#include "services/command_line.h"

namespace zel {
namespace {

// What one call left behind; an empty status means that the program is to go on and start.
struct Answer {
    std::optional<int> status;
    bool fullScreen = false;
    std::string out;
    std::string err;
};

// A stream into memory, its text read once it is closed.
class Captured {
public:
    Captured() : stream_(open_memstream(&text_, &size_)) {}
    ~Captured() {
        if (stream_) std::fclose(stream_);
        // The buffer of open_memstream comes from malloc and belongs to the caller. It is freed
        // after fclose, which may still write to it.
        std::free(text_);
    }
    // A copy would close the same stream and free the same buffer a second time.
    Captured(const Captured&) = delete;
    Captured& operator=(const Captured&) = delete;

    std::FILE* stream() const { return stream_; }
    // To be called once: fclose makes text_ and size_ final, and the null stream_ then keeps the
    // destructor from closing it again.
    std::string text() {
        std::fclose(stream_);
        stream_ = nullptr;
        return {text_, size_};
    }

private:
    // These two stand before stream_ because members are initialised in order of declaration: they
    // must be set before open_memstream is given their addresses.
    char* text_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};

// The program's name must end in a null character, since its data() becomes argv[0]. args is a
// copy, so putting the name in front leaves the caller's table as it was.
Answer answer(std::string_view program, std::vector<const char*> args) {
    args.insert(args.begin(), program.data());
    Captured out, err;
    Answer a;
    const CommandLine line =
        answerCommandLine(program, static_cast<int>(args.size()), args.data(), out.stream(), err.stream());
    a.status = line.exitStatus;
    a.fullScreen = line.fullScreen;
    a.out = out.text();
    a.err = err.text();
    return a;
}

TEST(CommandLine, AStartInAWindowOrFullScreen) {
    const std::pair<std::vector<const char*>, bool> cases[] = {
        {{}, false},
        {{"--window"}, false},
        {{"--full-screen"}, true},
    };
    for (const char* program : {"zelpick", "zelplay"})
        for (const auto& [args, fullScreen] : cases) {
            // The first case has no arguments, hence no args[0] to show.
            SCOPED_TRACE(std::string(program) + " " + (args.empty() ? "" : args[0]));
            const Answer a = answer(program, args);
            EXPECT_FALSE(a.status.has_value());
            EXPECT_EQ(a.fullScreen, fullScreen);
            EXPECT_EQ(a.out, "");
            EXPECT_EQ(a.err, "");
        }
}

TEST(CommandLine, HelpSaysWhatItIsHowToStartAndTheControls) {
    for (const auto& [program, option] : {std::pair{"zelpick", "--help"}, std::pair{"zelplay", "--help"},
                                          std::pair{"zelpick", "-h"}, std::pair{"zelplay", "-h"}}) {
        SCOPED_TRACE(std::string(program) + " " + option);
        const Answer a = answer(program, {option});
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.err, "");
        // rfind from position 0 can match only at the start, so 0 means that the text begins this
        // way.
        EXPECT_EQ(a.out.rfind(std::string(program) + ": the ", 0), 0u);
        for (const char* part :
             {"Usage: ", "Start the game with zelpick", "Zelplay.DAT", "folder of their own", "1 addition",
              "F1 instructions", "F5 work slate", "Esc ends", "Alt+Enter", "--full-screen", "--window", "--version"})
            EXPECT_NE(a.out.find(part), std::string::npos) << part;
        // Fits an 80-column terminal.
        std::istringstream lines(a.out);
        // getline drops the newline, so 79 counts only the characters shown.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_NE(answer("zelpick", {"--help"}).out.find("the menu of Zelplay"), std::string::npos);
    EXPECT_NE(answer("zelplay", {"--help"}).out.find("the game of Zelplay"), std::string::npos);
}

TEST(CommandLine, VersionIsOneLine) {
    const Answer a = answer("zelplay", {"--version"});
    EXPECT_EQ(a.status, 0);
    // regex_match has to cover the whole output: "zelplay 1.2.3" and one newline pass, a second
    // line does not.
    EXPECT_TRUE(std::regex_match(a.out, std::regex("zelplay [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << a.out;
    EXPECT_EQ(a.err, "");
}

TEST(CommandLine, AnythingElseIsRefusedWithTheUsage) {
    // Each row pairs the arguments with the one the message must name. After an accepted option it
    // is the second: "--full-screen --window" blames "--window". An empty argument is refused too,
    // and shows as two quotes with nothing between.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"-H"}, "-H"},
        {{"--HELP"}, "--HELP"},
        {{"--fullscreen"}, "--fullscreen"},
        {{"--full-screen", "--window"}, "--window"},
        {{"--window", "x"}, "x"},
        {{"-h", "--full-screen"}, "--full-screen"},
        {{"help"}, "help"},
        {{""}, ""},
        {{"--help", "--version"}, "--version"},
        {{"--version", "x"}, "x"},
        {{"--help=1"}, "--help=1"},
    };
    for (const auto& [args, offending] : cases) {
        SCOPED_TRACE(offending);
        const Answer a = answer("zelpick", args);
        EXPECT_EQ(a.status, 2);
        // Even "--help --version" prints no help: the refusal comes before any answer.
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.err.rfind("zelpick: unexpected argument '" + offending + "'\n", 0), 0u) << a.err;
        EXPECT_NE(a.err.find("Usage: zelpick [--window | --full-screen | --help | --version]\n"), std::string::npos);
    }
}

TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    // A full disk: every write to /dev/full fails with ENOSPC.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    Captured err;
    for (const char* option : {"--version", "--help"}) {
        const char* args[] = {"zelpick", option};
        // A short text may sit in the stream's buffer, where writing it seems to succeed. Status 1
        // therefore needs the failure to be noticed before the call returns, and differs from the
        // 2 of a refused argument.
        EXPECT_EQ(answerCommandLine("zelpick", 2, args, full, err.stream()).exitStatus, 1) << option;
    }
    std::fclose(full);
    EXPECT_EQ(err.text(), "");
}

}  // namespace
}  // namespace zel
