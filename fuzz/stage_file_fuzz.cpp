// Feeds arbitrary bytes to the stage file reader (map\stageN.txt): the map
// it names is opened (the scratch map, or one that is missing) and the time
// limit read; the stage's file list is gathered through the exits. The
// limit must come out in range. No crash and no sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "map/map.h"
#include "shell/game_state.h"
#include "shell/music_record.h"
#include "shell/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("stage_file");
  const std::string text = fuzz::Bytes(data, size);
  fuzz::WriteFile("map/stage9.txt", text);
  Map* map = new Map(false);
  OpenStage("map\\stage9.txt", *map);
  if (timeLimit < 0 || timeLeft != timeLimit + 60) __builtin_trap();
  ListStageFiles("map\\stage9.txt");
  map->Kill();
  RunSprites();
  stageMusic.Stop();
  platform::TakeShownBoxes();
  return 0;
}
