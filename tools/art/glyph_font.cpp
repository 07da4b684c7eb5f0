/*
 * Reads a font file line by line into one mask per character code and looks the masks up again.
 * Load gathers the rows of the current glyph, and its finish step turns them into a mask when a
 * blank line, the next "glyph" line or the end of the file closes it. The largest width and height
 * seen become the cell size, from which the empty mask is made last.
 */
#include "glyph_font.h"

#include <fstream>
#include <vector>

namespace art {

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

}  // namespace

bool GlyphFont::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot open font " + path;
    return false;
  }
  int code = 0;
  bool inGlyph = false;
  std::vector<std::string> rows;
  int number = 0;
  // Does nothing when no glyph is open, so repeated blank lines are harmless. The line number it
  // reports is where the glyph ended.
  auto finish = [&]() -> bool {
    if (!inGlyph) return true;
    inGlyph = false;
    if (rows.empty()) {
      *error = path + ":" + std::to_string(number) + ": glyph without rows";
      return false;
    }
    BitMask mask(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
      if (rows[y].size() != rows[0].size()) {
        *error = path + ":" + std::to_string(number) + ": glyph rows differ in width";
        return false;
      }
      for (size_t x = 0; x < rows[y].size(); ++x) mask.Set(static_cast<int>(x), static_cast<int>(y), rows[y][x] == '#');
    }
    cellWidth_ = std::max(cellWidth_, mask.Width());
    cellHeight_ = std::max(cellHeight_, mask.Height());
    // A second glyph for the same code replaces the first, though the cell size still counts both.
    glyphs_[code] = mask;
    rows.clear();
    return true;
  };
  std::string line;
  while (std::getline(in, line)) {
    ++number;
    const std::string t = Trim(line);
    if (t.rfind("glyph ", 0) == 0) {
      // The previous glyph must be stored before code is overwritten, because finish files it
      // under code.
      if (!finish()) return false;
      const std::string name = t.substr(6);
      if (name == "space")
        code = ' ';
      else if (name == "default")
        code = DEFAULT_GLYPH;
      else if (name.size() == 1)
        code = static_cast<unsigned char>(name[0]);
      else {
        *error = path + ":" + std::to_string(number) + ": glyph name must be one character, space or default";
        return false;
      }
      inGlyph = true;
    } else if (t.empty()) {
      if (!finish()) return false;
    } else if (inGlyph) {
      // Checked before the comment test below, since a row may itself start with '#'.
      rows.push_back(t);
    } else if (t[0] != '#') {
      *error = path + ":" + std::to_string(number) + ": row outside a glyph";
      return false;
    }
  }
  if (!finish()) return false;
  empty_ = BitMask(cellWidth_, cellHeight_);
  return true;
}

const BitMask& GlyphFont::Glyph(int code) const {
  // The space is answered before the lookup, so it is a blank cell of full size.
  if (code == ' ') return empty_;
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  it = glyphs_.find(DEFAULT_GLYPH);
  return it != glyphs_.end() ? it->second : empty_;
}

}  // namespace art
