/*
 * Computes the colour of one pixel at a time from the paint's own fields. The factories set up
 * what At divides by: at least two steps and a radius above zero. At reduces linear and radial
 * gradients alike to t in 0..1, then picks a band from t and the pixel's place in the 4 x 4
 * threshold table.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// 4 x 4 Bayer thresholds, scaled to 0..15.
constexpr int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

uint8_t Lerp(int a, int b, int k, int n) { return static_cast<uint8_t>(a + ((b - a) * k + (n / 2)) / n); }

}  // namespace

Paint Paint::Solid(Colour c) {
  Paint p;
  p.c1_ = p.c2_ = c;
  return p;
}

Paint Paint::Linear(Colour c1, Colour c2, double x0, double y0, double x1, double y1, int steps) {
  Paint p;
  p.kind_ = LINEAR;
  p.c1_ = c1;
  p.c2_ = c2;
  p.x0_ = x0;
  p.y0_ = y0;
  p.x1_ = x1;
  p.y1_ = y1;
  p.steps_ = std::max(2, steps);
  return p;
}

Paint Paint::Radial(Colour c1, Colour c2, double cx, double cy, double r, int steps) {
  Paint p;
  p.kind_ = RADIAL;
  p.c1_ = c1;
  p.c2_ = c2;
  p.x0_ = cx;
  p.y0_ = cy;
  p.r_ = r > 0 ? r : 1;
  p.steps_ = std::max(2, steps);
  return p;
}

Colour Paint::At(int x, int y) const {
  if (kind_ == SOLID) return c1_;
  const double px = x + 0.5, py = y + 0.5;
  double t;
  if (kind_ == LINEAR) {
    const double dx = x1_ - x0_, dy = y1_ - y0_;
    const double len2 = dx * dx + dy * dy;
    // Projects the pixel centre onto the line; when both ends coincide t is 0 and the whole shape
    // takes c1.
    t = len2 > 0 ? ((px - x0_) * dx + (py - y0_) * dy) / len2 : 0;
  } else {
    t = std::sqrt((px - x0_) * (px - x0_) + (py - y0_) * (py - y0_)) / r_;
  }
  t = std::clamp(t, 0.0, 1.0);
  // Position in bands, then dither between the two nearest bands.
  const int n = steps_ - 1;
  const double pos = t * n;
  int band = static_cast<int>(std::floor(pos));
  const double frac = pos - band;
  // With 5 steps from y 0 to 16, row 3 gives t 0.21875, pos 0.875 and 14 sixteenths: thresholds 7,
  // 13 and 5 move up to band 1, while 15 stays in band 0.
  if (band < n && frac * 16.0 > BAYER[y & 3][x & 3] + 0.5) ++band;
  band = std::min(band, n);
  return Colour{Lerp(c1_.r, c2_.r, band, n), Lerp(c1_.g, c2_.g, band, n), Lerp(c1_.b, c2_.b, band, n),
                Lerp(c1_.a, c2_.a, band, n)};
}

}  // namespace art
