/*
 * Moves a called-in spider that falls, stands, and leaps again on a timer. The constructor and
 * destructor keep spiderCount in step with the objects alive.
 */
#include "enemy/spider_sp.h"

#include <algorithm>

#include "map/map.h"
#include "shell/game_state.h"

int spiderCount = 0;

namespace {

constexpr float GRAVITY = 0.2f;
constexpr float MAX_FALL = 6.0f;

}  // namespace

SpiderSP::SpiderSP(bool, float x, float y) : Enemy(PRIORITY_ENEMY, KIND_SPIDER, x, y) {
  ++spiderCount;
  // Away from the screen's middle, until it turns to the player.
  facingRight = x >= static_cast<float>(scrollX) + 320.0f;
}

SpiderSP::~SpiderSP() { --spiderCount; }

int SpiderSP::Move(Map& map) {
  mode = 0;
  AdvanceFlash();
  const EnemyBox box = WorldBox();
  if (onGround) {
    vx = vy = 0.0f;
    const int before = counter++;
    if (before == 120) {
      onGround = false;
      counter = 0;
      vx = facingRight ? 1.0f : -1.0f;
      vy = -7.0f;
    } else if (counter == 60) {
      facingRight = playerPos.first > x;
    }
  }
  // Gravity already acts on the frame of the leap, so -7 becomes -6.8 before walls and floor are
  // tested.
  if (!onGround) vy = std::min(vy + GRAVITY, MAX_FALL);
  TurnAtWall(map, box, 2.0f);
  SettleVelocity(map, box);
  x += vx;
  y += vy;
  return 0;
}
