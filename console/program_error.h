// Program errors: a number and a message text, as the programs meet them.
// A program error that no recovery routine takes ends the program with the
// fatal-error stop.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace zel {

// The error numbers the programs report.
enum ErrorCode : int {
    kIllegalFunctionCall = 5,
    kOverflow = 6,
    kFileNotFound = 53,
    kDiskFull = 61,
    kInputPastEnd = 62,
    kPermissionDenied = 70,
    kDiskNotReady = 71,
    kPathFileAccessError = 75,
};

// The message text of a program error number ("Illegal function call" ...).
std::string errorMessageFor(int code);

class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(int code) : ProgramError(code, errorMessageFor(code)) {}
    ProgramError(int code, const std::string& message, std::string advice = {})
        : std::runtime_error(message), code_(code), advice_(std::move(advice)) {}
    int code() const { return code_; }
    // What the user can do about it, for the line on standard error after
    // the stop (never on the console's screen); empty when nothing.
    const std::string& advice() const { return advice_; }

private:
    int code_;
    std::string advice_;
};

// Input has ended for good while a program waited for a key; the program
// ends as Esc ends it.
class InputEnded : public std::exception {
public:
    const char* what() const noexcept override { return "input ended"; }
};

// A program ends on a fault it has already shown and answered (the menu's
// recovery: the message, a key): no fatal-error stop follows, and the
// program's exit status is 1. The fault's message goes to standard error.
class EndedOnFault : public std::exception {
public:
    explicit EndedOnFault(int code) : code_(code), message_(errorMessageFor(code)) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    int code_;
    std::string message_;
};

// The console memory, which other processes share, holds a number out of
// its range (a page, a cursor position): it was damaged or forged. The
// program stops at once, drawing nothing more on that memory; the message
// goes to standard error.
class ConsoleDamaged : public std::exception {
public:
    const char* what() const noexcept override { return "the console's memory is damaged"; }
};

// Thrown by the headless and the web platforms where the real one replaces
// the running program by exec: the program does not continue, and the
// catcher (a test, the web page's session loop) sees which program is to
// start next.
class ProgramSwitched : public std::exception {
public:
    explicit ProgramSwitched(std::string program) : program_(std::move(program)) {}
    const std::string& program() const { return program_; }
    const char* what() const noexcept override { return "program switched"; }

private:
    std::string program_;
};

}  // namespace zel
