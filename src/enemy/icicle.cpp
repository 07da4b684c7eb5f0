/*
 * Each spike is a separate enemy that raises the top of its hit box a pixel per Move and decides
 * alone, at frame 8, whether to create the next.
 */
#include "enemy/icicle.h"

#include <cmath>

#include "map/map.h"
#include "shell/game_state.h"

Icicle::Icicle(bool facingRight, float x, float y) : Enemy(PRIORITY_PROJECTILE, KIND_ICICLE, x, y) {
  // No height at first: it grows from the floor line 32 below its position.
  SetBox(-12.0f, 32.0f, 12.0f, 32.0f);
  life = 100;
  this->facingRight = facingRight;
  PlaySoundEffect(SE_INSECT_TRAP);
}

int Icicle::Move(Map& map) {
  if (counter == SPREAD_AT) Spread(map);
  if (counter == LIFE_FRAMES) Kill();
  hitTop -= 1.0f;
  ++counter;
  return 0;
}

void Icicle::Spread(Map& map) {
  const float d = facingRight ? 32.0f : -32.0f;
  const float screenX = std::trunc(x) - static_cast<float>(scrollX) + d;
  if (screenX < -128.0f || screenX > 768.0f) return;
  // Kept in pixels for the sign test below: a small negative divided by CHIP_SIZE gives 0 and
  // would read the map's first column.
  const int ahead = static_cast<int>(std::trunc(x + d));
  // Left of the map is outside it: wall.
  auto type = [&](float rowY) {
    return ahead < 0 ? WALL : map.ChipTypeAt(ahead / CHIP_SIZE, static_cast<int>(std::trunc(rowY)) / CHIP_SIZE);
  };
  const int below = type(y + 48.0f), at = type(y + 16.0f);
  if ((below == WALL || below == WALL_T) && at == SPACE) new Icicle(facingRight, x + d, y);
}

int Icicle::Update() {
  // Six cells of 7 frames fill the 42-frame life exactly; a longer life would wrap to the first
  // cell.
  DrawCentred(SheetCellAt(SHEET_ENEMY_03, 32 * ((counter / 7) % 6), 32, 32, 64), facingRight);
  return 0;
}
