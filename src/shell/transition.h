// The screen fade every menu and mode enters and leaves with: a black box
// over the whole screen whose opacity steps over 25 frames. A fade-out
// carries the decision that started it; scenes poll IsComplete and read code.
#pragma once

#include "shell/sprite.h"

class Transition : public Sprite {
 public:
  static constexpr int LENGTH = 25;

  // A fade-in (black to clear) when fadeIn; else a fade-out carrying code.
  Transition(bool fadeIn, int code = 0);

  bool IsComplete() const { return count == LENGTH; }
  // Opacity of the black box for the current count (0 invisible, 255 opaque).
  int Opacity() const;
  int Update() override;

  int count = 0;
  bool fadeIn;
  int code;
};

// The menus' way of polling their fade once a frame: a finished fade-in is
// killed and dropped (the menu takes input from then on) and 0 comes back;
// a finished fade-out is killed and dropped and its code comes back; a fade
// still running, or none, gives 0.
int TakeFinishedFade(Transition*& fade);
