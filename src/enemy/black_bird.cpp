/*
 * Flies a shadow bird sideways while a sine of the shared frame counter sways it.
 */
#include "enemy/black_bird.h"

#include <cmath>
#include <cstdlib>

#include "platform/portable_math.h"
#include "shell/assets.h"

BlackBird::BlackBird(bool facingRight, float x, float y) : BlackSummon(facingRight, x, y) {
  SetBox(-8.0f, -8.0f, 8.0f, 8.0f);
}

void BlackBird::Fly() {
  x += facingRight ? 2.0f : -2.0f;
  y = static_cast<float>(y + 2.0 * platform::Sin(counter * 6.2831854820251465 / 100.0));
}

// Columns run 128, 96, 64, 96, 128, 160; starting at 128 matches the appearing picture.
int BlackBird::Picture() const {
  return SheetCellAt(SHEET_ENEMY_01_DAMAGED, appearing ? 128 : 64 + 32 * std::abs((counter % 30) / 5 - 2), 32, 32, 32);
}
