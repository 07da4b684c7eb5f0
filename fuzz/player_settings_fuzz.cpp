// Feeds arbitrary bytes to the players' settings reader (kavun.ini): the
// volumes must come out 0-100, and the file written back must read back as
// itself, the keys the game does not know included. No crash and no
// sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "input/player_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("player_settings");
  fuzz::WriteFile("kavun.ini", fuzz::Bytes(data, size));
  const PlayerSettings settings = LoadPlayerSettings("kavun.ini");
  for (int volume : {settings.musicVolume, settings.effectsVolume})
    if (volume < 0 || volume > MAX_VOLUME) __builtin_trap();
  const std::string saved = FormatPlayerSettings(settings);
  const PlayerSettings again = ParsePlayerSettings(saved);
  if (!again.SameChoices(settings)) __builtin_trap();
  if (FormatPlayerSettings(again) != saved) __builtin_trap();
  return 0;
}
