// The game's own pixel font, drawn by hand as grids.
//
// Glyph file format:
//   # comment lines start with '#' when outside a glyph
//   glyph A          the character (one byte), or "space" or "default"
//   .###.            rows of the glyph: '#' ink, '.' empty; all rows of one
//   #...#            glyph have the same width; the glyph ends at a blank line
//   ...              or at the next "glyph" line
// "default" is the box drawn in cells of characters the font does not define.
#pragma once

#include <map>
#include <string>

#include "bit_mask.h"

namespace art {

class GlyphFont {
 public:
  static constexpr int DEFAULT_GLYPH = -1;

  bool Load(const std::string& path, std::string* error);
  bool Has(int code) const { return glyphs_.count(code) != 0; }
  // The glyph of a code, the default glyph for an unknown one, an empty mask
  // for the space.
  const BitMask& Glyph(int code) const;
  // Width of the widest glyph: the pitch of monospaced sheets.
  int CellWidth() const { return cellWidth_; }
  int CellHeight() const { return cellHeight_; }

 private:
  std::map<int, BitMask> glyphs_;
  BitMask empty_;
  int cellWidth_ = 0;
  int cellHeight_ = 0;
};

}  // namespace art
