// The two ways out of the game, shared by answer entry and the work slates.
#pragma once

namespace zel {

class Console;

// Esc: the screen cleared in white on black; the caller then ends the game.
void clearForQuit(Console& console);

// F2: cursor hidden, "Please Wait!", and the menu program replaces the game.
[[noreturn]] void switchToMenu(Console& console);

}  // namespace zel
