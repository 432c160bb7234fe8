/*
 * Shows a fault on the console, waits for a key and answers whether the step is to be run again.
 * The message and the answer both depend on the fault code alone. Nothing is counted here, so the
 * repeating is left to runWithDiskRecovery.
 */
#include "menu/disk_error_recovery.h"

#include <string>

#include "console/console.h"
#include "console/text_colours.h"

namespace zel {
namespace {

constexpr int kMessageColour = kRed + kBlink;
constexpr double kToneHz = 3000;
constexpr double kToneTicks = 3;
// The erase covers the longest message from any column it can start at.
constexpr std::size_t kEraseLength = 79;

bool retried(int faultCode) { return faultCode == kPermissionDenied || faultCode == kDiskNotReady; }

}  // namespace

std::string_view diskErrorMessage(int faultCode) {
    switch (faultCode) {
        case kDiskNotReady: return "Disk not Ready...Insert disk and close    drive door, and type any key: ";
        case kPermissionDenied: return "Disk Write Protect...Remove Write Protection, and type any key: ";
        default: return "Undefined Error...Type any key to return to system :";
    }
}

AfterFault recoverDiskError(Console& console, int faultCode) {
    const std::string_view message = diskErrorMessage(faultCode);
    // Read before anything is printed, since the message moves the cursor and a retried step gets
    // its old position back.
    const int errorCursorRow = console.cursorRow();
    const int errorCursorCol = console.cursorCol();
    // From row 5 the message goes to row 4; from row 1 it stays on row 1.
    const int messageRow = errorCursorRow > 1 ? errorCursorRow - 1 : errorCursorRow;

    console.setCursorVisible(true, 2, 10);
    console.setCursor(messageRow, errorCursorCol);
    console.setColor(kMessageColour, 0);
    console.playTone(kToneHz, kToneTicks);
    console.printText(message, false);
    console.waitForKey();
    // An ending program leaves the message standing; only a retry wipes it and hides the cursor.
    if (!retried(faultCode)) return AfterFault::EndProgram;

    console.setCursor(messageRow, errorCursorCol);
    console.printText(std::string(kEraseLength, ' '), false);
    console.setCursor(errorCursorRow, errorCursorCol);
    console.setCursorVisible(false);
    return AfterFault::RetryStep;
}

}  // namespace zel
