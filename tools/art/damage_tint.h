// Makes the damaged twin of an enemy sheet: the picture shown for the few
// frames an enemy flashes after a hit. The game draws it tinted red, so the
// twin is the same art pushed towards a pale pink-white: under the red tint it
// reads as a bright red flash, untinted as a white-hot blink. Deriving it keeps
// the two sheets in step; nobody draws a damaged sheet by hand.
#pragma once

#include "image.h"

namespace art {

class DamageTint {
 public:
  static Image Apply(const Image& normal);
};

}  // namespace art
