// A one-bit picture (ink or not): glyphs and the shapes of pixel grids, with
// the pixel-art upscalers that round staircase corners instead of blowing up
// square blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

class BitMask {
 public:
  BitMask() = default;
  BitMask(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool At(int x, int y) const;
  void Set(int x, int y, bool on);

  // 2x and 3x with corner rounding (the EPX family); other factors repeat
  // those (4 = 2x twice, 6 = 2x then 3x) or fall back to plain blocks.
  BitMask Scaled(int factor) const;
  // Plain square blocks: crisp and unambiguous for small text.
  BitMask ScaledBlocks(int factor) const;

 private:
  BitMask Scale2x() const;
  BitMask Scale3x() const;

  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> bits_;
};

}  // namespace art
