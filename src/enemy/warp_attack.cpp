/*
 * Flies a shot along an arc until the map reports a hit, then plays a burst. Both phases use
 * counter, which is reset on impact to time the fade and choose its picture.
 */
#include "enemy/warp_attack.h"

#include "map/map.h"
#include "shell/assets.h"

WarpAttack::WarpAttack(float speedX, float x, float y) : Enemy(PRIORITY_ENEMY, KIND_AIMED_SHOT, x, y), speedX(speedX) {
  onGround = false;
  SetBox(-8.0f, -8.0f, 8.0f, 8.0f);
}

int WarpAttack::Move(Map& map) {
  ++counter;
  if (phase == BURSTING) {
    // The burst rises as it fades.
    hitTop -= 32.0f / 45.0f;
    // The bottom rises faster than the top, so the 16-pixel box closes as it climbs: after 45
    // steps both edges are 40 above the centre.
    hitBottom -= 48.0f / 45.0f;
    if (counter == BURST_FRAMES) {
      Kill();
      return 1;
    }
    return 0;
  }
  if (counter == 60) counter = 0;
  const EnemyBox box = WorldBox();
  // The hit is tested with the same box and speed as the move, before the position changes.
  const int hit = map.HitTest(box.left, box.top, box.right, box.bottom, speedX, speedY);
  const Displacement d = map.MoveBody(onGround, dropThrough, box.left, box.top, box.right, box.bottom, speedX, speedY);
  if (hit != 0) {
    counter = 0;
    phase = BURSTING;
    PlaySoundEffect(SE_WARP_2);
  }
  x += d.dx;
  y += d.dy;
  speedY += GRAVITY;
  return 0;
}

int WarpAttack::Update() {
  if (phase == FLYING)
    DrawTopLeft(SheetCellAt(SHEET_ENEMY_03, 32 + 32 * (counter / 30), 0, 32, 32), 16.0f, 16.0f, false);
  else
    DrawTopLeft(SheetCellAt(SHEET_ITEM, 32 * (counter * 6 / BURST_FRAMES), 32, 32, 64), 16.0f, 48.0f, false);
  return 0;
}
