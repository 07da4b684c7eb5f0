// The status bar along the bottom of the screen during play (rows 428-479).
// Both modes show the player's life as hearts and the torch gauge as a bar;
// story mode adds the lives left, the stage clock and the credits, endless
// mode the section, the run's distance and the best distance. It only
// draws: the scenes write its numbers.
#pragma once

#include "shell/sprite.h"

class Interface : public Sprite {
 public:
  static constexpr int TOP = 428;
  static constexpr int HEART_SPACING = 28;
  static constexpr int GAUGE_WIDTH = 100;  // pixels for a full gauge
  static constexpr int SECTION_WIDTH = 704;  // one endless piece, 22 columns

  // Reads the player's life, maximum life and gauge through these for its
  // whole life (the player outlives the HUD in every scene).
  Interface(const int* life, const int* maxLife, const int* power);

  int Update() override;

  // x of the story clock: its digits end at the same place for 1-3 digits.
  static int ClockX(int seconds);
  // An endless distance in pixels as shown: 2.5 units per 32-pixel column.
  static int DisplayDistance(int pixels);

  const int* life;
  const int* maxLife;
  const int* power;
  int time = 0;  // seconds on the story clock
  int lives = 3;
  int distance = 0;      // endless: this run, in pixels
  int bestDistance = 0;  // endless: the best run, in pixels
};
