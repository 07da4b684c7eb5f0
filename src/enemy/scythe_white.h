// The ScytheWhite: a pale imp that lobs the same fire-pots as the Lobber
// (a 306-frame cycle, the throw at frame 234) and copies the player's
// jumps: when the player starts a jump within 96 pixels while it stands
// ready, it jumps too. It must land and see the player on the ground again
// before it is ready for the next one.
#pragma once

#include "enemy/enemy.h"

class ScytheWhite : public Enemy {
 public:
  static constexpr int CYCLE = 306;
  static constexpr int WATCH_UNTIL = 211;  // it faces and copies the player before this frame
  static constexpr int THROW_AT = 234;
  static constexpr float COPY_REACH = 96.0f;
  static constexpr float JUMP = -6.0f;

  // At (x, y), the centre of the cell of marker 38.
  ScytheWhite(float x, float y);
  ~ScytheWhite() override;
  int Move(Map& map) override;
  int Update() override;

  bool armed = true;  // ready to copy the next jump

 private:
  int CellX() const;
  int CellY() const;
};
