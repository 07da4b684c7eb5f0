// A picture at another size, each new pixel the area-weighted mean of the
// old pixels it covers (colours weighted by their opacity). A whole-number
// enlargement repeats pixels exactly, so pixel art stays crisp; a reduction
// (the 16 and 48 pixel icons from the 32 pixel one) blends neighbours.
#pragma once

#include "image.h"

namespace art {

Image Resample(const Image& source, int width, int height);

}  // namespace art
