// A Lizard's breath: a fireball flying straight ahead at 5 pixels a frame
// for 44 frames (220 pixels), growing and dying down as it goes. It burns
// the player and cannot be put out.
#pragma once

#include "enemy/enemy.h"

class LizardFire : public Enemy {
 public:
  static constexpr float SPEED = 5.0f;
  static constexpr int FRAMES = 44;

  LizardFire(bool facingRight, float x, float y);
  int Move(Map& map) override;
  int Update() override;
  bool IsHittable() const override;
};
