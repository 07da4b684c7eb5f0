// A chipset's chip list, content/chipsets/NAME.chips: one line per chip
// value that is not plain empty space,
//
//   VALUE TYPE CHAR   what the picture shows
//
// VALUE 0-255 is the picture cell (column VALUE mod 16, row VALUE / 16 of
// img/NAME.png), TYPE one of the chip-type words of the game (SPACE, WALL,
// UP, ... HOLD_T), CHAR the character map sources use for that chip ("none"
// for none). '#' starts a comment line. Values not listed are SPACE with no
// character. From it the map tool writes the game's table chipset/NAME.csv
// and takes the legend of the drawn layers of every map using the chipset.
#pragma once

#include <array>
#include <map>
#include <string>

namespace maptool {

extern const char* const CHIP_TYPE_WORDS[18];

class ChipList {
 public:
  // False with a message naming the line on a malformed list.
  bool Read(const std::string& path, std::string* error);
  bool Parse(const std::string& text, const std::string& origin, std::string* error);
  // The game's table: 16 lines of 16 comma-separated type words.
  std::string TableText() const;

  std::array<int, 256> type{};             // chip type per value
  std::map<char, int> legend;              // character -> value
};

}  // namespace maptool
