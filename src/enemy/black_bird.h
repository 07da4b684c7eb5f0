// A summoned black bird: a shadow flapper flying 2 pixels a frame on a
// wave of 100 frames.
#pragma once

#include "enemy/black_summon.h"

class BlackBird : public BlackSummon {
 public:
  BlackBird(bool facingRight, float x, float y);

 protected:
  void Fly() override;
  int Picture() const override;
};
