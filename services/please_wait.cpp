/*
 * Clears the screen, then prints one centred, blinking line through the console.
 */
#include "services/please_wait.h"

#include <cmath>
#include <string_view>

#include "console/console.h"
#include "console/text_colours.h"

namespace zel {

void showPleaseWait(Console& console) {
    constexpr std::string_view text = "Please Wait!";
    console.clearScreen();
    // The text has 12 characters, so (40 - 12) / 2 = 14.
    const int col = static_cast<int>(std::nearbyint((40.0 - static_cast<double>(text.size())) / 2.0));
    console.setColor(kYellow + kBlink, kBlack);
    console.setCursor(10, col);
    console.printText(text, true);
}

}  // namespace zel
