// What the host's start-up used and no longer needs, given back once the
// session runs: the heap's free pages and the stack below the loop. Reading
// the terminal's description (terminfo) takes buffers of some tens of
// kilobytes on the stack and the heap, which would otherwise stay in every
// session's host for as long as it lasts.
#pragma once

namespace zel {

// Called from the frame that runs the session: everything more than a
// small margin below it on the stack is dropped (the kernel gives zeroed
// pages again should it be reached), and the heap's whole free pages.
void releaseStartUpMemory();

}  // namespace zel
