/*
 * Moves a flame at a constant speed on both axes, reversing either one when a block is in its way.
 * The constructor picks the first direction from the view's middle, and later just the signs
 * change. Update and the death effect share PictureNow.
 */
#include "enemy/wisp.h"

#include "enemy/effect.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

Wisp::Wisp(float x, float y) : Enemy(PRIORITY_ENEMY, x, y, false) {
  SetBox(-12.0f, -12.0f, 12.0f, 12.0f);
  RememberMarker(MARKER_WISP, y);
  vx = static_cast<float>(scrollX) + 320.0f > x ? SPEED : -SPEED;
  vy = static_cast<float>(scrollY) + 240.0f > y ? SPEED : -SPEED;
}

Wisp::~Wisp() {
  if (life > 0) return;
  Effect* death = new Effect(Effect::DEATH, x, y);
  death->SetDeath(KIND_SUBCLASS, PictureNow(), false);
}

int Wisp::Move(Map& map) {
  AdvanceFlash();
  // Both walls are tested from where it is, before either bounce.
  const EnemyBox box = WorldBox();
  // Each axis is tested with the other speed at zero, so a floor cannot turn it sideways; in a
  // corner both reverse.
  const bool side = (map.HitTest(box.left, box.top, box.right, box.bottom, vx, 0.0f) & HIT_BLOCK) != 0;
  const bool floorOrCeiling = (map.HitTest(box.left, box.top, box.right, box.bottom, 0.0f, vy) & HIT_BLOCK) != 0;
  if (side) vx = -vx;
  if (floorOrCeiling) vy = -vy;
  ++counter;
  x += vx;
  y += vy;
  return RemoveIfOffScreen();
}

// The four pictures repeat every 40 frames: counter 25 gives the third, at column 64.
int Wisp::PictureNow() const { return SheetCellAt(SHEET_ENEMY_01, 32 * ((counter / FRAME_LENGTH) % 4), 160, 32, 32); }

int Wisp::Update() {
  if (flash != 0) platform::SetDrawBrightness(255, 0, 0);
  DrawCentred(PictureNow(), false);
  if (flash != 0) platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
