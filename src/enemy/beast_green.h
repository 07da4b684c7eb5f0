// The BeastGreen: a tough green beast (three hits) walking to and fro at 2
// pixels a frame. It turns at walls and at ledges but follows slopes down,
// climbs bumps lower than 1.25 pixels, and falls when it has no ground
// (spawned over open air it hops up first).
#pragma once

#include "enemy/enemy.h"

class BeastGreen : public Enemy {
 public:
  static constexpr float SPEED = 2.0f;
  static constexpr float GRAVITY = 0.15f;
  static constexpr float MAX_FALL = 6.0f;
  static constexpr float STEP = 1.25f;  // a bump this high is walked over
  static constexpr float HOP = -3.0f;

  // For the marker at cell (x / 32, y / 32); the beast stands at (x + 16, y).
  BeastGreen(float x, float y);
  ~BeastGreen() override;
  int Move(Map& map) override;
  int Update() override;

 private:
  int PictureNow() const;
};
