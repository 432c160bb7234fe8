/*
 * Plays a rising sweep of tones and its mirror image, then holds the game briefly.
 */
#include "game/siren.h"

#include "console/console.h"

namespace zel {

void playSiren(Console& console) {
    for (int f = 350; f <= 1500; f += 10) console.playTone(f + 10, 1);
    for (int f = 1500; f >= 350; f -= 10) console.playTone(f + 10, 1);
    console.waitSeconds(2);
}

}  // namespace zel
