/*
 * Maps each new pixel back to a rectangle of the source and averages what lies under it, weighted
 * by overlap and opacity.
 */
#include "resample.h"

#include <algorithm>
#include <cmath>

namespace art {

Image Resample(const Image& source, int width, int height) {
  Image out(width, height);
  if (source.Width() == 0 || source.Height() == 0) return out;
  const double sx = static_cast<double>(source.Width()) / width, sy = static_cast<double>(source.Height()) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Going from 32 to 48 wide, sx is 2/3 and new pixel 1 spans 0.667 to 1.333, taking equal
      // thirds of old pixels 0 and 1.
      const double left = x * sx, right = (x + 1) * sx, top = y * sy, bottom = (y + 1) * sy;
      double r = 0, g = 0, b = 0, a = 0, area = 0;
      for (int v = static_cast<int>(top); v < bottom && v < source.Height(); ++v)
        for (int u = static_cast<int>(left); u < right && u < source.Width(); ++u) {
          const double w = (std::min<double>(u + 1, right) - std::max<double>(u, left)) *
                           (std::min<double>(v + 1, bottom) - std::max<double>(v, top));
          if (w <= 0) continue;
          const Colour c = source.At(u, v);
          // The sums carry the alpha, so a clear neighbour lowers the opacity without tinting:
          // opaque red 200 beside a clear pixel gives red 200, alpha 128.
          r += w * c.r * c.a;
          g += w * c.g * c.a;
          b += w * c.b * c.a;
          a += w * c.a;
          area += w;
        }
      if (a <= 0) continue;
      auto channel = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
      out.Set(x, y, {channel(r / a), channel(g / a), channel(b / a), channel(a / area)});
    }
  return out;
}

}  // namespace art
