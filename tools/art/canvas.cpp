/*
 * Turns shapes into single pixels: each shape gives Fill a bounding box and a test, Fill runs the
 * test at pixel centres, and Plot clips and paints the hits. Line skips Fill and steps from pixel
 * to pixel itself. Shapes work in local coordinates; Plot alone adds the origin, because the clip
 * rectangle is in image coordinates.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {

Canvas::Canvas(Image* target, int originX, int originY, ClipRect clip)
    : target_(target), ox_(originX), oy_(originY), clip_(clip) {}

void Canvas::Plot(int x, int y, const Paint& paint) {
  const int ax = x + ox_, ay = y + oy_;
  if (ax < clip_.x || ay < clip_.y || ax >= clip_.x + clip_.w || ay >= clip_.y + clip_.h) return;
  // Erasing must go through Set, since Blend ignores a fully transparent colour. The paint is
  // asked in local coordinates, so a pattern moves with the origin.
  if (paint.Erases())
    target_->Set(ax, ay, Colour{});
  else
    target_->Blend(ax, ay, paint.At(x, y));
}

template <typename Inside>
void Canvas::Fill(double left, double top, double right, double bottom, const Paint& paint, Inside inside) {
  // The box is one pixel wider than needed on every side; the inside test decides, so the slack
  // costs time but paints nothing extra.
  const int x0 = static_cast<int>(std::floor(left)) - 1, x1 = static_cast<int>(std::ceil(right)) + 1;
  const int y0 = static_cast<int>(std::floor(top)) - 1, y1 = static_cast<int>(std::ceil(bottom)) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (inside(x + 0.5, y + 0.5)) Plot(x, y, paint);
}

void Canvas::Rect(double x, double y, double w, double h, const Paint& paint) {
  // Centres lying exactly on a side are left out: x = 2 and w = 3 paint columns 2 to 4, while x =
  // 0.5 and w = 1 paint none.
  Fill(x, y, x + w, y + h, paint, [&](double px, double py) { return px > x && px < x + w && py > y && py < y + h; });
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, const Paint& paint) {
  if (rx <= 0 || ry <= 0) return;
  Fill(cx - rx, cy - ry, cx + rx, cy + ry, paint, [&](double px, double py) {
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  });
}

void Canvas::Ring(double cx, double cy, double rx, double ry, double thickness, const Paint& paint) {
  if (rx <= 0 || ry <= 0) return;
  const double irx = rx - thickness, iry = ry - thickness;
  Fill(cx - rx, cy - ry, cx + rx, cy + ry, paint, [&](double px, double py) {
    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
    if (dx * dx + dy * dy > 1.0) return false;
    // With no hole left inside, the ring is a full ellipse; this also keeps the divisions below
    // off zero.
    if (irx <= 0 || iry <= 0) return true;
    const double ix = (px - cx) / irx, iy = (py - cy) / iry;
    return ix * ix + iy * iy > 1.0;
  });
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& points, const Paint& paint) {
  if (points.size() < 3) return;
  double l = points[0].first, r = l, t = points[0].second, b = t;
  for (const auto& p : points) {
    l = std::min(l, p.first);
    r = std::max(r, p.first);
    t = std::min(t, p.second);
    b = std::max(b, p.second);
  }
  Fill(l, t, r, b, paint, [&](double px, double py) {
    bool in = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const double xi = points[i].first, yi = points[i].second;
      const double xj = points[j].first, yj = points[j].second;
      // Counts the edges crossed to the right of the centre; an odd count means inside. The first
      // half holds only when the edge's ends lie on different sides of py, so yj - yi is never
      // zero when the division runs.
      if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  });
}

void Canvas::Limb(double x0, double y0, double x1, double y1, double width, const Paint& paint) {
  const double half = width / 2.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  Fill(std::min(x0, x1) - half, std::min(y0, y1) - half, std::max(x0, x1) + half, std::max(y0, y1) + half, paint,
       [&](double px, double py) {
         // t is the nearest point along the segment, from 0 to 1. Clamping it measures distance
         // from the end points beyond the ends, which rounds them; a segment of no length becomes
         // a disc.
         double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
         t = std::clamp(t, 0.0, 1.0);
         const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
         return ex * ex + ey * ey <= half * half;
       });
}

void Canvas::Line(int x0, int y0, int x1, int y1, const Paint& paint) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    Plot(x0, y0, paint);
    if (x0 == x1 && y0 == y1) break;
    // Both tests use the error from before either step, so one turn can move diagonally. From
    // (0,0) to (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

}  // namespace art
