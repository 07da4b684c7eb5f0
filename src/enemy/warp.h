// The Warp: a hovering caster on a 330-frame cycle. It materialises at a
// free spot in front of the player (30 frames), floats (180), winds up (30),
// throws three arcing shots the way it faces as it vanishes (45), and stays
// away (45) before appearing somewhere else. It can be hit only while it
// floats and winds up. Three hits kill it; its marker comes back.
#pragma once

#include "enemy/enemy.h"

class Warp : public Enemy {
 public:
  enum Phase { APPEAR = 0, FLOAT = 1, CAST = 2, VANISH = 3, ABSENT = 4 };
  static constexpr int PHASE_FRAMES[5] = {30, 180, 30, 45, 45};

  // At (x, y) = (32 col + 16, 32 row) for the marker at (col, row).
  Warp(float x, float y);
  ~Warp() override;
  int Move(Map& map) override;
  int Update() override;

  int phase = APPEAR;

 private:
  void EnterPhase(Map& map);
  void MoveToNewSpot(Map& map);
  // The warp picture (0-3) of the phase now.
  int CellIndex() const;
};
