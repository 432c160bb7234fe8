#include "menu/menu.h"

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/cp437.h"
#include "console/text_colours.h"
#include "menu/disk_error_recovery.h"
#include "menu/menu_items.h"
#include "services/handoff.h"
#include "services/please_wait.h"

namespace zel {
namespace {

constexpr std::string_view kMenuItems = " 1..addition problems,2..subtraction problems,3..mixed problems,4..quit,999";
constexpr std::string_view kEndMarker = "999";
constexpr std::string_view kPrompt = "select->:";
constexpr std::string_view kRefusal = "SELECT 1, 2 , 3 OR 4 ONLY";
constexpr int kPromptRow = 20;
constexpr int kChoiceQuit = 4;

class MenuProgram {
public:
    MenuProgram(Console& console, FileCalls& calls) : con_(console), calls_(calls) {}
    void run();

private:
    void setUpScreen();
    void drawTitleBox();
    void drawMenuLines();
    void readChoice();
    void showPrompt();
    void refuseChoice();
    void handOver(int problemType);
    void quit();

    Console& con_;
    FileCalls& calls_;
    std::unique_ptr<HandOffWriter> handOff_;
    // The title box's top-left corner; the whole title screen is placed
    // from it.
    int originRow_ = 1;
    int originCol_ = 9;
    ItemReader menuItems_{kMenuItems};
    std::string choiceKey_;
    float choiceValue_ = 0;
};

// Choice 1 addition, 2 subtraction, 3 mixed.
int problemTypeFor(float choice) {
    if (choice == 1) return 2;
    if (choice == 2) return 1;
    return 0;
}

void MenuProgram::run() {
    runWithDiskRecovery(con_, [&] { handOff_ = createHandOff(con_, calls_); });
    runWithDiskRecovery(con_, [&] { setUpScreen(); });
    runWithDiskRecovery(con_, [&] { drawTitleBox(); });
    runWithDiskRecovery(con_, [&] { drawMenuLines(); });
    runWithDiskRecovery(con_, [&] { readChoice(); });
    if (choiceValue_ == kChoiceQuit) {
        runWithDiskRecovery(con_, [&] { quit(); });
        return;
    }
    const int problemType = problemTypeFor(choiceValue_);
    runWithDiskRecovery(con_, [&] { showPleaseWait(con_); });
    runWithDiskRecovery(con_, [&] { handOver(problemType); });
    runWithDiskRecovery(con_, [&] { con_.runProgram("zelplay"); });
}

void MenuProgram::setUpScreen() {
    con_.setScreenPages(0, 0);
    con_.selectTextScreen();
    con_.setColor(kGreen, kBlack);
    con_.setCursorVisible(false);
    con_.clearScreen();
    con_.hideFunctionKeyLine();
}

void MenuProgram::drawTitleBox() {
    con_.setColor(kBlue, kLightCyan);
    con_.setCursor(originRow_, originCol_);
    con_.printText(cp437("╔══════════════════════╗"), true);
    for (int row = 1; row <= 5; ++row) {
        con_.setCursor(originRow_ + row, originCol_);
        con_.printText(cp437("║                      ║"), true);
    }
    con_.setCursor(originRow_ + 6, originCol_);
    con_.printText(cp437("╚══════════════════════╝"), true);
    con_.setCursor(originRow_ + 1, originCol_ + 3);
    con_.printText("    TALLIQUORN    ", false);

    con_.setColor(kBlack, kLightCyan);
    con_.setCursor(originRow_ + 3, originCol_ + 7);
    con_.printText("addition &", false);
    con_.setColor(kRed, kLightCyan);
    con_.setCursor(originRow_ + 5, originCol_ + 7);
    con_.printText("subtraction", false);
}

void MenuProgram::drawMenuLines() {
    con_.setColor(kGreen, kBlack);
    int offset = 0;
    for (std::string item = menuItems_.next(); item != kEndMarker; item = menuItems_.next()) {
        offset += 2;
        con_.setCursor(originRow_ + 8 + offset, originCol_ + 1);
        con_.printText(item, true);
    }
}

void MenuProgram::showPrompt() {
    con_.setColor(kBlue, kBlack);
    con_.setCursor(kPromptRow, 1);
    con_.printText(kPrompt, false);
    con_.setCursorVisible(true, 2, 10);
}

void MenuProgram::readChoice() {
    for (;;) {
        showPrompt();
        choiceKey_ = con_.waitForKey();
        choiceValue_ = textToNumber(choiceKey_);
        showPrompt();
        if (choiceValue_ >= 1 && choiceValue_ <= 4) break;
        refuseChoice();
    }
    con_.setCursorVisible(false);
    con_.printText(choiceKey_, false);
}

// The beep, the blinking message for two seconds or until a key is
// pressed, and every key typed meanwhile thrown away.
void MenuProgram::refuseChoice() {
    con_.beep();
    con_.setCursorVisible(false);
    con_.setCursor(kPromptRow, 11);
    con_.setColor(kRed + kBlink, kBlack);
    con_.printText(kRefusal, true);
    con_.waitSeconds(2);
    con_.setCursor(kPromptRow, 11);
    con_.printText(std::string(kRefusal.size(), ' '), false);
    con_.setColor(kBlue, kBlack);
    while (!con_.readKey().empty()) {
    }
}

// The folder may have been removed and made again while the menu waited
// at its prompt (a class's folders reset): the line goes into the folder at
// the path, where the game started from there looks for it. Without a
// folder there, making the file in the removed one is "Disk not Ready".
void MenuProgram::handOver(int problemType) {
    con_.platform().enterWorkDirAgain();
    writeHandOff(*handOff_, problemType);
}

void MenuProgram::quit() {
    con_.setColor(kWhite, kBlack);
    con_.clearScreen();
}

}  // namespace

void runMenu(Console& console, FileCalls& calls) {
    MenuProgram menu(console, calls);
    menu.run();
}

void runMenu(Console& console) { runMenu(console, systemFileCalls()); }

}  // namespace zel
