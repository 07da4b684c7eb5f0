/*
 * Builds a paler copy of a picture, pixel by pixel, and leaves alpha as it is.
 */
#include "damage_tint.h"

namespace art {

Image DamageTint::Apply(const Image& normal) {
  Image out(normal.Width(), normal.Height());
  // Moves a channel by fifths of its distance to white: 100 becomes 224 with 4 and 162 with 2.
  auto towardWhite = [](int v, int numerator) { return static_cast<uint8_t>(v + (255 - v) * numerator / 5); };
  for (int y = 0; y < normal.Height(); ++y)
    for (int x = 0; x < normal.Width(); ++x) {
      const Colour c = normal.At(x, y);
      if (c.a == 0) continue;  // transparency stays exactly where it was
      out.Set(x, y, Colour{towardWhite(c.r, 4), towardWhite(c.g, 2), towardWhite(c.b, 2), c.a});
    }
  return out;
}

}  // namespace art
