// A plain RGBA picture: a sheet being drawn, a layer of it, or a PNG read back.
#pragma once

#include <cstddef>
#include <vector>

#include "colour.h"

namespace art {

class Image {
 public:
  Image() = default;
  Image(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Outside the picture reads as clear and writes are dropped, so shapes may
  // run over the edge of a sheet.
  Colour At(int x, int y) const;
  void Set(int x, int y, Colour c);
  // Porter-Duff "over" of c onto the pixel.
  void Blend(int x, int y, Colour c);

  // True when any pixel of the rectangle is not fully transparent.
  bool HasInk(int x, int y, int w, int h) const;

  const std::vector<Colour>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Colour> pixels_;
};

}  // namespace art
