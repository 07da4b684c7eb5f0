/*
 * Moves a spider that either waits hidden or alternates between standing and leaping. While it
 * stands, counter times the turn and the leap; in the air LeapStep carries it. A hidden spider
 * skips the flash, the movement and the drawing until the player is near enough across, whatever
 * the height.
 */
#include "enemy/spider_red.h"

#include <algorithm>
#include <cmath>

#include "enemy/enemy_death.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr int JUMP_AT = 120;
constexpr int TURN_AT = 60;

}  // namespace

SpiderRed::SpiderRed(float x, float y) : Enemy(PRIORITY_ENEMY, KIND_SPIDER_RED, x, y) {
  SetBox(-10.0f, -4.0f, 10.0f, 15.9f);
  facingRight = playerPos.first > x;
  // It starts hidden when the cell under it is empty, having nothing to stand on.
  if (currentMap) hidden = currentMap->ChipTypeAt(PixelToCell(x), PixelToCell(y) + 1) == SPACE;
  RememberMarker(MARKER_SPIDER_RED, y);
}

SpiderRed::~SpiderRed() {
  if (life > 0) return;
  new EnemyDeath(kind, SheetCellAt(SHEET_ENEMY_01, CellX(), 96, 32, 32),
                 SheetCellAt(SHEET_ENEMY_01_DAMAGED, CellX(), 96, 32, 32), x, y, !facingRight);
}

int SpiderRed::Move(Map& map) {
  if (hidden && std::fabs(playerPos.first - x) < SIGHT) {
    // With counter at JUMP_AT and onGround set, the standing branch below launches it without the
    // usual wait.
    counter = JUMP_AT;
    hidden = false;
    onGround = true;  // it leaps this very frame
  }
  // A hidden spider waits unseen where it is, whatever its counter says.
  if (hidden) {
    if (LeftBehindForGood(x)) Kill();
    return 0;
  }
  AdvanceFlash();
  const EnemyBox box = WorldBox();
  if (onGround) {
    // The leap tests the count before the increment and the turn the count after: starting from 0,
    // it turns on the 60th grounded frame and leaps on the 121st.
    const int before = counter++;
    if (before == JUMP_AT) {
      onGround = false;
      vy = LEAP;
      counter = 0;
    } else if (counter == TURN_AT) {
      facingRight = playerPos.first > x;
    }
    // A leap begun just above has cleared onGround, so it falls through to LeapStep in the same
    // frame.
    if (onGround) {
      vx = vy = 0.0f;
      return 0;
    }
  }
  if (!LeapStep(map, box, DRIFT)) return 0;
  // From where it is now, the move it would make settles whether it stands.
  SettleVelocity(map, WorldBox());
  return RemoveIfOffScreen();
}

int SpiderRed::CellX() const {
  if (!onGround) return 64;
  return counter >= 20 && counter <= 100 ? 0 : 32;
}

int SpiderRed::Update() {
  if (hidden) return 0;
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  DrawCentred(flash ? SHEET_ENEMY_01_DAMAGED : SHEET_ENEMY_01, CellX(), 96, 32, 32, !facingRight);
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
