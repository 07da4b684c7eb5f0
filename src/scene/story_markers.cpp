/*
 * Carries the player from an exit's marker cells to the matching arrival marker, keeping the place
 * along the exit where it was entered.
 */
#include "scene/story_markers.h"

#include "map/map.h"
#include "map/object_marker.h"

// Walks left, then up, while the marker stays the same, so any cell of a straight exit leads to
// the same corner.
MarkerCell ExitCorner(Map& map, int col, int row) {
  int value = map.MarkerAt(col, row);
  while (map.MarkerAt(col - 1, row) == value) --col;
  while (map.MarkerAt(col, row - 1) == value) --row;
  return {col, row};
}

ExitArrival TravelThroughExit(Map& map, int value, int col, int row, std::pair<float, float> player) {
  MarkerCell corner = ExitCorner(map, col, row);
  bool vertical = map.MarkerAt(corner.col, corner.row + 1) == value;
  // Where along the exit the player walked in, kept on arrival.
  int offset = vertical ? static_cast<int>(player.second - static_cast<float>(CHIP_SIZE * corner.row))
                        : static_cast<int>(player.first - static_cast<float>(CHIP_SIZE * corner.col));
  // The exit is opened before the arrival is looked up; without an arrival, found stays false and
  // the position is the player's own.
  ExitArrival arrival{map.Open(value - MARKER_EXIT_1), false, player};
  int arrivalCol = 0, arrivalRow = 0;
  if (!map.FindMarker(value + MARKER_ARRIVAL_OFFSET, arrivalCol, arrivalRow)) return arrival;
  float x = static_cast<float>(CHIP_SIZE * arrivalCol), y = static_cast<float>(CHIP_SIZE * arrivalRow);
  if (vertical)
    y += static_cast<float>(offset);
  else
    x += static_cast<float>(offset);
  arrival.found = true;
  arrival.position = {x, y};
  return arrival;
}
