/*
 * Holds pixels row by row, with bounds checks in At and Set, and blends straight-alpha colours
 * with integers.
 */
#include "image.h"

namespace art {

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}

Colour Image::At(int x, int y) const {
  if (!Contains(x, y)) return Colour{};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Image::Set(int x, int y, Colour c) {
  if (!Contains(x, y)) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Image::Blend(int x, int y, Colour c) {
  if (!Contains(x, y) || c.a == 0) return;
  if (c.a == 255) {
    Set(x, y, c);
    return;
  }
  // Integer arithmetic only, so every machine writes the same bytes.
  const Colour d = At(x, y);
  const int sa = c.a;
  const int da = d.a * (255 - sa) / 255;
  const int oa = sa + da;
  // Weighs each colour by its share of the alpha; oa / 2 rounds to nearest. White at alpha 128
  // over opaque black gives da = 127, oa = 255 and channels of 128. oa cannot be zero, as clear
  // colours returned earlier.
  auto mix = [&](int s, int t) { return static_cast<uint8_t>((s * sa + t * da + oa / 2) / oa); };
  Set(x, y, Colour{mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(oa)});
}

bool Image::HasInk(int x, int y, int w, int h) const {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (At(i, j).a != 0) return true;
  return false;
}

}  // namespace art
