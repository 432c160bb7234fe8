// The page's screen reader layer: the screen as text and the words that
// announce its changes, read from whole games and menus on the headless
// console. The picture is read each time the program gives the page its
// turn (a wait for a key, a timed wait, a sound's wait), as the page reads
// it after each drawing.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/program_error.h"
#include "game/game.h"
#include "headless/headless_platform.h"
#include "services/program_main.h"
#include "tests/menu_world.h"
#include "tests/temp_dir.h"
#include "web/announcements.h"
#include "web/screen_reader.h"
#include "web/screen_text.h"
#include "web/screen_view.h"

namespace zel {
namespace {

// The headless console, read as the page reads it; a pupil who acts each
// time the game waits for a key with nothing left to type.
class ReadingPlatform : public HeadlessPlatform {
public:
    std::function<void()> onKeyWait;
    std::vector<std::string> said;

    void look() {
        if (reader.update(screenFrameOf(memory())) && !reader.words().empty()) said.push_back(reader.words());
    }
    void waitForInput(std::uint32_t seen, std::int64_t deadlineNs) override {
        look();
        if (deadlineNs < 0 && scriptDone() && memory().keys.empty() && onKeyWait) onKeyWait();
        HeadlessPlatform::waitForInput(seen, deadlineNs);
    }
    void sleepUntil(std::int64_t deadlineNs) override {
        look();
        HeadlessPlatform::sleepUntil(deadlineNs);
    }

    ScreenReader reader;
};

struct GameRun {
    menu_test::TempDir dir;
    ReadingPlatform platform;
    Console console{platform};
    // One action for each wait for a key; when they run out, input ends.
    std::deque<std::function<void()>> actions;

