// The console host's sound output: started when the console comes up,
// before the first program runs, and stopped before the terminal is
// restored. It plays what the programs queue in the console memory.
#pragma once

namespace zel {

struct ConsoleMemory;

void startAudioOutput(ConsoleMemory& memory);
void stopAudioOutput();

}  // namespace zel
