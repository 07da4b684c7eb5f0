// A Man-eater's shot: a seed of venom flying straight at 3 pixels a frame
// through everything. It cannot be hit.
#pragma once

#include "enemy/enemy.h"

class ManEaterFire : public Enemy {
 public:
  static constexpr float SPEED = 3.0f;

  ManEaterFire(float angle, float x, float y);
  int Move(Map& map) override;
  int Update() override;

  float angle;
};
