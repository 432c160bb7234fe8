// The tune notation reader on any bytes: it either reads them or throws
// "Illegal function call", and whatever it queues and leaves set stays in
// range.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/program_error.h"
#include "console/sound/tune_reader.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void checkState(const zel::MusicState& s) {
    check(s.tempo >= 32 && s.tempo <= 255);
    check(s.length >= 1 && s.length <= 64);
    check(s.octave >= 0 && s.octave <= 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zel::MusicState state;
    try {
        zel::readTune(text, state, [](zel::NotePart p) {
            check(p.ticks >= 1 && p.ticks <= 65535);
            check(p.frequency == 0 || (p.frequency >= 65 && p.frequency <= 7902));
        });
    } catch (const zel::ProgramError& e) {
        check(e.code() == zel::kIllegalFunctionCall);
    }
    checkState(state);
    return 0;
}
