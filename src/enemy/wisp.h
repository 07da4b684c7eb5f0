// The Wisp: a small floating flame that drifts diagonally at 1.5 pixels a
// frame, starting towards the middle of the view, and bounces off walls
// like a ball, each axis on its own. It ignores gravity and the player.
#pragma once

#include "enemy/enemy.h"

class Wisp : public Enemy {
 public:
  static constexpr float SPEED = 1.5f;
  static constexpr int FRAME_LENGTH = 10;  // each of its four pictures shows this long

  // At (x, y), the centre of the cell of marker 48.
  Wisp(float x, float y);
  ~Wisp() override;
  int Move(Map& map) override;
  int Update() override;

 private:
  int PictureNow() const;
};
