#include "audio_output.h"

namespace zel {

// No sound device yet: the console runs silent.
void startAudioOutput(ConsoleMemory&) {}
void stopAudioOutput() {}

}  // namespace zel
