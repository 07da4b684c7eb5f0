// What fills a shape: one colour, or a banded gradient between two palette
// colours. Gradients use a few flat bands with ordered (Bayer) dithering at the
// seams, the pixel-art way, instead of smooth blends.
#pragma once

#include "colour.h"

namespace art {

class Paint {
 public:
  enum Kind { SOLID, LINEAR, RADIAL };

  static Paint Solid(Colour c);
  // From c1 at (x0, y0) to c2 at (x1, y1), measured along that line.
  static Paint Linear(Colour c1, Colour c2, double x0, double y0, double x1, double y1, int steps);
  // c1 at the centre, c2 at radius r and beyond.
  static Paint Radial(Colour c1, Colour c2, double cx, double cy, double r, int steps);

  // The colour at pixel (x, y) in the drawing's own coordinates.
  Colour At(int x, int y) const;
  // A clear solid paint erases instead of blending.
  bool Erases() const { return kind_ == SOLID && c1_.a == 0; }

 private:
  Kind kind_ = SOLID;
  Colour c1_, c2_;
  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, r_ = 1;
  int steps_ = 2;
};

}  // namespace art
