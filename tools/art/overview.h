// One review picture of every sheet: each sheet enlarged, over a checkerboard
// so transparency shows, with its cells outlined and numbered in the order the
// game indexes them, and its file name above it.
#pragma once

#include <string>
#include <vector>

#include "cell_list.h"
#include "glyph_font.h"
#include "image.h"

namespace art {

class Overview {
 public:
  explicit Overview(const GlyphFont& font) : font_(font) {}
  void Add(const std::string& title, const Image& sheet, const std::vector<Cell>& cells);
  Image Render() const;

 private:
  struct Entry {
    std::string title;
    Image sheet;
    std::vector<Cell> cells;
    int scale = 1;
  };
  void Label(Image* out, int x, int y, const std::string& text, int scale, Colour ink, Colour back) const;

  const GlyphFont& font_;
  std::vector<Entry> entries_;
};

}  // namespace art
