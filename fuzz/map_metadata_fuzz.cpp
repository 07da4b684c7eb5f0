// Feeds arbitrary bytes to the map metadata reader (map\NAME.txt): entries
// that load the scratch chipset, music descriptors and backgrounds, set
// exits, or are refused with their boxes. No crash and no sanitizer report.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "fuzz_folder.h"
#include "map/map.h"
#include "shell/music_record.h"
#include "shell/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("map_metadata");
  const std::string text = fuzz::Bytes(data, size);
  if (!fuzz::NamesOnlyTheScratchChipset(text)) return -1;  // would end the game by design
  fuzz::WriteFile("map/damaged.txt", text);
  Map* map = new Map(false);
  map->OpenMetaData("damaged");
  for (int exit = 0; exit < EXIT_COUNT; ++exit) map->exits[static_cast<size_t>(exit)].size();
  map->Kill();
  RunSprites();
  stageMusic.Stop();
  platform::TakeShownBoxes();
  return 0;
}
