// A thunder hand of the Priest's thunder spell: a clawed hand of storm flung
// up and away from the player that then swings round over it. Once any hand
// of the spell has passed over the player's x, every hand flies on for its
// own 0-40 frames and stops, charges for 30 frames and strikes a bolt
// straight down for 90: the bolt is a one-pixel-wide column reaching 1000
// pixels below the hand. A hand flung while the player stays behind the
// Priest never passes over it; it goes once it is far off screen.
#pragma once

#include "enemy/enemy.h"

// Some thunder hand of the current spell has reached the player's x.
extern bool thunderPassed;

class ThunderHand : public Enemy {
 public:
  enum Step { FLYING = 0, CHARGING = 1, STRIKING = 2 };
  static constexpr int CHARGE_FRAMES = 30;
  static constexpr int STRIKE_FRAMES = 90;
  static constexpr float TOP_SPEED = 4.8f;

  ThunderHand(bool facingRight, float x, float y);
  int Move(Map& map) override;
  int Update() override;

  int step = FLYING;
  int delay;  // frames it flies on once some hand has passed the player
};
