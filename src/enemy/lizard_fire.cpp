#include "enemy/lizard_fire.h"


LizardFire::LizardFire(bool facingRight, float x, float y) : Enemy(PRIORITY_PROJECTILE, x, y, true) {
  SetBox(-8.0f, -8.0f, 8.0f, 8.0f);
  this->facingRight = facingRight;
}

int LizardFire::Move(Map&) {
  x += facingRight ? SPEED : -SPEED;
  return 0;
}

int LizardFire::Update() {
  // Three pictures right to left along the sheet: young, roaring, dying.
  const int i = 3 * counter / FRAMES;
  DrawTopLeft(SheetCellAt(SHEET_ENEMY_03, 64 - 32 * i, 160, 32, 32), 16.0f, 16.0f, false);
  if (++counter == FRAMES) Kill();
  return 0;
}

bool LizardFire::IsHittable() const { return false; }
