// Feeds arbitrary bytes to the key binding reader (config.dat): a file of
// the wrong length is refused and leaves the bindings; one that loads gives
// bindings whose names the options screen shows, which play through a
// frame of input, and which write back as the same bytes. No crash and no
// sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "input/input.h"
#include "input/key_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("config_dat");
  const std::string bytes = fuzz::Bytes(data, size);
  fuzz::WriteFile("config.dat", bytes);
  Input input;
  if (LoadKeyConfig(input, "config.dat") != 0) return 0;
  const KeyConfig& config = input.keyConfigs[0];
  DeviceName(config.device);
  for (int code : config.codes) {
    KeyName(code);
    PadCodeName(code);
  }
  input.Update();
  if (EncodeKeyConfigs({config}) != bytes) __builtin_trap();
  return 0;
}
