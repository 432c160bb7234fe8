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

// One heap for all the host's threads, called before any starts: the
// first allocation of a thread would otherwise make a heap of its own (an
// arena of the C library), whose touched pages stay for the session's
// length, as those of terminfo's reader at the start did (48 kB, the
// entry's strings in it).
void shareOneHeap();

}  // namespace zel
