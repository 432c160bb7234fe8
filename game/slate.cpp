#include "slate.h"

#include "console.h"
#include "game_state.h"

namespace zel {

// Placeholder until the slates are built: F5 is refused.
SlateOutcome openSlate(Console& console, GameState&) {
    console.refuseKey();
    return SlateOutcome::Left;
}

}  // namespace zel
