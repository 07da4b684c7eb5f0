// What story mode reads of a map's object layer beyond the map's own
// searches (map.h): the run of cells an exit is painted over.
#pragma once

class Map;

struct MarkerCell {
  int col;
  int row;
};

// The top-left cell of the run of exit cells around (col, row): left along
// the row, then up the column.
MarkerCell ExitCorner(Map& map, int col, int row);
