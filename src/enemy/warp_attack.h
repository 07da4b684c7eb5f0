// A Warp's shot: a bolt thrown up in an arc (7.6 pixels a frame up, then
// falling under gravity) that bursts on whatever terrain it meets, even a
// ladder or a spring, and fades out over 45 frames as it bursts.
#pragma once

#include "enemy/enemy.h"

class WarpAttack : public Enemy {
 public:
  enum Phase { FLYING = 0, BURSTING = 1 };
  static constexpr float THROW = -7.6f;
  static constexpr float GRAVITY = 0.2f;
  static constexpr int BURST_FRAMES = 45;

  WarpAttack(float speedX, float x, float y);
  int Move(Map& map) override;
  int Update() override;

  float speedX;
  float speedY = THROW;
  int phase = FLYING;
};
