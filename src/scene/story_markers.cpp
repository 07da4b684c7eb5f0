#include "scene/story_markers.h"

#include "map/map.h"

MarkerCell ExitCorner(Map& map, int col, int row) {
  int value = map.MarkerAt(col, row);
  while (map.MarkerAt(col - 1, row) == value) --col;
  while (map.MarkerAt(col, row - 1) == value) --row;
  return {col, row};
}
