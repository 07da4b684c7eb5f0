// The marker picture of the Tiled tilesets (tiled/markers.png): one 32 x 32
// tile per object-layer marker value, 16 a row, so a modder sees in the
// editor which marker a cell holds. Each tile of a legend entry is a square
// in its family's colour (enemies and items red, entrances green, arrivals
// teal, exits blue, camera stoppers grey, event flags violet, pit, trigger
// and goal orange) with the legend's character in the game's font
// (lower-case characters, which the font lacks, in upper case on a paler
// square) and the value in small digits. Values without an entry, and 255
// (no marker), stay clear.
#pragma once

#include <map>
#include <string>

#include "glyph_font.h"
#include "image.h"

namespace art {

class MarkerSheet {
 public:
  static constexpr int TILE = 32;
  static constexpr int COLUMNS = 16;
  // legend: value -> (character, what the marker does).
  static Image Render(const std::map<int, std::pair<char, std::string>>& legend, const GlyphFont& font);
};

}  // namespace art
