// Feeds arbitrary bytes to the replay reader: it must refuse or accept, and
// an accepted replay must play out, without a crash or a sanitizer report;
// the key bindings it names read back the same from the line a recording
// writes for them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto replay = platform::Replay::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
  if (replay && replay->bindings) {
    auto again = platform::Replay::Parse("kavun-replay 1\n" + platform::ReplayBindingsLine(*replay->bindings), error);
    if (!again || !again->bindings || again->bindings->device != replay->bindings->device ||
        again->bindings->codes != replay->bindings->codes || again->bindings->kinds != replay->bindings->kinds)
      __builtin_trap();
  }
  if (replay) {
    // Huge counts are legal; a few thousand pumps are enough to walk the steps.
    for (int i = 0; i < 4096 && replay->Advance(); ++i) platform::ReplayStateTokens(replay->Current());
  }
  return 0;
}
