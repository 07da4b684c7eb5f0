/*
 * Moves a shot along a fixed angle at constant speed, drops it once it is off screen, and draws it
 * flickering between two pictures.
 */
#include "enemy/man_eater_fire.h"
#include "platform/portable_math.h"

#include <cmath>

ManEaterFire::ManEaterFire(float angle, float x, float y)
    : Enemy(PRIORITY_PROJECTILE, KIND_MAN_EATER_FIRE, x, y), angle(angle) {
  SetBox(-4.0f, -4.0f, 4.0f, 4.0f);
}

int ManEaterFire::Move(Map&) {
  x = static_cast<float>(x + platform::Cos(angle) * SPEED);
  y = static_cast<float>(y + platform::Sin(angle) * SPEED);
  if (RemoveIfOffScreen()) return 1;
  ++counter;
  return 0;
}

int ManEaterFire::Update() {
  // Counter 0-3 shows the cell at x 32 and 4-7 the one at 64.
  DrawTopLeft(SheetCellAt(SHEET_ENEMY_03, 32 + 32 * ((counter / 4) % 2), 0, 32, 32), 16.0f, 16.0f, false);
  return 0;
}
