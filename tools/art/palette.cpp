/*
 * Parses named colours into a map in Load, which Lookup then searches for the colour words of the
 * sources, adding the opacity given after '@'.
 */
#include "palette.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace art {

bool Palette::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open palette " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    std::string name, hex;
    if (!(words >> name) || name[0] == '#') continue;
    if (!(words >> hex) || hex.size() != 7 || hex[0] != '#') {
      *error = path + ":" + std::to_string(number) + ": expected 'name #rrggbb'";
      return false;
    }
    const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
    // The casts keep the low byte: #ff8000 gives 255, 128, 0. A name given twice takes its later
    // colour.
    colours_[name] = Colour{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
  }
  return true;
}

bool Palette::Lookup(const std::string& text, Colour* colour, std::string* error) const {
  std::string name = text;
  int opacity = 100;
  const size_t at = text.find('@');
  if (at != std::string::npos) {
    name = text.substr(0, at);
    opacity = std::atoi(text.c_str() + at + 1);
    if (opacity < 0 || opacity > 100) {
      *error = "opacity out of 0..100 in '" + text + "'";
      return false;
    }
  }
  // Tested before the map, so a palette entry of that name is never returned. An opacity is
  // range-checked above and then ignored.
  if (name == "clear") {
    *colour = Colour{};
    return true;
  }
  auto it = colours_.find(name);
  if (it == colours_.end()) {
    *error = "unknown colour '" + name + "' (not in the palette)";
    return false;
  }
  *colour = it->second;
  // Percent to 0..255, rounded: 60 gives 15350 / 100 = 153.
  colour->a = static_cast<uint8_t>((opacity * 255 + 50) / 100);
  return true;
}

}  // namespace art
