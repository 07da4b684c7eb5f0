// The SpiderRed: a fiercer jumping spider, faster and flatter in its leaps
// than the plum one (3 pixels a frame across, leaping at 5 up). Over a gap
// it hides until the player comes within 128 pixels, then leaps at once.
#pragma once

#include "enemy/enemy.h"

class SpiderRed : public Enemy {
 public:
  static constexpr float SIGHT = 128.0f;
  static constexpr float LEAP = -5.0f;
  static constexpr float DRIFT = 3.0f;

  // At (x, y), the centre of the cell of marker 36.
  SpiderRed(float x, float y);
  ~SpiderRed() override;
  int Move(Map& map) override;
  int Update() override;

  bool hidden = false;

 private:
  // The cell shown now: standing, crouched or leaping.
  int CellX() const;
};