    explicit GameRun(const std::string& handOff) {
        platform.setWorkDir(dir.path().string());
        platform.setTimeOfDay(TimeOfDay{10, 15, 30, 25});
        std::ofstream(dir.path() / "Zelplay.DAT", std::ios::binary) << handOff;
        platform.onKeyWait = [this] {
            if (actions.empty()) return;
            auto next = std::move(actions.front());
            actions.pop_front();
            next();
        };
    }
    RungView rung() { return fieldView(screenFrameOf(platform.memory())).rung; }
    int answer() {
        const RungView r = rung();
        const int a = std::stoi(r.top);
        const int b = std::stoi(r.bottom);
        return r.sign == '+' ? a + b : a - b;
    }
    void type(const std::string& text) { platform.scriptText(text); }
    void play() {
        try {
            runProgramBody(console, [](Console& c) { runGame(c); });
        } catch (const ProgramSwitched&) {
        }
    }
};

std::string problemWords(const RungView& r) {
    return "Rung " + std::to_string(rungNumber(r.row)) + ": " + std::to_string(std::stoi(r.top)) +
           (r.sign == '+' ? " plus " : " minus ") + std::to_string(std::stoi(r.bottom)) + ".";
}

// Each digit of a number, said one by one as it is typed.
void addDigits(std::vector<std::string>& out, int n) {
    for (char d : std::to_string(n)) out.push_back(std::string(1, d) + ".");
}

void expectSaid(const std::vector<std::string>& said, const std::vector<std::string>& expected) {
    EXPECT_EQ(said.size(), expected.size());
    for (std::size_t i = 0; i < std::max(said.size(), expected.size()); ++i)
        EXPECT_EQ(i < said.size() ? said[i] : "(nothing)", i < expected.size() ? expected[i] : "(nothing)")
            << "announcement " << i;
}

// A round as a pupil plays it: right, wrong then right, two misses, a digit
// taken back, the help pages, the slate, and F2 back to the menu.
TEST(ScreenReader, AnnouncesARoundInOrder) {
    GameRun run("2\r\n");
    std::vector<RungView> problems;
    std::vector<int> answers;
    auto note = [&] {
        problems.push_back(run.rung());
        answers.push_back(run.answer());
    };
    run.actions = {
        [&] { note(), run.type(std::to_string(answers.back()) + "\r"); },
        [&] { note(), run.type(std::to_string(answers.back() + 1) + "\r"); },
        [&] { run.type(std::to_string(answers.back()) + "\r"); },
        [&] { note(), run.type(std::to_string(answers.back() + 1) + "\r"); },
        [&] { run.type(std::to_string(answers.back() + 2) + "\r"); },
        [&] {
            note();
            run.type("5");
            run.platform.scriptKey(keys::kBackspace);
        },
        [&] { run.platform.scriptKey(keys::f(1)); },
        [&] { run.platform.scriptKey(keys::f(1)); },
        [&] { run.platform.scriptKey(keys::f(1)); },
        [&] { run.platform.scriptKey(keys::f(5)); },
        [&] { run.platform.scriptKey(keys::kEnter); },
        [&] { run.platform.scriptKey(keys::f(2)); },
    };
    run.play();
    ASSERT_EQ(problems.size(), 4U);

    std::vector<std::string> expected{"TALLIQUORN. addition & subtraction.", problemWords(problems[0])};
    addDigits(expected, answers[0]);
    expected.push_back("Right! Score 100.0 percent, 1 problem. " + problemWords(problems[1]));
    addDigits(expected, answers[1] + 1);
    expected.push_back(std::to_string(answers[1] + 1) + " is wrong, shown in yellow. Try again.");
    addDigits(expected, answers[1]);
    expected.push_back("Right! Score 100.0 percent, 2 problems. " + problemWords(problems[2]));
    addDigits(expected, answers[2] + 1);
    expected.push_back(std::to_string(answers[2] + 1) + " is wrong, shown in yellow. Try again.");
    addDigits(expected, answers[2] + 2);
    expected.push_back("Wrong again. The answer is " + std::to_string(answers[2]) + ", blinking red.");
    expected.push_back("Score 66.7 percent, 3 problems. Back to the bottom. " + problemWords(problems[3]));
    expected.insert(expected.end(),
                    {"5.", "5 deleted.", "PROGRAM INSTRUCTIONS. F1 to continue.", "Help, page 2. F1 to continue.",
                     problemWords(problems[3]), "Slate: " + problemWords(problems[3]).substr(8) + " Ones digit?",
                     "Slate closed.", "Please Wait!"});
    expectSaid(run.platform.said, expected);
}

// The addition slate worked column by column, its answer handed back; the
// subtraction slate's borrow.
TEST(ScreenReader, AnnouncesTheSlatesWork) {
    {
        GameRun run("2\r\n");
        RungView p;
        run.actions = {[&] {
            p = run.rung();
            const int a = std::stoi(p.top);
            const int b = std::stoi(p.bottom);
            const int ones = a % 10 + b % 10;
            const int tens = a / 10 + b / 10 + ones / 10;
            run.platform.scriptKey(keys::f(5));
            run.type(std::to_string(ones % 10) + std::to_string(ones / 10) + std::to_string(tens % 10));
            if (tens >= 10) run.type("11");
        }};
        run.play();
        const int a = std::stoi(p.top);
        const int b = std::stoi(p.bottom);
        const int ones = a % 10 + b % 10;
        const int tens = a / 10 + b / 10 + ones / 10;
        std::vector<std::string> expected{"TALLIQUORN. addition & subtraction.", problemWords(p),
                                          "Slate: " + problemWords(p).substr(8) + " Ones digit?",
                                          std::to_string(ones % 10) + ". Carry?",
                                          "Carry " + std::to_string(ones / 10) + ". Tens digit?"};
        if (tens >= 10) {
            expected.push_back(std::to_string(tens % 10) + ". Carry?");
            expected.push_back("Carry 1. Hundreds digit?");
        }
        // Handed back and judged at once: the climb.
        expected.push_back("Right! Score 100.0 percent, 1 problem. Rung 2: ");
        ASSERT_GE(run.platform.said.size(), expected.size());
        run.platform.said.resize(expected.size());
        run.platform.said.back().resize(expected.back().size());
        expectSaid(run.platform.said, expected);
    }
    {
        GameRun run("1\r\n");
        RungView p;
        run.actions = {[&] {
                           p = run.rung();
                           run.platform.scriptKey(keys::f(5));
                           run.type("1");
                       },
                       [&] { run.platform.scriptKey(keys::kUp); }};
        run.play();
        std::vector<std::string> expected{"TALLIQUORN. addition & subtraction.", problemWords(p),
                                          "Slate: " + problemWords(p).substr(8) + " Borrow?",
                                          "Borrowed one ten. Ones digit?", "No borrow. Borrow?"};
        expectSaid(run.platform.said, expected);
    }
}

// Ten right answers: the top of the ladder, then the ladder from the bottom.
TEST(ScreenReader, AnnouncesTheTopOfTheLadder) {
    GameRun run("0\r\n");
    std::vector<RungView> problems;
    for (int i = 0; i < 11; ++i)
        run.actions.push_back([&] {
            problems.push_back(run.rung());
            run.type(std::to_string(run.answer()) + "\r");
        });
    run.play();
    ASSERT_EQ(problems.size(), 11U);
    const auto& said = run.platform.said;
    const auto at = [&](const std::string& text) { return std::find(said.begin(), said.end(), text) - said.begin(); };
    const auto top = at("Right! Top of the ladder! Score 100.0 percent, 10 problems.");
    const auto again = at("Back to the bottom. " + problemWords(problems[10]));
    ASSERT_LT(top, static_cast<long>(said.size()));
    EXPECT_EQ(again, top + 1);
}

// The menu: its choices when it comes, and a refused key's message once
// however long it blinks. (The page gets its turn next in the game's title:
// "Please Wait!" is not in view at a wait.)
TEST(ScreenReader, AnnouncesTheMenu) {
    menu_test::MenuWorld world;
    world.keys("x");
    world.platform.scriptPause(3000);
    world.keys("1");
    world.run();
    ScreenReader reader;
    std::vector<std::string> said;
    for (const menu_test::Screen& s : world.platform.waits) {
        ScreenFrame p;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                p.cells[r][c] = s.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        p.cursorShown = s.cursorShown;
        p.cursorRow = s.cursorRow - 1;
        p.cursorCol = s.cursorCol - 1;
        // Each picture read twice: the second, a flip of the blink phase, says nothing.
        for (int twice = 0; twice < 2; ++twice)
            if (reader.update(p) && !reader.words().empty()) said.push_back(reader.words());
    }
    expectSaid(said, {"TALLIQUORN. addition & subtraction. 1: addition problems. 2: subtraction problems. 3: "
                      "mixed problems. 4: quit. Select.",
                      "SELECT 1, 2 , 3 OR 4 ONLY."});
}

// A picture drawn by hand: text at a place in colours, on into the next
// row past column 40.
void put(ScreenFrame& p, int row, int col, const std::string& utf8, int fg = 7, int bg = 0, bool blink = false) {
    const std::string codes = cp437(utf8);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int at = (row - 1) * kCols + col - 1 + static_cast<int>(i);
        p.cells[at / kCols][at % kCols] = Cell{static_cast<std::uint8_t>(codes[i]), makeAttr(fg, bg, blink)};
    }
}

TEST(ScreenText, LeavesTheLinesOutAndKeepsTheWords) {
    struct Case {
        const char* what;
        int col;
        const char* cells;
        const char* text;
    };
    const Case cases[] = {
        {"a rung", 13, "║23║+║45║ ║ 68║", "23 + 45 68"},
        {"an empty rung", 13, "║  ║ ║  ║", ""},
        {"the score box", 30, "║100.0║", "100.0"},
        {"a help heading", 9, "████ PROGRAM INSTRUCTIONS ████", "PROGRAM INSTRUCTIONS"},
        {"the legend", 1, "F2 = MENU   F5 = Use slate", "F2 = MENU F5 = Use slate"},
        {"a quotation", 1, "the \"1\" key.", "the \"1\" key."},
        {"the slate's rule", 4, "───", ""},
    };
    for (const Case& c : cases) {
        ScreenFrame p;
        put(p, 5, c.col, c.cells);
        const ScreenRows rows = screenRows(p);
        EXPECT_EQ(rows[4], c.text) << c.what;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (r != 4) {
                EXPECT_EQ(rows[r], "") << c.what;
            }
    }
}

// The screens between the programs, and a disk's message over one.
TEST(Announcements, NamesTheScreensBetweenThePrograms) {
    ScreenFrame wait;
    put(wait, 10, 14, "Please Wait!", 14, 0, true);
    ScreenFrame disk = wait;
    put(disk, 10, 1, "Disk not Ready...Insert disk and close    drive door, and type any key: ", 4, 0, true);
    ScreenFrame fault;
    put(fault, 1, 1, "File not found");
    put(fault, 2, 1, "Hit any key to return to system");
    EXPECT_EQ(describeScreen(wait), "Please Wait!");
    EXPECT_EQ(announce(wait, disk), "Disk not Ready...Insert disk and close drive door, and type any key:");
    EXPECT_EQ(describeScreen(fault), "File not found. Hit any key to return to system.");
    EXPECT_EQ(describeScreen(ScreenFrame{}), "");
}

// Changes seen in one picture where the page drew once for several steps
// (a pupil typing faster than the frames come).
TEST(Announcements, ChangesSeenTogether) {
    ScreenFrame field;
    put(field, 24, 1, "F2 = MENU");
    put(field, 24, 30, "Esc = QUIT");
    put(field, 21, 13, "║47║+║38║", 2, 1);
    ScreenFrame typed = field;
    put(typed, 21, 24, "85", 2, 0);
    ScreenFrame climbed = typed;
    put(climbed, 21, 24, " 85", 2, 0);
    put(climbed, 19, 13, "║12║-║10║", 2, 1);
    put(climbed, 5, 31, "100.0", 1, 2);
    put(climbed, 9, 32, "  1", 2, 4);
    ScreenFrame missed = field;
    put(missed, 21, 13, "║33║+║10║", 2, 1);
    put(missed, 5, 31, "  0.0", 1, 2);
    put(missed, 9, 32, "  1", 2, 4);
    ScreenFrame blinkOff = typed;  // the picture does not hold the phase: same cells
    struct Case {
        const char* what;
        const ScreenFrame& before;
        const ScreenFrame& after;
        const char* said;
    };
    const Case cases[] = {
        {"two digits at once", field, typed, "8 5."},
        {"typed and judged at once", field, climbed, "Right! Score 100.0 percent, 1 problem. Rung 2: 12 minus 10."},
        {"a miss whose red answer was not seen", typed, missed, "Score 0.0 percent, 1 problem. Rung 1: 33 plus 10."},
        {"nothing but the blink", typed, blinkOff, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(announce(c.before, c.after), c.said) << c.what;
}

}  // namespace
}  // namespace zel
