// Reading and writing RGBA PNG files with libpng.
//
// Written files carry no time stamp, text or gamma chunks and always use the
// same compression settings, so one picture always gives the same bytes.
#pragma once

#include <string>

#include "image.h"

namespace art {

class PngFile {
 public:
  static bool Write(const Image& image, const std::string& path, std::string* error);
  static bool Read(const std::string& path, Image* image, std::string* error);
};

}  // namespace art
