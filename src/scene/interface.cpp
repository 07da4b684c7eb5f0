/*
 * Draws the status bar afresh each frame, as a black box with the numbers over it. Update picks
 * the columns by mode, then reads life and power through the pointers and the rest from its own
 * fields and the game state. The helpers above it turn each value into pixels.
 */
#include "scene/interface.h"

#include <string>

#include "platform/platform.h"
#include "scene/screen_drawing.h"
#include "shell/assets.h"
#include "shell/bitmap_text.h"
#include "shell/game_state.h"

namespace {

constexpr int LABEL_Y = 436;
constexpr int NUMBER_Y = 452;
constexpr int NUMBER_SIZE = 16;
constexpr int HEART_Y = 448;
constexpr int HEART_SIZE = 24;
constexpr int GAUGE_TOP = 448;
constexpr int GAUGE_BOTTOM = 472;
constexpr int MAX_POWER = 1000;

void DrawNumber(int value, int x) { DrawTextSized(std::to_string(value).c_str(), NUMBER_Y, NUMBER_SIZE, x); }

// Story mode: the extra-life icon and "x" with the lives as one digit. Ten
// lives or more have no digit, so the count is left out.
void DrawLives(int lives) {
  platform::DrawImage(32, 440, screen::ExtraLifeIcon(), true);
  // The small x: only the sized text has a glyph for it.
  DrawTextSized("x", 464, 8, 64);
  if (lives >= 0 && lives <= 9) {
    const char count[2] = {static_cast<char>('0' + lives), '\0'};
    DrawText8(72, 464, count);
  }
}

// Each heart stands for two points of life. With life 5 of 6 the three hearts see 5, 3 and 1
// points, giving full, full and half; zero or below draws empty. An odd maximum rounds down to
// whole hearts.
void DrawHearts(int life, int maxLife, int x) {
  const int full = SheetCellAt(SHEET_ITEM, 0, 256, HEART_SIZE, HEART_SIZE);
  const int half = SheetCellAt(SHEET_ITEM, 24, 256, HEART_SIZE, HEART_SIZE);
  const int empty = SheetCellAt(SHEET_ITEM, 48, 256, HEART_SIZE, HEART_SIZE);
  const int hearts = maxLife / 2;
  for (int i = 0; i < hearts; ++i) {
    int points = life - 2 * i;
    int image = points >= 2 ? full : (points == 1 ? half : empty);
    platform::DrawImage(x + Interface::HEART_SPACING * i, HEART_Y, image, true);
  }
}

// The filled bar grows one pixel per 10 power, so 500 fills 50 of the 100 pixels. The outline
// comes second so that it stays visible over the fill.
void DrawGauge(int power, int x) {
  DrawText8(x, LABEL_Y, "mp");
  platform::DrawBox(x, GAUGE_TOP, x + power * Interface::GAUGE_WIDTH / MAX_POWER, GAUGE_BOTTOM,
                    platform::MakeColor(128, 0, 255), true);
  platform::DrawBox(x, GAUGE_TOP, x + Interface::GAUGE_WIDTH, GAUGE_BOTTOM, platform::MakeColor(128, 0, 128), false);
}

}  // namespace

Interface::Interface(const int* life, const int* maxLife, const int* power)
    : Sprite(PRIORITY_HUD), life(life), maxLife(maxLife), power(power) {}

// Each missing digit moves the start 24 pixels right: 7 starts at 400, 75 at 376 and 120 at 352.
// Longer numbers also start at 352.
int Interface::ClockX(int seconds) {
  int digits = static_cast<int>(std::to_string(seconds).size());
  int missing = digits == 1 ? 2 : (digits == 2 ? 1 : 0);
  return 352 + 24 * missing;
}

// The product is cut to a whole number before the integer division, so 640 pixels show as 50.
int Interface::DisplayDistance(int pixels) { return static_cast<int>(pixels * 2.5) / 32; }

int Interface::Update() {
  platform::DrawBox(0, TOP, platform::SCREEN_WIDTH, platform::SCREEN_HEIGHT, platform::MakeColor(0, 0, 0), true);
  const int lifeX = endlessMode ? 12 : 112;
  const int gaugeX = endlessMode ? 124 : 224;
  if (!endlessMode) DrawLives(lives);
  DrawTextSized("LIFE", LABEL_Y, 8, lifeX);
  DrawHearts(*life, *maxLife, lifeX);
  DrawGauge(*power, gaugeX);
  if (!endlessMode) {
    DrawText8(352, LABEL_Y, "time");
    DrawNumber(time, ClockX(time));
    DrawText8(480, LABEL_Y, "CREDIT");
    DrawNumber(credits, 480);
  } else {
    DrawText8(240, LABEL_Y, "SECTION");
    // Counts from the middle of the screen: section 2 begins at scrollX 384, where 704 / 704 + 1
    // is 2.
    DrawNumber((scrollX + 320) / SECTION_WIDTH + 1, 240);
    DrawText8(320, LABEL_Y, "RECORD");
    DrawNumber(DisplayDistance(distance), 320);
    DrawText8(480, LABEL_Y, "HIGH RECORD");
    DrawNumber(DisplayDistance(bestDistance), 480);
  }
  return 0;
}
