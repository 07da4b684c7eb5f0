// One RGBA pixel, 8 bits per channel, straight (not premultiplied) alpha.
#pragma once

#include <cstddef>
#include <cstdint>

namespace art {

struct Colour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Colour& o) const { return !(*this == o); }
  bool IsClear() const { return a == 0; }
};

}  // namespace art
