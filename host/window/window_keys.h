// The window's keys as the console's key presses: SDL's key and text
// events become the PC's character code and scan code. Plain computations,
// used by the window display.
//
// - Printable characters come as text input (SDL_TEXTINPUT), so that the
//   keyboard layout and dead keys are the desktop's; each becomes its code
//   page 437 code, as a character typed on the terminal does.
// - Key-down events give the keys without a character: Enter 13, Backspace
//   8, Esc 27, Tab 9 (Shift+Tab 0 and 15), F1-F12 with Shift, Ctrl or Alt,
//   the cursor block (with Ctrl or Alt; Shift gives the plain key) and the
//   keypad's cursor keys when Num Lock is off, all with their PC scan codes.
// - Ctrl with a letter is its control character (Ctrl+C the emergency exit
//   of the session); left Alt with a letter or digit is 0 and the key's PC
//   scan code. Right Alt is left alone: on many layouts it is AltGr, which
//   types characters.
// - Shift, Ctrl, Alt and the lock keys alone, and keys with no PC
//   counterpart, count as a key press that delivers nothing.
// - Alt+Enter is the window's own (full screen on and off): the program
//   never sees it, as it never sees Ctrl+C.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key_event.h"

namespace zel {

struct WindowKeyDown {
    KeyEvent event;          // Ignore: the text input that follows delivers the key
    bool takesText = false;  // the text input this key sends (if any) belongs to this press: drop it
};

// Alt+Enter (either Enter, either Alt, without Ctrl).
bool isFullScreenKey(SDL_Keycode key, std::uint16_t mod);

WindowKeyDown decodeWindowKeyDown(SDL_Keycode key, std::uint16_t mod, bool repeat);

// The key presses of one text input event (UTF-8).
std::vector<KeyEvent> decodeWindowText(std::string_view utf8);

}  // namespace zel
