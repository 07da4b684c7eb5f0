/*
 * Walks a beast to and fro and leaves a death effect when its life runs out. Move picks a
 * velocity, tests it against the map and shifts the position only after SettleVelocity. Update
 * then draws from the facing, ground state and counter that Move left.
 */
#include "enemy/beast_green.h"

#include <algorithm>

#include "enemy/effect.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

BeastGreen::BeastGreen(float x, float y) : Enemy(PRIORITY_ENEMY, x + 16.0f, y, false) {
  life = 3;
  SetBox(-10.0f, -20.0f, 10.0f, 31.9f);
  RememberMarker(MARKER_BEAST_GREEN, y);
  // Only open air in the cell under the marker's starts a hop; a value of -1 never reaches
  // ChipTypeOf.
  if (currentMap) {
    const int below = currentMap->data->GetValue(2, static_cast<uint32_t>(PixelToCell(x + 16.0f)),
                                                 static_cast<uint32_t>(PixelToCell(y) + 1));
    if (below != -1 && currentMap->ChipTypeOf(below) == SPACE) {
      onGround = false;
      vy = HOP;
    }
  }
}

// A beast removed with life left, as when off screen, leaves no effect.
BeastGreen::~BeastGreen() {
  if (life > 0) return;
  Effect* death = new Effect(Effect::DEATH, x, y);
  death->SetDeath(KIND_SUBCLASS, PictureNow(), !facingRight);
}

int BeastGreen::Move(Map& map) {
  AdvanceFlash();
  const EnemyBox box = WorldBox();
  if (onGround) LookForLedge(map);
  vx = facingRight ? SPEED : -SPEED;
  vy = onGround ? 0.0f : std::min(vy + GRAVITY, MAX_FALL);
  // Facing may flip below, but vx keeps its old sign until the next frame.
  const int hit = map.HitTest(box.left, box.top, box.right, box.bottom, vx, vy);
  // A wall, not a slope: turn unless it is only a small bump.
  if ((hit & HIT_BLOCK) && !(hit & (HIT_SLOPE | HIT_SLOPE_T)) &&
      (map.HitTest(box.left, box.top, box.right, box.bottom, vx, -STEP) & HIT_BLOCK))
    facingRight = !facingRight;
  SettleVelocity(map, box);
  ++counter;
  x += vx;
  y += vy;
  return RemoveIfOffScreen();
}

int BeastGreen::PictureNow() const {
  return SheetCellAt(SHEET_ENEMY_02, onGround ? 32 * ((counter % 24) / 12) : 128, 192, 32, 64);
}

int BeastGreen::Update() {
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  DrawCentred(PictureNow(), !facingRight);
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
