// The siren for the top of the ladder: 116 tones rising from 360 Hz to
// 1510 Hz and 116 falling back, one clock tick each, then two seconds.
#pragma once

namespace zel {

class Console;

void playSiren(Console& console);

}  // namespace zel
