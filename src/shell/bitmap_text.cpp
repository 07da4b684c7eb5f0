/*
 * Draws text byte by byte from the glyph sheets, placing one square cell at a pen that starts at
 * (x, y) and moves right by the cell size. Both functions finish with 0 at the terminating zero or
 * at the first byte they have no glyph for, leaving what was already drawn on the screen. The
 * catalogue has to be loaded first, because cells of a missing sheet are -1 and drawing them
 * fails.
 */
#include "shell/bitmap_text.h"

#include "platform/platform.h"
#include "shell/assets.h"

namespace {

// The sheets start at the space: code c is cell c - 32.
constexpr int FIRST_GLYPH = 32;

bool Between(unsigned char c, char low, char high) { return c >= static_cast<unsigned char>(low) && c <= static_cast<unsigned char>(high); }

}  // namespace

// A null text draws nothing and returns 0. Bytes are read as unsigned, so those of a multi-byte
// character stay above 127 and end the text.
int DrawText8(int x, int y, const char* text) {
  int penX = x, penY = y;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
    unsigned char c = *p;
    if (Between(c, 'a', 'z')) c = static_cast<unsigned char>(c - 'a' + 'A');
    if (Between(c, 'A', 'Z') || Between(c, '/', '9')) {
      // For example 'a' becomes 'A', code 65, which is cell 33; '/' is cell 15.
      if (platform::DrawImage(penX, penY, SheetCell(SHEET_CHAR_08, c - FIRST_GLYPH), true) != 0) return -1;
      penX += 8;
    } else if (c == ' ') {
      penX += 8;
    } else if (c == '\n') {
      penX = x;
      penY += 8;
    } else {
      break;
    }
  }
  return 0;
}

int DrawTextSized(const char* text, int y, int size, int x) {
  int penX = x, penY = y;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
    unsigned char c = *p;
    if (c == ' ') {
      penX += size;
      continue;
    }
    if (c == '\n') {
      penX = x;
      penY += size;
      continue;
    }
    // The small x has a glyph of its own ("x 3" on the HUD); other small
    // letters borrow the capital's.
    if (Between(c, 'a', 'z') && c != 'x') c = static_cast<unsigned char>(c - 'a' + 'A');
    // The range test runs after the capitals are substituted, so "x" is the one small letter that
    // reaches it.
    if (!(Between(c, '/', '[') || c == '.' || c == 'x')) break;
    if (size == 24) {
      platform::DrawImage(penX, penY, SheetCell(SHEET_CHAR_24, c - FIRST_GLYPH), true);
    } else if (platform::DrawStretched(penX, penY, penX + size, penY + size, SheetCell(SHEET_CHAR_08, c - FIRST_GLYPH), true) != 0) {
      return -1;
    }
    penX += size;
  }
  return 0;
}
