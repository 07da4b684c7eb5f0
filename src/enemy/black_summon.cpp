/*
 * Shares the life of a summon between two calls: Update blinks it in and counts frames, and Move
 * flies it once appearing is cleared. Subclasses supply path and picture.
 */
#include "enemy/black_summon.h"

#include <cmath>

#include "platform/platform.h"
#include "shell/game_state.h"

BlackSummon::BlackSummon(bool facingRight, float x, float y) : Enemy(PRIORITY_PROJECTILE, x, y, false) {
  kind = KIND_BLACK_SUMMON;
  this->facingRight = facingRight;
}

int BlackSummon::Move(Map&) {
  if (!appearing) Fly();
  const float left = static_cast<float>(scrollX);
  // Beyond the sides it goes; a hornet diving off the bottom goes too.
  if (x < left - BEYOND_SIDE || x > left + platform::SCREEN_WIDTH + BEYOND_SIDE ||
      std::fabs(y - (static_cast<float>(scrollY) + 240.0f)) > OFF_SCREEN) {
    Kill();
    return 1;
  }
  return 0;
}

int BlackSummon::Update() {
  if (!appearing || counter % 2 == 1) DrawCentred(Picture(), !facingRight);
  ++counter;
  // Counter restarts before Appeared, so the subclass's flight and animation begin at frame 0.
  if (appearing && counter == APPEAR_FRAMES) {
    appearing = false;
    counter = 0;
    Appeared();
  }
  return 0;
}

bool BlackSummon::IsHittable() const { return false; }

bool BlackSummon::IsHarmful() const { return !appearing; }
