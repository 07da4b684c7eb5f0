// A Man-eater tendril: it snakes in from just outside a side of the screen
// at the player's height, pauses, lunges with a crack of thunder, pauses,
// and withdraws. A torch sends it back at once (its 1000 life points make
// it as good as unbreakable).
#pragma once

#include "enemy/enemy.h"

class ManEaterSub : public Enemy {
 public:
  enum Phase { CREEP = 0, WAIT = 1, LUNGE = 2, HOLD = 3, WITHDRAW = 4, STRUCK = 5 };

  // From the left or the right edge; the position given is not used.
  ManEaterSub(bool fromLeft, float x, float y);
  int Move(Map& map) override;
  int Update() override;

  int phase = CREEP;
};
