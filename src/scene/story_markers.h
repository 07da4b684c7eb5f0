// What the scenes read of a map's object layer beyond the map's own
// searches (map.h): the run of cells an exit is painted over, and the
// journey through an exit.
#pragma once

#include <utility>

class Map;

struct MarkerCell {
  int col;
  int row;
};

// The top-left cell of the run of exit cells around (col, row): left along
// the row, then up the column.
MarkerCell ExitCorner(Map& map, int col, int row);

// Where travelling through the exit marker value at (col, row) led.
struct ExitArrival {
  int opened;                          // Map::Open's result: 1 when the exit led into the same map
  bool found;                          // the map has the exit's arrival point
  std::pair<float, float> position;    // on the arrival point, as far along as the player walked in
};

// Opens the exit's map (Map::Open) and finds the arrival point of the same
// number in it, keeping how far along the exit the player at `player`
// walked in. When the map has no such point, found is false and the caller
// places the player.
ExitArrival TravelThroughExit(Map& map, int value, int col, int row, std::pair<float, float> player);
