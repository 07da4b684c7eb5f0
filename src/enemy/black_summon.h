// The black summons the Priest calls in: shadowy copies of field enemies
// drawn from the pale damaged sheets, at whatever brightness the sprites
// before them left. A summon blinks in harmlessly for 50 frames, then
// flies its way until it is 100 pixels beyond either side of the screen
// (or far above or below it). They cannot be hit. BlackBeast, BlackBird
// and BlackHornet each add their path and picture.
#pragma once

#include "enemy/enemy.h"

class BlackSummon : public Enemy {
 public:
  static constexpr int APPEAR_FRAMES = 50;
  static constexpr float BEYOND_SIDE = 100.0f;

  int Move(Map& map) override;
  int Update() override;
  bool IsHittable() const override;
  // Harmless while it blinks in.
  bool IsHarmful() const override;

  bool appearing = true;

 protected:
  BlackSummon(bool facingRight, float x, float y);
  // One frame of the summon's flight, once it has appeared.
  virtual void Fly() = 0;
  // The picture, while appearing and after.
  virtual int Picture() const = 0;
  // Called once, as the summon finishes appearing.
  virtual void Appeared() {}
};
