/*
 * Shows the stage card in one blocking call: sound, fade in, hold, fade out and a final black
 * frame. DrawCard builds and flips a whole frame at the opacity of its fade counter. Closing the
 * window skips the fade out and the black frame, but not the hold.
 */
#include "scene/stage_title.h"

#include "platform/platform.h"
#include "scene/screen_drawing.h"
#include "scene/shown_screen.h"
#include "shell/assets.h"
#include "shell/bitmap_text.h"

namespace {

const char* const CARD_SOUND = "snd\\cursor12.wav";
constexpr int HOLD_MS = 2000;

void DrawCard(int f, const std::string& title, int lives) {
  platform::ClearScreen();
  screen::SetFadeOpacity(f);
  screen::DrawCentred(title, 192);
  platform::DrawImage(256, 260, screen::ExtraLifeIcon(), true);
  DrawTextSized("x", 264, screen::TEXT_SIZE, 308);
  std::string count = std::to_string(lives);
  // Centres the count on x 368 at 24 pixels a digit: 3 starts at 356 and 12 at 344.
  DrawTextSized(count.c_str(), 264, screen::TEXT_SIZE, 368 - 12 * static_cast<int>(count.size()));
  screen::SetFullOpacity();
  platform::Flip();
}

}  // namespace

// Yields a digit only for stages 0 to 9.
std::string StageTitleText(int stage) { return std::string("STAGE ") + static_cast<char>('0' + stage); }

void ShowStageTitle(int stage, int lives) {
  ShownScreen shown(SCREEN_STAGE_TITLE);
  const std::string title = StageTitleText(stage);
  platform::PlayMusic(CARD_SOUND, platform::PLAY_BACK);
  bool open = true;
  for (int f = screen::FADE_FIRST; f <= screen::FADE_LAST; ++f) {
    if (!(open = screen::WindowOpen())) break;
    DrawCard(f, title, lives);
  }
  platform::WaitMs(HOLD_MS);
  for (int f = screen::FADE_LAST; f >= screen::FADE_FIRST && open; --f) {
    if (!(open = screen::WindowOpen())) break;
    DrawCard(f, title, lives);
  }
  if (!open) return;
  platform::ClearScreen();
  platform::Flip();
}
