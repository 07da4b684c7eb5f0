// The game over scene (scene 5): the game over picture after story mode ran
// out of lives or continues, or after an endless run, where the best and the
// last distance show below it. ATTACK leads back to the title once the
// picture has stood for a while.
#pragma once

#include "shell/sprite.h"

class Input;

class GameoverScreen : public Sprite {
 public:
  GameoverScreen();
  // Story mode: the picture in the middle of the screen. Endless mode: the
  // picture higher up with the two records under it.
  int Update() override;
};

// The scene: 2 back to the title, 1 when the window is closed or Escape is
// down.
int GameoverScene(Input& input);
