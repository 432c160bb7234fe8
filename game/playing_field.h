// The fixed playing field on page 0: the ladder grid, the score and
// problem-count boxes, the work-slate frame and the key legend.
#pragma once

namespace zel {

class Console;

void playingField(Console& console);

}  // namespace zel
