#include "map/chip_drawing.h"

#include "map/map.h"
#include "platform/platform.h"

void DrawChip(int id, int x, int y) {
  if (id < 0 || id > 255) return;
  platform::DrawImageRect(x, y, id % 16 * CHIP_SIZE, id / 16 * CHIP_SIZE, CHIP_SIZE, CHIP_SIZE, chipSetImage, true,
                          false);
}
