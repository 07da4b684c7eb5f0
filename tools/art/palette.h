// The game's named colours.
//
// Palette file format, one colour a line:
//   name  #rrggbb     # optional comment
// Blank lines and lines starting with '#' are ignored. Names are lower case
// words. Sources refer to colours only by name, optionally with an opacity in
// percent ("ember@60"); "clear" is the transparent colour that erases.
#pragma once

#include <map>
#include <string>

#include "colour.h"

namespace art {

class Palette {
 public:
  bool Load(const std::string& path, std::string* error);
  // False and an error naming the colour when the name is unknown.
  bool Lookup(const std::string& text, Colour* colour, std::string* error) const;
  const std::map<std::string, Colour>& Colours() const { return colours_; }

 private:
  std::map<std::string, Colour> colours_;
};

}  // namespace art
