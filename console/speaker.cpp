#include "speaker.h"

#include "platform.h"

namespace zel {

// Silent stand-in until the player is built: nothing is queued.
void Speaker::playTune(std::string_view) {}
void Speaker::playTone(double, double) {}
bool Speaker::playing() const { return false; }
void Speaker::waitUntilSilent() {}
void Speaker::stopAll() {}

}  // namespace zel
