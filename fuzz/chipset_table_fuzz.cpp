// Feeds arbitrary bytes to the chipset table reader (chipset\NAME.csv):
// cells are taken until the first bad one, and every chip type must stay a
// known one. No crash and no sanitizer report.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "map/chip_type.h"
#include "map/map.h"
#include "shell/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnterScratchFolder("chipset_table");
  fuzz::WriteFile("chipset/damaged.csv", fuzz::Bytes(data, size));
  Map* map = new Map(false);
  map->OpenCSV("chipset\\damaged.csv");
  for (int type : map->chips.type)
    if (type < 0 || type >= CHIP_TYPE_COUNT) __builtin_trap();
  for (int chip = 0; chip < 256; chip += 5) map->GetChipType(chip, 0);
  map->Kill();
  RunSprites();
  platform::TakeShownBoxes();
  return 0;
}
