// The Lizard: a fat lizard lying still on the ground that breathes fire its
// way. Its 300-frame cycle: resting, a deep breath (the picture from frame
// 0), then from frame 32 a fireball every 5 frames until frame 127, resting
// again. Four hits kill it; its marker comes back like the field kinds'.
#pragma once

#include "enemy/enemy.h"

class Lizard : public Enemy {
 public:
  static constexpr int CYCLE = 300;
  static constexpr int BREATH_START = 32;
  static constexpr int BREATH_END = 128;
  static constexpr int BREATH_EVERY = 5;

  // At (x, y), the centre of the cell of marker 32.
  Lizard(float x, float y);
  ~Lizard() override;
  int Move(Map& map) override;
  int Update() override;

 private:
  // The picture of the cycle: resting pair, deep breath, breathing out.
  int PictureNow(bool damaged) const;
};
