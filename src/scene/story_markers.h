// Searches of a map's object layer (layer 4) that story mode places the
// player with. Markers are painted over runs of cells; the searches go
// column by column from column 0, each column from row 0 down.
#pragma once

#include <utility>

class Map;

struct MarkerCell {
  int col;
  int row;
};

// Object-layer values story mode acts on.
enum StoryMarker {
  MARKER_BEEFLAG_ON = 14,
  MARKER_BEEFLAG_OFF = 15,
  MARKER_BIRDFLAG_ON = 24,
  MARKER_BIRDFLAG_OFF = 25,
  MARKER_ENTRANCE_3 = 99,   // 99-103: entrances 3-7
  MARKER_ENTRANCE_7 = 103,
  MARKER_ENTRANCE_0 = 112,  // 112-114: entrances 0-2
  MARKER_ENTRANCE_2 = 114,
  MARKER_BOSS_TRIGGER = 115,
  MARKER_EXIT_1 = 128,  // 128-134: exits 1-7
  MARKER_EXIT_7 = 134,
  MARKER_PIT = 135,
  MARKER_ARRIVAL_OFFSET = 16,  // an exit's arrival point is its value + 16
};

constexpr int ENTRANCE_COUNT = 8;

// The object-layer value at a cell; -1 outside the map.
int MarkerAt(Map& map, int col, int row);
// The first cell holding value, or false.
bool FindMarker(Map& map, int value, MarkerCell& found);
// Where an entrance puts the player: centred on the first cell of its
// marker, feet on the bottom of the run below it. (0, 0) when the map has
// no such entrance (or the index is not 0-7).
std::pair<float, float> FindEntrance(Map& map, int index);
// The top-left cell of the run of exit cells around (col, row): left along
// the row, then up the column.
MarkerCell ExitCorner(Map& map, int col, int row);
