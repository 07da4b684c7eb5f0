// Feeds arbitrary bytes to the key binding reader (config.dat): a file of
// the wrong length is refused and leaves the bindings; one that loads gives
// bindings whose names the options screen shows, which play through a
// frame of input, and which write back as the same bytes; once repaired as
// start-up repairs them, every button of the keyboard or a pad is bound to
// a key or a single pad bit. No crash and no sanitizer report.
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
  KeyConfig repaired = config;
  RepairKeyConfig(repaired);
  for (int32_t code : repaired.codes) {
    const uint32_t bits = static_cast<uint32_t>(code);
    if (repaired.device == KEYBOARD_DEVICE && (code < 1 || code > 255)) __builtin_trap();
    if (repaired.device >= 1 && repaired.device <= 16 && (bits == 0 || (bits & (bits - 1)) != 0)) __builtin_trap();
  }
  if (RepairKeyConfig(repaired) != 0) __builtin_trap();
  return 0;
}
