/*
 * Turns a chip list into two lookups, chip type by value and value by map character, and prints
 * the first as the game's table. Read loads the file and leaves the work to Parse, which stops at
 * the first mistake. Types are held as indexes into the word table, so parsing and printing share
 * it.
 */
#include "chip_list.h"

#include <fstream>
#include <sstream>

namespace maptool {

// Order matters: a word's position is the type number stored in ChipList::type.
const char* const CHIP_TYPE_WORDS[18] = {
    "SPACE",  "WALL",   "UP",        "UP_HALF", "DOWN",        "DOWN_HALF", "HOLD",   "JUMP",     "DAMAGE",
    "DAMAGE_T", "CORNER_L", "CORNER_R", "WALL_T", "UP_T",    "UP_HALF_T", "DOWN_T", "DOWN_HALF_T", "HOLD_T",
};

bool ChipList::Read(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot open";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

bool ChipList::Parse(const std::string& text, const std::string& origin, std::string* error) {
  // 0 is SPACE, the type of each value the list leaves out.
  type.fill(0);
  legend.clear();
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream words(line);
    std::string value, word, character;
    if (!(words >> value) || value[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      *error = origin + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused.
    if (*end != '\0' || v < 0 || v > 255) return fail("chip value must be 0-255, not '" + value + "'");
    if (!(words >> word >> character)) return fail("expected VALUE TYPE CHAR");
    int t = -1;
    for (int i = 0; i < 18; ++i)
      if (word == CHIP_TYPE_WORDS[i]) t = i;
    if (t < 0) return fail("unknown chip type '" + word + "'");
    if (character.size() != 1 && character != "none") return fail("the character must be a single character or 'none'");
    type[static_cast<size_t>(v)] = t;
    if (character != "none") {
      if (legend.count(character[0])) return fail(std::string("character '") + character + "' is used twice");
      legend[character[0]] = static_cast<int>(v);
    }
  }
  return true;
}

std::string ChipList::TableText() const {
  std::string out;
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      // Value 35 lands in row 2, column 3 (2 * 16 + 3).
      out += CHIP_TYPE_WORDS[type[static_cast<size_t>(r * 16 + c)]];
      out += c < 15 ? "," : "\n";
    }
  }
  return out;
}

}  // namespace maptool
