/*
 * Plays the results as one blocking sequence: music, fade in, a pause, the count, a pause and the
 * fade out. Both public functions feed the same sequence and differ in their layout and title. The
 * open flag carries a closed window through the later steps, so each loop is skipped while the
 * waits still run.
 */
#include "scene/stage_results.h"

#include <cstdio>

#include "platform/platform.h"
#include "scene/screen_drawing.h"
#include "scene/shown_screen.h"
#include "shell/assets.h"

namespace {

constexpr int SHOW_MS = 1200;       // before the count-in
constexpr int AFTER_MS = 3300;      // after it, less 16 ms per second counted
constexpr int MS_PER_SECOND_COUNTED = 16;
constexpr int LEAVE_MS = 500;

struct Layout {
  const char* music;
  bool picture;  // the game over picture above the rows
  int titleY, clearY, totalY;
  int screenName;
};

const Layout STAGE_LAYOUT = {"snd\\ayashii07-chinjyuunomori_cut1.mp3", false, 156, 244, 300, SCREEN_RESULTS};
const Layout FINAL_LAYOUT = {"snd\\tanoshii26-131031-nandainoitteme-mp3_cut2.mp3", true, 216, 304, 360,
                             SCREEN_FINAL_RESULTS};

// Draws at whatever opacity the caller has set, so the fade loops set it before each call and the
// count runs at full opacity.
void DrawResults(const Layout& layout, const std::string& title, int clearTime, int total) {
  platform::ClearScreen();
  if (layout.picture) {
    // The picture is centred on the point (320, 160) whatever its size.
    int image = SheetImage(SHEET_GAMEOVER), w = 0, h = 0;
    platform::GetImageSize(image, &w, &h);
    platform::DrawImage(320 - w / 2, 160 - h / 2, image, true);
  }
  screen::DrawCentred(title, layout.titleY);
  screen::DrawCentred(ResultsTimeText("CLEAR TIME", clearTime), layout.clearY);
  screen::DrawCentred(ResultsTimeText("TOTAL TIME", total), layout.totalY);
  platform::Flip();
}

void ShowResults(const Layout& layout, const std::string& title, int clearTime, int total) {
  ShownScreen shown(layout.screenName);
  // Kept because the count runs clearTime down to 0, while the wait after it depends on the
  // original value.
  const int given = clearTime;
  platform::PlayMusic(layout.music, platform::PLAY_BACK);
  bool open = true;
  for (int f = screen::FADE_FIRST; f <= screen::FADE_LAST; ++f) {
    if (!(open = screen::WindowOpen())) break;
    screen::SetFadeOpacity(f);
    DrawResults(layout, title, clearTime, total);
  }
  screen::SetFullOpacity();
  platform::WaitMs(SHOW_MS);
  // One second moves from the clear time to the total per frame.
  while (open && clearTime > 0) {
    if (!(open = screen::WindowOpen())) break;
    --clearTime;
    ++total;
    DrawResults(layout, title, clearTime, total);
  }
  // A longer count shortens this wait: 100 seconds leave 3300 - 1600 = 1700 ms. From 207 seconds
  // on the result is negative and the wait is skipped.
  const int rest = AFTER_MS - MS_PER_SECOND_COUNTED * given;
  if (rest > 0) platform::WaitMs(rest);
  for (int f = screen::FADE_LAST; f >= screen::FADE_FIRST && open; --f) {
    if (!(open = screen::WindowOpen())) break;
    screen::SetFadeOpacity(f);
    DrawResults(layout, title, clearTime, total);
  }
  screen::SetFullOpacity();
  // After a full fade out one black frame is flipped, so the card does not linger through the last
  // wait.
  if (open) {
    platform::ClearScreen();
    platform::Flip();
  }
  platform::WaitMs(LEAVE_MS);
}

}  // namespace

// 75 seconds give "CLEAR TIME 0075"; a number above 9999 is printed with all its digits.
std::string ResultsTimeText(const char* label, int seconds) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", seconds);
  return std::string(label) + " " + digits;
}

void ShowStageResults(int stage, int clearTime, int totalBefore) {
  ShowResults(STAGE_LAYOUT, "STAGE " + std::to_string(stage) + " CLEAR", clearTime, totalBefore);
}

void ShowFinalResults(int clearTime, int totalBefore) {
  ShowResults(FINAL_LAYOUT, "STAGE 4 CLEAR", clearTime, totalBefore);
}

