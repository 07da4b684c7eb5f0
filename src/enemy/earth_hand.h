// An earth hand of the Priest's earth spell: a rune fades in where the
// Priest marked it (y 2032), sinks to the floor, glows, blinks a warning
// for a second and fades; then a stone pillar bursts up out of the floor of
// the boss room (floor line y 2272) in 64-pixel jumps to 1920, and sinks
// back. Only while it rises (30 frames) does it hurt and can it be hit; its
// box reaches from 32 below the pillar's top down through the floor.
#pragma once

#include "enemy/enemy.h"

class EarthHand : public Enemy {
 public:
  enum Step { SIGN_IN = 0, SIGN_SINKS = 1, SIGN_STILL = 2, SIGN_GLOWS = 3, SIGN_GLOWS_ON = 4, SIGN_BLINKS = 5,
              SIGN_OUT = 6, ERUPTS = 7, SINKS = 8 };
  static constexpr float FLOOR_Y = 2272.0f;  // the boss room's floor line
  static constexpr int STEP_FRAMES[9] = {24, 30, 5, 5, 5, 60, 80, 30, 60};

  EarthHand(bool facingRight, float x, float y);
  int Move(Map& map) override;
  int Update() override;
  bool IsHittable() const override;
  bool IsHarmful() const override;

  int step = SIGN_IN;
  float startX, startY;

 private:
  void DrawPillar() const;
};
