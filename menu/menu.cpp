#include "menu.h"

#include "../console/console.h"

namespace zel {

// Placeholder until the menu is built: nothing to choose yet.
void runMenu(Console& console) {
    console.setColor(7, 0);
    console.clearScreen();
}

}  // namespace zel
