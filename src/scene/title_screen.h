// The title screen (scene 2): the title picture and a menu of four items,
// STORY, ENDLESS, OPTIONS and QUIT, each a label cut from
// img\title_menu.png, with the cursor picture beside the chosen one. The
// wording is in the picture. Entering the title restores the credits of a
// new game; choosing story mode starts the stage clocks from zero and takes
// one credit.
#pragma once

#include "input/input.h"
#include "shell/sprite.h"

class TitleScreen : public Sprite {
 public:
  static constexpr int ITEM_COUNT = 4;

  TitleScreen();
  ~TitleScreen() override;

  // The picture, the four labels and the cursor at the selected item.
  int Update() override;

  int selected = 0;
};

// Returns the next scene: 3 story, 7 endless, 4 options, 1 quit (also when
// the window is closed or Escape is down).
int TitleScene(Input& input);

// The title screen on show, or null (the trace reads it).
extern const TitleScreen* shownTitleScreen;
