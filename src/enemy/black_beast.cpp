/*
 * Charges level along its facing, changing only x and never asking the map; two pictures alternate
 * every 10 frames.
 */
#include "enemy/black_beast.h"

#include "shell/assets.h"

BlackBeast::BlackBeast(bool facingRight, float x, float y) : BlackSummon(facingRight, x, y) {
  SetBox(-8.0f, -16.0f, 8.0f, 32.0f);
}

void BlackBeast::Fly() { x += facingRight ? 3.0f : -3.0f; }

int BlackBeast::Picture() const {
  return SheetCellAt(SHEET_ENEMY_02_DAMAGED, appearing ? 0 : 32 * ((counter % 20) / 10), 0, 32, 64);
}
