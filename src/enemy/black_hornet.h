// A summoned black hornet: once it has appeared it aims at the player and
// flies straight at 3 pixels a frame; a player behind it makes it dive
// down and ahead instead of turning.
#pragma once

#include "enemy/black_summon.h"

class BlackHornet : public BlackSummon {
 public:
  BlackHornet(bool facingRight, float x, float y);

  float angle = 0.0f;  // radians, 0 = right, positive = down

 protected:
  void Fly() override;
  int Picture() const override;
  void Appeared() override;
};
