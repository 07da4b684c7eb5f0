// A wind of the Priest's wind ring: a crescent blade of air flying straight
// at 6 pixels a frame, trailed by two smaller echoes, all pulsing every 5
// frames. It bounces off the boss room's ceiling (y 1888) and floor line (y
// 2272) with a sound; its fifth bounce ends it, as does leaving the room's
// x range (-68 to 1124). It can be hit (and soaks up a torch).
#pragma once

#include "enemy/enemy.h"

class Wind : public Enemy {
 public:
  static constexpr float TOP = 1888.0f, BOTTOM = 2272.0f;
  static constexpr float LEFT_END = -68.0f, RIGHT_END = 1124.0f;
  static constexpr float SPEED = 6.0f;
  static constexpr int LAST_BOUNCE = 5;

  Wind(float angle, float x, float y);
  int Move(Map& map) override;
  int Update() override;

  struct Piece {
    float x, y, angle, scale;
  };
  float angle;  // radians, the direction of travel
  int bounces = 0;
  float scale = 1.0f;
  Piece trail[2];

 private:
  void Pulse();
};
