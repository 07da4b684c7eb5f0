// Feeds arbitrary bytes to the replay reader: it must refuse or accept, and
// an accepted replay must play out, without a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto replay = platform::Replay::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
  if (replay) {
    // Huge counts are legal; a few thousand pumps are enough to walk the steps.
    for (int i = 0; i < 4096 && replay->Advance(); ++i) platform::ReplayStateTokens(replay->Current());
  }
  return 0;
}
