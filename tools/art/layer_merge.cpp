/*
 * Shades a finished layer and lays it onto the picture below. Fill and rims change the layer
 * itself; shadow and edges are painted straight into the picture below, and the layer goes on last
 * so that it covers them. Both images share the same pixel coordinates, and the origin is
 * subtracted only when a paint is asked for its colour.
 */
#include "layer_merge.h"

#include <algorithm>

namespace art {

void LayerMerge::Apply(Image* layer, Image* below, int ox, int oy, ClipRect clip) const {
  const int w = layer->Width(), h = layer->Height();
  // Drawing was clipped, so only the clip rectangle can hold anything.
  const int x0 = std::max(0, clip.x), y0 = std::max(0, clip.y);
  const int x1 = std::min(w, clip.x + clip.w), y1 = std::min(h, clip.y + clip.h);
  auto inClip = [&](int x, int y) { return x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h; };
  if (fill) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Colour c = layer->At(x, y);
        if (c.a == 0) continue;
        Colour f = fill->At(x - ox, y - oy);
        // The paint's alpha is scaled by the layer's, so partly transparent pixels stay so: 255
        // over a layer alpha of 128 gives 128.
        f.a = static_cast<uint8_t>(f.a * c.a / 255);
        layer->Set(x, y, f);
      }
  }
  if (!rims.empty()) {
    const Image shape = *layer;  // rims look at the shape before any rim
    // A rim shades shape pixels whose neighbour at (dx, dy) is clear: (0, -1) marks the top edge.
    // Where the clip cuts the shape off there is no rim, as that neighbour lies outside.
    for (const Rim& rim : rims)
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (shape.At(x, y).a != 0 && shape.At(x + rim.dx, y + rim.dy).a == 0 && inClip(x + rim.dx, y + rim.dy))
            layer->Blend(x, y, rim.paint.At(x - ox, y - oy));
  }
  // Runs after the fill and rims but before the edges, so the shadow follows the shape without its
  // outline and the outline lies over it.
  if (shadow) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const int sx = x + shadow->dx, sy = y + shadow->dy;
        if (layer->At(x, y).a != 0 && inClip(sx, sy)) below->Blend(sx, sy, shadow->paint.At(sx - ox, sy - oy));
      }
  }
  // Edges grow outwards one ring at a time, each ring from the shape so far.
  std::vector<uint8_t> covered(static_cast<size_t>(w) * h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) covered[static_cast<size_t>(y) * w + x] = layer->At(x, y).a != 0;
  auto isCovered = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && covered[static_cast<size_t>(y) * w + x]; };
  // covered carries over from one edge to the next, so a second edge starts outside the first:
  // widths 1 and 2 fill distance 1, then 2 and 3.
  for (const Edge& edge : edges) {
    for (int ring = 0; ring < edge.width; ++ring) {
      std::vector<size_t> grown;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          if (isCovered(x, y)) continue;
          bool touch = isCovered(x - 1, y) || isCovered(x + 1, y) || isCovered(x, y - 1) || isCovered(x, y + 1);
          if (edge.eightWay)
            touch = touch || isCovered(x - 1, y - 1) || isCovered(x + 1, y - 1) || isCovered(x - 1, y + 1) ||
                    isCovered(x + 1, y + 1);
          // New pixels are only collected here and marked after the scan; marking them at once
          // would let the ring spread further within the same pass.
          if (touch && inClip(x, y)) grown.push_back(static_cast<size_t>(y) * w + x);
        }
      for (size_t i : grown) {
        covered[i] = 1;
        const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
        below->Blend(x, y, edge.paint.At(x - ox, y - oy));
      }
    }
  }
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Colour c = layer->At(x, y);
      if (c.a != 0 && inClip(x, y)) below->Blend(x, y, c);
    }
}

}  // namespace art
