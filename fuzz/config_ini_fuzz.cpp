// Feeds arbitrary bytes to the settings reader (config.ini): the scale
// must come out full screen (0) or at most 2.5 and the credits 1-4, and
// the file written back (six significant digits) must read back as itself.
// No crash and no sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "input/input.h"
#include "input/option_settings.h"
#include "shell/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("config_ini");
  fuzz::WriteFile("config.ini", fuzz::Bytes(data, size));
  Input input;
  OptionSettings settings(input);
  creditsSetting = 4;
  LoadSettings(settings, input, "config.ini");
  const double scale = settings.windowScale;
  if (!(scale >= 0.0 && scale <= MAX_WINDOW_SCALE)) __builtin_trap();
  if (creditsSetting < MIN_CREDITS || creditsSetting > MAX_CREDITS) __builtin_trap();
  const std::string saved = FormatSettings(scale, creditsSetting);
  double again = -1.0;
  int credits = 0;
  ParseSettings(saved, again, credits);
  if (FormatSettings(again, credits) != saved) __builtin_trap();
  return 0;
}
