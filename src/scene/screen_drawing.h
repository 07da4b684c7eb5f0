// What the menus and the blocking screens around the stages share: centred
// 24-pixel text, the stepped fade of their pictures, the extra-life icon and
// the check that the window is still there.
#pragma once

#include <string>

#include "platform/platform.h"
#include "shell/assets.h"
#include "shell/bitmap_text.h"

namespace screen {

constexpr int ESCAPE_KEY = 1;
// Fade counters run over these; the opacity is (f / 5) x 51, 51 to 255.
constexpr int FADE_FIRST = 5;
constexpr int FADE_LAST = 29;
constexpr int TEXT_SIZE = 24;

inline int FadeOpacity(int f) { return f / 5 * 51; }

inline void SetFadeOpacity(int f) { platform::SetBlendMode(platform::BLEND_ALPHA, FadeOpacity(f)); }

inline void SetFullOpacity() { platform::SetBlendMode(platform::BLEND_NONE, 0); }

// x that centres a text of this many 24-pixel cells on the screen.
inline int CentredX(size_t length) { return 320 - 12 * static_cast<int>(length); }

inline void DrawCentred(const std::string& text, int y) {
  DrawTextSized(text.c_str(), y, TEXT_SIZE, CentredX(text.size()));
}

// The 32 x 32 extra-life icon of img\item.png (HUD, title card, continue).
inline int ExtraLifeIcon() { return SheetCellAt(SHEET_ITEM, 0, 224, 32, 32); }

// Pumps the window messages: false once the window is closed or Escape is
// down, so that a screen cuts its animation short and the scene ends.
inline bool WindowOpen() { return platform::ProcessMessages() == 0 && !platform::IsKeyDown(ESCAPE_KEY); }

}  // namespace screen
