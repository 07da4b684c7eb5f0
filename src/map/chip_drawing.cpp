#include "map/chip_drawing.h"

#include <array>

#include "map/map.h"
#include "platform/platform.h"

namespace {

constexpr int CHIP_COUNT = 256;

// What each cell of a chipset picture holds, read once when it was loaded.
struct ChipCoverage {
  int image = -1;  // the picture read; the table says nothing of any other
  std::array<platform::Coverage, CHIP_COUNT> cells{};
};

ChipCoverage coverage;

}  // namespace

void ReadChipCoverage() {
  coverage.image = chipSetImage;
  for (int id = 0; id < CHIP_COUNT; ++id)
    coverage.cells[static_cast<size_t>(id)] =
        platform::GetCoverage(chipSetImage, id % 16 * CHIP_SIZE, id / 16 * CHIP_SIZE, CHIP_SIZE, CHIP_SIZE);
}

void DrawChip(int id, int x, int y) {
  if (id < 0 || id >= CHIP_COUNT) return;
  bool transparent = true;
  if (chipSetImage != -1 && coverage.image == chipSetImage) {
    const platform::Coverage cell = coverage.cells[static_cast<size_t>(id)];
    // Most cells of a map are empty: their chip is fully transparent.
    if (cell == platform::COVER_CLEAR) return;
    transparent = cell != platform::COVER_OPAQUE;
  }
  platform::DrawImageRect(x, y, id % 16 * CHIP_SIZE, id / 16 * CHIP_SIZE, CHIP_SIZE, CHIP_SIZE, chipSetImage,
                          transparent, false);
}
