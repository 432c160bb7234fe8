// The hand-off file "Zelplay.DAT" in the current directory: one line holding
// the problem type (2 addition, 1 subtraction, 0 mixed) and CR LF.
#pragma once

#include <memory>
#include <string>

#include "services/handoff_writer.h"

namespace zel {

class Console;

inline constexpr const char* kHandOffName = "Zelplay.DAT";

// The game side: opens the file, reads the first number, closes it. A
// missing file is "File not found", a file with no characters "Input past
// end of file". A symbolic link under the name is followed; anything but a
// plain file, there or at the link's end (a folder, a FIFO, a device), is
// "Path/File access error" and never read. Only a small prefix of the file
// is ever read.
float readHandOff(Console& console);

// The same parse on bytes already read (exposed for tests and fuzzing):
// leading blanks (spaces only) skipped, the text up to the first comma,
// blank, CR, LF or the end read as a number, an empty text as 0. Throws
// "Input past end of file" for no bytes at all.
float parseHandOff(const std::string& bytes);

// The menu side. createHandOff creates "Zelplay.DAT" for writing, an
// existing file of that name left empty (handoff_writer.h says how); it
// stays open until runProgram or the end of the program. writeHandOff makes it hold the line of the problem type and
// returns once the line is on the disk. Both throw ProgramError (70, 71 or
// another code, see disk_errors.h) at the step that failed.
std::unique_ptr<HandOffWriter> createHandOff(Console& console, FileCalls& calls = systemFileCalls());
void writeHandOff(HandOffWriter& file, int problemType);

}  // namespace zel
