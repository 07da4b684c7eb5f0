// The Needle: a stone spike hanging from a ceiling. When the player passes
// beneath it (within 48 pixels across) it shakes for half a second, falls
// ever faster and shatters on the ground, bouncing up in pieces that can
// no longer hurt. One torch breaks it while it hangs or falls. Its marker
// comes back, so it hangs there again when the place is revisited.
#pragma once

#include "enemy/enemy.h"

class Needle : public Enemy {
 public:
  enum State { WAITING = 0, SHAKING = 1, FALLING = 2, BROKEN = 3 };
  static constexpr float REACH = 48.0f;      // across, how near the player must pass
  static constexpr int SHAKE_FRAMES = 30;
  static constexpr double MAX_FALL = 5.0;
  static constexpr int BROKEN_FRAMES = 40;

  // At (x, y) = (32 col + 16, 32 (row + 1)) for the marker at (col, row).
  Needle(float x, float y);
  int Move(Map& map) override;
  int Update() override;

  int state = WAITING;
  double fallSpeed = 0.0;
  float shake = 0.0f;
};
