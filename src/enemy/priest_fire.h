// A fire ball of the Priest's fire ring: cast from one of the three balls
// turning round the Priest, it reaches the point where the player stood
// after 45 frames, led by the player's motion, swelling from a spark to a
// 128-pixel blaze, and burns out at 55. It only hurts from its 46th frame
// on, so a ball passing through the player on its way does nothing. It
// cannot be hit.
#pragma once

#include "enemy/enemy.h"

class PriestFire : public Enemy {
 public:
  static constexpr int FLIGHT_FRAMES = 45;
  static constexpr int LIFE_FRAMES = 55;

  PriestFire(float x, float y, float targetX, float targetY);
  int Move(Map& map) override;
  int Update() override;
  bool IsHittable() const override;
  bool IsHarmful() const override;
};
