/*
 * Lays out enlarged sheets on one page and draws them. Add only stores copies with a chosen scale.
 * Render first finds a place for every sheet, since the page size depends on them all, and paints
 * in a second pass. Label draws both titles and cell numbers; Render repeats its width formula to
 * reserve room, so the two must change together.
 */
#include "overview.h"

#include <algorithm>
#include <cctype>

namespace art {

namespace {

constexpr int PAGE_WIDTH = 1700;
constexpr int GAP = 24;
// A title at scale 2 is (CellHeight() + 2) * 2 high, so these 24 rows hold it up to a cell height
// of 10.
constexpr int TITLE_HEIGHT = 24;
const Colour BACKGROUND{40, 36, 48, 255};
const Colour CHECK_A{92, 92, 100, 255};
const Colour CHECK_B{120, 120, 128, 255};
const Colour TITLE_INK{255, 236, 160, 255};
const Colour CELL_LINE{255, 64, 200, 255};
const Colour LABEL_INK{255, 255, 255, 255};
const Colour LABEL_BACK{0, 0, 0, 200};

}  // namespace

void Overview::Add(const std::string& title, const Image& sheet, const std::vector<Cell>& cells) {
  Entry e{title, sheet, cells, 1};
  // Whole-number zoom: width 256 gives 3, 100 gives 7 cut to 4, and 1000 gives 0 raised to 1. The
  // inner max keeps an empty sheet from dividing by zero.
  e.scale = std::clamp(768 / std::max(1, sheet.Width()), 1, 4);
  entries_.push_back(std::move(e));
}

void Overview::Label(Image* out, int x, int y, const std::string& text, int scale, Colour ink, Colour back) const {
  const int pitch = (font_.CellWidth() + 1) * scale;
  const int w = static_cast<int>(text.size()) * pitch + scale, h = (font_.CellHeight() + 2) * scale;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out->Blend(x + i, y + j, back);
  for (size_t k = 0; k < text.size(); ++k) {
    const BitMask& g = font_.Glyph(std::toupper(static_cast<unsigned char>(text[k])));
    for (int j = 0; j < g.Height() * scale; ++j)
      for (int i = 0; i < g.Width() * scale; ++i)
        if (g.At(i / scale, j / scale)) out->Set(x + scale + static_cast<int>(k) * pitch + i, y + scale + j, ink);
  }
}

Image Overview::Render() const {
  // Shelf packing: sheets left to right, a new shelf when the page is full.
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = GAP, y = GAP, shelf = 0, width = 0;
  for (const Entry& e : entries_) {
    const int titleWidth = static_cast<int>(e.title.size()) * (font_.CellWidth() + 1) * 2 + 2;
    const int w = std::max(e.sheet.Width() * e.scale, titleWidth), h = e.sheet.Height() * e.scale + TITLE_HEIGHT;
    // A sheet too wide for the page stays on the shelf it would head, and the page grows instead.
    // With entries 768 wide, x runs 24, 816, 1608, and the third one wraps.
    if (x > GAP && x + w > PAGE_WIDTH) {
      x = GAP;
      y += shelf + GAP;
      shelf = 0;
    }
    places.push_back({x, y});
    width = std::max(width, x + w + GAP);
    shelf = std::max(shelf, h);
    x += w + GAP;
  }
  Image out(width, y + shelf + GAP);
  for (int j = 0; j < out.Height(); ++j)
    for (int i = 0; i < out.Width(); ++i) out.Set(i, j, BACKGROUND);

  for (size_t n = 0; n < entries_.size(); ++n) {
    const Entry& e = entries_[n];
    const int left = places[n].x, top = places[n].y + TITLE_HEIGHT, s = e.scale;
    Label(&out, left, places[n].y, e.title, 2, TITLE_INK, BACKGROUND);
    // The checks are 8 output pixels wide at any scale, and are set before the blend so that they
    // show through clear pixels.
    for (int j = 0; j < e.sheet.Height() * s; ++j)
      for (int i = 0; i < e.sheet.Width() * s; ++i) {
        out.Set(left + i, top + j, ((i / 8 + j / 8) % 2) ? CHECK_A : CHECK_B);
        out.Blend(left + i, top + j, e.sheet.At(i / s, j / s));
      }
    for (size_t k = 0; k < e.cells.size(); ++k) {
      const Cell& c = e.cells[k];
      const int cx = left + c.x * s, cy = top + c.y * s, cw = c.w * s, ch = c.h * s;
      for (int i = 0; i < cw; ++i) {
        out.Set(cx + i, cy, CELL_LINE);
        out.Set(cx + i, cy + ch - 1, CELL_LINE);
      }
      for (int j = 0; j < ch; ++j) {
        out.Set(cx, cy + j, CELL_LINE);
        out.Set(cx + cw - 1, cy + j, CELL_LINE);
      }
      const std::string number = std::to_string(k);
      const int labelWidth = static_cast<int>(number.size()) * (font_.CellWidth() + 1) + 1;
      // The number needs room inside the one-pixel outline; in a smaller cell it is left out.
      if (labelWidth + 2 <= cw && font_.CellHeight() + 4 <= ch) Label(&out, cx + 1, cy + 1, number, 1, LABEL_INK, LABEL_BACK);
    }
  }
  return out;
}

}  // namespace art
