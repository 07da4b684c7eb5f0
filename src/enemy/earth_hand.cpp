/*
 * Plays a rune and then a stone pillar through a fixed series of timed steps. Move keeps the
 * clock: it sets y from the step and counter, then advances when STEP_FRAMES is reached. Update
 * only reads that state to draw the rune or, from ERUPTS on, the pillar.
 */
#include "enemy/earth_hand.h"

#include <algorithm>
#include <cmath>

#include "enemy/failed_draw.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr float SIGN_REST_Y = 2240.0f;
constexpr int PILLAR_TOP_Y = 1920;
constexpr int PIECE = 64;

void Note(int result) { NoteFailedDraw("EarthHand::Update", result); }

// Down to a multiple of 64 (the pillar moves in whole stones).
float WholeStones(int v) { return static_cast<float>((v / PIECE) * PIECE); }

}  // namespace

EarthHand::EarthHand(bool facingRight, float x, float y)
    : Enemy(KIND_EARTH_HAND, facingRight, x, y), startX(x), startY(y) {
  life = 100;
  SetBox(-40.0f, 32.0f, 40.0f, 1000.0f);
  PlaySoundEffect(SE_PRIEST_SPLIT);
}

int EarthHand::Move(Map&) {
  AdvanceFlash();
  const int p = counter;
  switch (step) {
    case SIGN_SINKS:
      // Triangular numbers slow the descent: the factor is 465 at p = 0, giving startY, and 1 at p
      // = 29, just short of rest.
      y = SIGN_REST_Y - (SIGN_REST_Y - startY) * static_cast<float>(((30 - p) * (31 - p)) / 2) / 465.0f;
      break;
    case SIGN_OUT:
      // Set on the last faded frame, so a pillar drawn before ERUPTS first moves it has no height.
      if (p + 1 == STEP_FRAMES[SIGN_OUT]) y = FLOOR_Y;
      break;
    case ERUPTS:
      if (p == 0) PlaySoundEffect(SE_PRIEST_ROCK);
      // Rounding gives 2240 at p = 0 and reaches 1920 from p = 25.
      y = WholeStones(static_cast<int>(FLOOR_Y) - (352 * p) / 30);
      break;
    case SINKS:
      y = WholeStones((352 * p) / 60 + PILLAR_TOP_Y);
      break;
    default:
      break;
  }
  if (++counter == STEP_FRAMES[step]) {
    counter = 0;
    // Leaving here keeps step from indexing past the end of STEP_FRAMES.
    if (++step > SINKS) {
      Kill();
      return 1;
    }
  }
  return 0;
}

bool EarthHand::IsHittable() const { return step == ERUPTS; }

bool EarthHand::IsHarmful() const { return step == ERUPTS; }

int EarthHand::Update() {
  if (step >= ERUPTS) {
    DrawPillar();
    return 0;
  }
  const int c = counter;
  const bool second = step >= SIGN_GLOWS;
  int alpha = 255;
  if (step == SIGN_IN) alpha = 51 * ((5 * c) / 24);
  // Opacity falls in steps of 51 and is 0 from c = 20; the clamp catches negatives after 24.
  if (step == SIGN_OUT) alpha = std::clamp(51 * ((5 * (24 - c)) / 24), 0, 255);
  if (step == SIGN_BLINKS && (c / 10) % 2 == 0) return 0;
  if (alpha < 255) platform::SetBlendMode(platform::BLEND_ALPHA, alpha);
  // The pictures face left.
  Note(platform::DrawRotated(std::trunc(x - static_cast<float>(scrollX)), std::trunc(y - static_cast<float>(scrollY)), 1.0,
                             0.0, SheetCellAt(SHEET_BOSS4, 960, second ? 192 : 128, 64, 64), true, facingRight));
  if (alpha < 255) platform::SetBlendMode(platform::BLEND_NONE, 0);
  return 0;
}

void EarthHand::DrawPillar() const {
  const int sx = static_cast<int>(std::trunc(x - static_cast<float>(scrollX))) - 48;
  const int floor = static_cast<int>(FLOOR_Y) - scrollY;
  const int top = static_cast<int>(std::trunc(y - static_cast<float>(scrollY)));
  // The crown, then stones under it down to the floor line, the last one cut there.
  for (int sy = top; sy < floor; sy += PIECE) {
    const int image = SheetCellAt(SHEET_BOSS4, 896, sy == top ? 256 : 320, 96, PIECE);
    // With the top at 2240 only 32 rows remain above the floor line, so the crown itself is cut.
    Note(platform::DrawImageRect(sx, sy, 0, 0, 96, std::min(PIECE, floor - sy), image, true, false));
  }
}
