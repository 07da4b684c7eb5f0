// Pick-ups: a life refill (dropped by defeated enemies in story mode), an
// extra life (placed on maps by marker 97) and a gauge refill (dropped in
// endless mode). An item stays where it was made until the player takes it
// or a scene kills all items; in endless mode one left far behind the view
// is cleared away.
#pragma once

#include "shell/sprite.h"

class Player;

class Item : public Sprite {
 public:
  enum Kind { LIFE = 0, EXTRA_LIFE = 1, GAUGE = 2 };
  static constexpr int LIFE_REFILL = 2;
  static constexpr int GAUGE_REFILL = 300;

  // A negative kind makes an item that is dead at once.
  Item(int kind, float x, float y);
  ~Item() override;
  // Draws the item. Returns 0 (a missing picture is noted once).
  int Update() override;

  int kind;
  float x, y;  // the centre
  float hitLeft = -16.0f, hitTop = -16.0f, hitRight = 16.0f, hitBottom = 16.0f;
};

// The item pass: the first live item in itemList that meets the player's
// pick-up box is taken (its sound, its effect on the player, killed). At
// most one a frame. True when it was an extra life, which the scene counts.
bool TakeItem(Player& player);
