// The look for an audio device in a process of its own: the host's
// executable started again with kLookForAudioArgument, so that where there
// is no device the host never loads SDL (loaded once, PulseAudio's client
// libraries under it stay for good), and so that a sound server that
// accepts and never answers holds up that process alone. The look has a
// time limit, and is ended at once (its process killed) when the session
// ends.
#pragma once

#include <cstdint>

namespace zel {

// The longest a look may take; a look cut off finds no device, and the
// next sound due looks again.
inline constexpr int kAudioLookLimitMs = 15'000;

// True when the look found a device that opens; false when it found none,
// took longer than kAudioLookLimitMs, or stopFd became readable first.
bool audioDeviceThere(int stopFd);

// The look itself, in the process of its own: true when a device opens.
inline constexpr const char* kLookForAudioArgument = "--look-for-audio";
bool lookForAudioDevice();

}  // namespace zel
