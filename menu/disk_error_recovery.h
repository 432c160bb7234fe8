// The menu program's recovery from faults: every step of the menu runs
// under it. A fault shows its message blinking red on the row above the
// cursor with a short high tone and waits for a key; then a write-protected
// folder (70) or a drive that is not ready (71) has the failed step carried
// out again from its beginning, as often as it fails, and every other fault
// ends the program with exit status 1.
#pragma once

#include <string_view>

#include "console/console.h"
#include "console/platform.h"
#include "console/program_error.h"

namespace zel {

enum class AfterFault { RetryStep, EndProgram };

// The message of a fault code ("Disk not Ready...", "Disk Write Protect...",
// "Undefined Error...").
std::string_view diskErrorMessage(int faultCode);

// The recovery routine for one fault of a step. On the top row, which has
// no row above it, the message stands on the cursor's own row. A fault of
// the routine itself is not taken: it leaves as a ProgramError, for the
// fatal-error stop.
AfterFault recoverDiskError(Console& console, int faultCode);

// Runs one step under the recovery, again and again while it fails with a
// fault that is retried, entering the work folder again by its path before
// each new attempt. A fault that ends the program leaves as
// EndedOnFault (exit status 1).
template <class Step>
void runWithDiskRecovery(Console& console, Step&& step) {
    for (;;) {
        int faultCode = 0;
        try {
            step();
            return;
        } catch (const ProgramError& e) {
            faultCode = e.code();
        }
        // Outside the handler: a fault in here leaves the loop for good.
        if (recoverDiskError(console, faultCode) == AfterFault::EndProgram) throw EndedOnFault(faultCode);
        // By its path: a folder made again under its name is the one the
        // step works in.
        console.platform().enterWorkDirAgain();
    }
}

}  // namespace zel
