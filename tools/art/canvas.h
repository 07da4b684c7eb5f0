// Drawing primitives onto an Image, in local coordinates (an origin moves them
// to a cell) and clipped to a rectangle (the current cell), so a shape drawn
// for one cell can never spill into its neighbour.
//
// Coverage is decided at pixel centres and never anti-aliased: every pixel is
// either painted or not, which keeps sprites crisp at 1x.
#pragma once

#include <utility>
#include <vector>

#include "image.h"
#include "paint.h"

namespace art {

struct ClipRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class Canvas {
 public:
  Canvas(Image* target, int originX, int originY, ClipRect clip);

  void Plot(int x, int y, const Paint& paint);
  void Rect(double x, double y, double w, double h, const Paint& paint);
  void Ellipse(double cx, double cy, double rx, double ry, const Paint& paint);
  // The band between the ellipse (rx, ry) and the one `thickness` inside it.
  void Ring(double cx, double cy, double rx, double ry, double thickness, const Paint& paint);
  // Even-odd filled polygon.
  void Polygon(const std::vector<std::pair<double, double>>& points, const Paint& paint);
  // A thick segment with round ends: arms, legs, branches, torch handles.
  void Limb(double x0, double y0, double x1, double y1, double width, const Paint& paint);
  // A one-pixel line between pixel positions, both ends included.
  void Line(int x0, int y0, int x1, int y1, const Paint& paint);

 private:
  template <typename Inside>
  void Fill(double left, double top, double right, double bottom, const Paint& paint, Inside inside);

  Image* target_;
  int ox_, oy_;
  ClipRect clip_;
};

}  // namespace art
