/*
 * Keeps a mask as one byte per pixel, row by row, and enlarges it by whole factors. Scaled chooses
 * the route: the listed factors chain the two corner-rounding passes, and the rest go to
 * ScaledBlocks. The passes read neighbours through At, which answers false outside the grid, so
 * border pixels need no special case and count as surrounded by empty space.
 */
#include "bit_mask.h"

namespace art {

BitMask::BitMask(int width, int height) : width_(width), height_(height), bits_(static_cast<size_t>(width) * height) {}

bool BitMask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  return bits_[static_cast<size_t>(y) * width_ + x] != 0;
}

void BitMask::Set(int x, int y, bool on) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[static_cast<size_t>(y) * width_ + x] = on ? 1 : 0;
}

BitMask BitMask::Scaled(int factor) const {
  switch (factor) {
    case 1: return *this;
    case 2: return Scale2x();
    case 3: return Scale3x();
    case 4: return Scale2x().Scale2x();
    case 6: return Scale2x().Scale3x();
    case 8: return Scale2x().Scale2x().Scale2x();
    case 9: return Scale3x().Scale3x();
    default: return ScaledBlocks(factor);
  }
}

BitMask BitMask::Scale2x() const {
  BitMask out(width_ * 2, height_ * 2);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const bool p = At(x, y), a = At(x, y - 1), b = At(x + 1, y), c = At(x - 1, y), d = At(x, y + 1);
      // Each quarter takes the value of its two adjoining neighbours only when those agree and the
      // other two both differ from them. With p, b and d clear and a and c inked, the top-left
      // quarter becomes ink and the other three stay clear, which fills the notch of a staircase.
      out.Set(2 * x, 2 * y, (c == a && c != d && a != b) ? a : p);
      out.Set(2 * x + 1, 2 * y, (a == b && a != c && b != d) ? b : p);
      out.Set(2 * x, 2 * y + 1, (d == c && d != b && c != a) ? c : p);
      out.Set(2 * x + 1, 2 * y + 1, (b == d && b != a && d != c) ? d : p);
    }
  return out;
}

BitMask BitMask::Scale3x() const {
  BitMask out(width_ * 3, height_ * 3);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const bool a = At(x - 1, y - 1), b = At(x, y - 1), c = At(x + 1, y - 1);
      const bool d = At(x - 1, y), e = At(x, y), f = At(x + 1, y);
      const bool g = At(x - 1, y + 1), h = At(x, y + 1), i = At(x + 1, y + 1);
      bool o[9];
      o[0] = (d == b && b != f && d != h) ? d : e;
      // A middle piece follows b when a corner beside it is being rounded and the diagonal at the
      // other end of that side differs from the centre.
      o[1] = ((d == b && b != f && d != h && e != c) || (b == f && b != d && f != h && e != a)) ? b : e;
      o[2] = (b == f && b != d && f != h) ? f : e;
      o[3] = ((d == b && b != f && d != h && e != g) || (d == h && d != b && h != f && e != a)) ? d : e;
      o[4] = e;
      o[5] = ((b == f && b != d && f != h && e != i) || (h == f && d != h && b != f && e != c)) ? f : e;
      o[6] = (d == h && d != b && h != f) ? d : e;
      o[7] = ((d == h && d != b && h != f && e != i) || (h == f && d != h && b != f && e != g)) ? h : e;
      o[8] = (h == f && d != h && b != f) ? f : e;
      for (int k = 0; k < 9; ++k) out.Set(3 * x + k % 3, 3 * y + k / 3, o[k]);
    }
  return out;
}

BitMask BitMask::ScaledBlocks(int factor) const {
  // A factor below 1 counts as 1, which keeps the divisions below off zero.
  if (factor < 1) factor = 1;
  BitMask out(width_ * factor, height_ * factor);
  for (int y = 0; y < out.height_; ++y)
    for (int x = 0; x < out.width_; ++x) out.Set(x, y, At(x / factor, y / factor));
  return out;
}

}  // namespace art
