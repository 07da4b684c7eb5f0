// A summoned black beast: a shadow walker charging along at 3 pixels a frame.
#pragma once

#include "enemy/black_summon.h"

class BlackBeast : public BlackSummon {
 public:
  BlackBeast(bool facingRight, float x, float y);

 protected:
  void Fly() override;
  int Picture() const override;
};
