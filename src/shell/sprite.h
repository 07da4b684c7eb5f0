// Sprites and the task list.
//
// Everything on screen that lives for more than a frame is a Sprite. A sprite
// registers itself in spriteList when it is constructed and the list owns it
// from then on: game code never deletes a sprite, it kills it, and the next
// RunSprites pass unlinks and deletes it. The list is both the update order
// and the painter's order: smaller priorities run and draw first, and equal
// priorities keep their order of construction.
#pragma once

#include <list>

// Priorities in use, back to front.
enum SpritePriority {
  PRIORITY_MENU = 0,
  PRIORITY_BACKGROUND_FAR = 1,
  PRIORITY_BACKGROUND_NEAR = 2,
  PRIORITY_MAP = 3,
  PRIORITY_ENEMY = 4,
  PRIORITY_EFFECT_0 = 5,
  PRIORITY_EFFECT_1 = 6,
  PRIORITY_PROJECTILE = 7,
  PRIORITY_PLAYER = 8,
  PRIORITY_EFFECT_2 = 9,
  PRIORITY_ITEM = 10,
  PRIORITY_ATTACK = 11,
  PRIORITY_FOREGROUND = 12,
  PRIORITY_HUD = 14,
  PRIORITY_FADE = 1000,
};

class Sprite {
 public:
  explicit Sprite(int priority);
  // With beforeEquals the sprite goes in front of those of equal priority
  // instead of after them.
  Sprite(int priority, bool beforeEquals);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;
  // Does not unlink: the task runner unlinks a sprite before deleting it.
  virtual ~Sprite() = default;

  // Marks the sprite dead; it stays listed, untouched, until the next pass.
  virtual void Kill();
  // Per-frame logic and drawing. Non-zero when a draw call failed.
  virtual int Update() = 0;

  bool alive = true;
  int priority;  // fixed from construction on: the list is kept sorted by it
};

extern std::list<Sprite*> spriteList;

// One pass: updates and draws every live sprite in order and deletes the dead
// ones. Stops early (returning -1) when a sprite's Update fails; slow entries
// (over 50 ms) and slow passes (over 100 ms) are noted on standard output.
int RunSprites();

// The end of a scene frame: clears the back buffer, runs the task list once
// and flips.
void RunSpritesAndFlip();

// Deletes every listed sprite; called once at program exit.
void ReleaseSprites();
