// An ice spike of the Insect's strike: it grows out of the floor for 42
// frames and, on its 8th, plants the next one 32 pixels further on, as long
// as the floor goes on level, nothing stands in the way and the new one
// would not lie far outside the screen.
#pragma once

#include "enemy/enemy.h"

class Icicle : public Enemy {
 public:
  static constexpr int SPREAD_AT = 8;
  static constexpr int LIFE_FRAMES = 42;

  Icicle(bool facingRight, float x, float y);
  int Move(Map& map) override;
  int Update() override;

 private:
  void Spread(Map& map);
};
