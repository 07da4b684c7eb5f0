// A rock the Buffalo hurls: it flies straight at 4.5 pixels a frame through
// everything until it is far off screen. It cannot be hit.
#pragma once

#include "enemy/enemy.h"

class BuffaloRock : public Enemy {
 public:
  static constexpr float SPEED = 4.5f;

  BuffaloRock(float angle, float x, float y);
  int Move(Map& map) override;
  int Update() override;

  float angle;  // radians, 0 = right, positive = down
};
