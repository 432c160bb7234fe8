// The page viewer: a help pair is shown by switching the visible page, so
// page 0 (the game screen, with its own cursor) is never written to.
#include <string>

#include "console/console.h"
#include "console/key_codes.h"
#include "game/help_pages.h"

namespace zel {
namespace {

// Waits until the turn key is pressed; every other key beeps and throws
// away whatever was typed ahead behind it.
void waitForTurnKey(Console& console, const std::string& turnKey) {
    while (console.waitForKey() != turnKey) console.refuseKey();
}

}  // namespace

void showHelpPages(Console& console, int firstPage, const std::string& helpTurnKey) {
    console.setScreenPages(firstPage, firstPage);
    console.setCursorVisible(false);
    waitForTurnKey(console, helpTurnKey);
    console.setScreenPages(firstPage + 1, firstPage + 1);
    waitForTurnKey(console, helpTurnKey);
    console.setScreenPages(0, 0);
}

void showProgramHelp(Console& console) { showHelpPages(console, 5, std::string(key_text::kF1)); }
void showAdditionSlateHelp(Console& console) { showHelpPages(console, 3, std::string(key_text::kF5)); }
void showSubtractionSlateHelp(Console& console) { showHelpPages(console, 1, std::string(key_text::kF5)); }

}  // namespace zel
