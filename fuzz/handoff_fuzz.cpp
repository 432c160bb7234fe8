// The hand-off reader on any bytes: a number, "Input past end of file"
// when nothing but blanks is there, or "Overflow" for a number beyond
// single precision (1e39).
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/program_error.h"
#include "services/handoff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        volatile float value = zel::parseHandOff(bytes);
        (void)value;
    } catch (const zel::ProgramError& e) {
        if (e.code() != zel::kInputPastEnd && e.code() != zel::kOverflow) __builtin_trap();
    }
    return 0;
}
