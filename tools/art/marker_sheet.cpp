/*
 * Turns a legend of values into one 512 x 512 picture, painting each tile straight into it. Render
 * derives a tile's place from its value alone, takes the back colour from the entry's words
 * through FamilyColour, then stamps the font's glyphs on top. Entries share nothing but the output
 * picture, so their order does not matter.
 */
#include "marker_sheet.h"

#include <cctype>

namespace art {

namespace {

// The words are substring tests tried in order and the first match wins: a text with both
// 'arrival' and 'exit' turns teal. Value 97 gets its own yellow only when no word matches.
Colour FamilyColour(int value, const std::string& what) {
  auto has = [&](const char* word) { return what.find(word) != std::string::npos; };
  if (has("pit") || has("trigger") || has("goal")) return {210, 120, 30, 255};
  if (has("arrival")) return {40, 150, 150, 255};
  if (has("entrance")) return {50, 150, 60, 255};
  if (has("exit")) return {50, 80, 190, 255};
  if (has("stopper")) return {110, 110, 120, 255};
  if (has("flag")) return {130, 70, 170, 255};
  return value == 97 ? Colour{200, 170, 40, 255} : Colour{180, 50, 50, 255};
}

Colour Paler(Colour c) {
  return {static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2),
          static_cast<uint8_t>((c.b + 255) / 2), 255};
}

void Stamp(Image* out, const BitMask& glyph, int x, int y, Colour ink) {
  for (int gy = 0; gy < glyph.Height(); ++gy)
    for (int gx = 0; gx < glyph.Width(); ++gx)
      if (glyph.At(gx, gy)) out->Set(x + gx, y + gy, ink);
}

}  // namespace

Image MarkerSheet::Render(const std::map<int, std::pair<char, std::string>>& legend, const GlyphFont& font) {
  Image out(TILE * COLUMNS, TILE * COLUMNS);
  const Colour ink{20, 20, 28, 255}, white{250, 250, 250, 255};
  for (const auto& [value, entry] : legend) {
    // 255 is no marker: an empty cell in the editor.
    if (value < 0 || value >= COLUMNS * COLUMNS - 1) continue;
    // Value 97 is column 1, row 6, so its tile starts at (32, 192).
    const int x0 = value % COLUMNS * TILE, y0 = value / COLUMNS * TILE;
    const bool lower = std::islower(static_cast<unsigned char>(entry.first)) != 0;
    Colour back = FamilyColour(value, entry.second);
    if (lower) back = Paler(back);
    // Leaves a clear gap of one pixel round each tile; the ink frame sits on pixels 1 and 30.
    for (int y = 1; y < TILE - 1; ++y)
      for (int x = 1; x < TILE - 1; ++x) {
        const bool edge = x == 1 || y == 1 || x == TILE - 2 || y == TILE - 2;
        out.Set(x0 + x, y0 + y, edge ? ink : back);
      }
    // The character twice the font's size, the value small under it.
    const int code = lower ? std::toupper(static_cast<unsigned char>(entry.first)) : entry.first;
    const BitMask big = font.Glyph(code).ScaledBlocks(2);
    Stamp(&out, big, x0 + (TILE - big.Width()) / 2, y0 + 3, lower ? ink : white);
    const std::string digits = std::to_string(value);
    // The last digit has no gap after it, hence the - 1, which keeps the number centred.
    const int width = static_cast<int>(digits.size()) * (font.CellWidth() + 1) - 1;
    for (size_t i = 0; i < digits.size(); ++i)
      Stamp(&out, font.Glyph(digits[i]), x0 + (TILE - width) / 2 + static_cast<int>(i) * (font.CellWidth() + 1),
            y0 + TILE - 3 - font.CellHeight(), lower ? ink : white);
  }
  return out;
}

}  // namespace art
