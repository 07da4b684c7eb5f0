#include "scene/story_markers.h"

#include <cstdint>

#include "map/map.h"

int MarkerAt(Map& map, int col, int row) {
  // Negative cells count as huge unsigned ones and so lie outside.
  return map.data->GetValue(4, static_cast<uint32_t>(col), static_cast<uint32_t>(row));
}

bool FindMarker(Map& map, int value, MarkerCell& found) {
  int width = map.data->GetWidth(), height = map.data->GetHeight();
  for (int col = 0; col < width; ++col)
    for (int row = 0; row < height; ++row)
      if (MarkerAt(map, col, row) == value) {
        found = {col, row};
        return true;
      }
  return false;
}

std::pair<float, float> FindEntrance(Map& map, int index) {
  int value;
  if (index >= 0 && index <= 2)
    value = MARKER_ENTRANCE_0 + index;
  else if (index >= 3 && index < ENTRANCE_COUNT)
    value = MARKER_ENTRANCE_3 + index - 3;
  else
    return {0.0f, 0.0f};
  MarkerCell cell;
  if (!FindMarker(map, value, cell)) return {0.0f, 0.0f};
  int last = cell.row;
  while (MarkerAt(map, cell.col, last + 1) == value) ++last;
  return {static_cast<float>(CHIP_SIZE * cell.col + 16), static_cast<float>(CHIP_SIZE * last) - 0.1f};
}

MarkerCell ExitCorner(Map& map, int col, int row) {
  int value = MarkerAt(map, col, row);
  while (MarkerAt(map, col - 1, row) == value) --col;
  while (MarkerAt(map, col, row - 1) == value) --row;
  return {col, row};
}
