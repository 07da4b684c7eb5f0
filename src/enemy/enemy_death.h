// The death effect of an enemy whose pictures are not cells of the shared
// enemy sheets: it is handed the two pictures to blink between. A boss's
// lasts 100 frames with blasts; the last boss's goes on into a long white
// flash and a fade to black before it ends the stage.
#pragma once

#include "enemy/effect.h"

class EnemyDeath : public Effect {
 public:
  static constexpr int LAST_BOSS_FRAMES = 500;

  EnemyDeath(int deadKind, int normalPicture, int damagedPicture, float x, float y, bool mirrored);
  int Update() override;

  int normalPicture;
  int damagedPicture;
  bool mirrored;
  int deadKind;

 private:
  void DrawLastBossFlash();
};
