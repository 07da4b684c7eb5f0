// A fire left by a landed torch. It burns for 30 drawn frames; the first fire
// of a throw then spreads into two more, one cell to its left and right,
// which burn out without spreading.
#pragma once

#include "player/attack.h"

class TorchSub : public Attack {
 public:
  static constexpr int BURN_FRAMES = 30;
  static constexpr int SPREAD_DISTANCE = 32;
  static constexpr int FRAME_COUNT = 5;
  // `spread`: SPREADS for the first fire of a throw; LEFT_FIRE and RIGHT_FIRE
  // for the two it spreads into.
  enum Spread { LEFT_FIRE = 0, SPREADS = 1, RIGHT_FIRE = 2 };

  TorchSub(float x, float y, int spread);

  // Draws the flame. Returns 0.
  int Update() override;
  void Burn() override;

  int spread;
};
