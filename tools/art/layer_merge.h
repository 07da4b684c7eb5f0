// How a finished layer (a group, a glyph) is shaded and laid onto the picture
// below it: an optional recolouring, edge shading, an outline and a drop
// shadow. This is where the game's outline and shading rules are applied.
#pragma once

#include <optional>
#include <vector>

#include "canvas.h"
#include "image.h"
#include "paint.h"

namespace art {

class LayerMerge {
 public:
  struct Rim {
    Paint paint;
    int dx = 0, dy = 0;
  };
  struct Edge {
    Paint paint;
    int width = 1;
    bool eightWay = false;
  };
  struct Shadow {
    Paint paint;
    int dx = 0, dy = 0;
  };

  std::optional<Paint> fill;
  std::vector<Rim> rims;
  std::vector<Edge> edges;
  std::optional<Shadow> shadow;

  // Paints are evaluated in local coordinates (pixel minus origin); nothing
  // is written outside clip.
  void Apply(Image* layer, Image* below, int originX, int originY, ClipRect clip) const;
};

}  // namespace art
