// What the four map layers share when they draw: the cells under the
// camera and the chipset picture. A view covers 21 x 16 cells from column
// scrollX / 32 and row scrollY / 32 (both truncating), shifted by the
// scroll's remainders, so a partly visible cell shows at either edge.
#pragma once

#include "map/i_map_data.h"
#include "shell/game_state.h"

constexpr int VIEW_COLUMNS = 21;
constexpr int VIEW_ROWS = 16;

// Calls visit(col, row, screenX, screenY) for every visible cell that lies
// on the map, column by column.
template <class Visit>
void ForEachVisibleCell(const IMapData& data, Visit visit) {
  constexpr int CELL = 32;
  const int width = data.GetWidth(), height = data.GetHeight();
  const int firstCol = scrollX / CELL, firstRow = scrollY / CELL;
  const int shiftX = scrollX % CELL, shiftY = scrollY % CELL;
  for (int i = 0; i < VIEW_COLUMNS; ++i) {
    const int col = firstCol + i;
    if (col < 0 || col >= width) continue;
    for (int j = 0; j < VIEW_ROWS; ++j) {
      const int row = firstRow + j;
      if (row < 0 || row >= height) continue;
      visit(col, row, CELL * i - shiftX, CELL * j - shiftY);
    }
  }
}

// Draws chipset cell id (column id mod 16, row id / 16 of the chipset
// picture) with transparency at a screen position. Ids beyond the
// picture's 256 cells draw nothing, and so does every cell while the
// chipset has no picture.
void DrawChip(int id, int x, int y);

// Reads, once for the chipset picture just loaded into chipSetImage, which
// of its cells are fully transparent and which fully opaque. From then on
// DrawChip skips the transparent cells (they would change no pixel) and
// copies the opaque ones without blending; the picture looks the same.
// A picture put into chipSetImage without this reading has every cell
// blended as it is.
void ReadChipCoverage();
