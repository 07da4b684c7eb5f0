// Windows icon files (.ico) holding PNG pictures, one entry a size: the
// form Windows takes for the program's own icon at every size up to 256.
#pragma once

#include <string>
#include <vector>

namespace art {

class IconFile {
 public:
  // Writes the PNG files, each square and at most 256 pixels a side, into
  // one icon. false with *error set for a picture that is not such a PNG or
  // an icon that cannot be written (nothing is left at path then).
  static bool Write(const std::vector<std::string>& pngPaths, const std::string& path, std::string* error);
};

}  // namespace art
