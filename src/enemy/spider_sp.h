// A spider the Insect calls in: the jumping spider kind, never hidden and
// never cleared off screen, dropped from above the screen. spiderCount
// counts the living ones, which the Insect keeps to six.
#pragma once

#include "enemy/enemy.h"

extern int spiderCount;

class SpiderSP : public Enemy {
 public:
  SpiderSP(bool facingRight, float x, float y);
  ~SpiderSP() override;
  int Move(Map& map) override;
};
