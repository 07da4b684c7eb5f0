// The base of everything that hurts the player: field enemies, their shots,
// the bosses and the bosses' attacks. An enemy is a sprite and is also
// listed in enemyList, through which the game modes move enemies and test
// them against the torches and the player.
//
// This is the part of the base the torches need: the common fields, the hit
// box, the flash, the life rules and the registration. The built-in kinds'
// movement and drawing, the marker return and the death effect come with the
// enemies themselves.
#pragma once

#include "shell/sprite.h"

class Map;

// A box in world pixels, edges inclusive.
struct EnemyBox {
  float left, top, right, bottom;
};

class Enemy : public Sprite {
 public:
  static constexpr int FLASH_FRAMES = 4;  // a hit shows red for this many Move calls
  static constexpr int NO_MARKER = -1;

  // A bare enemy at (x, y): the subclass sets its kind, life and hit box.
  // Starts facing the middle of the screen and joins the end of enemyList.
  Enemy(int priority, float x, float y);
  // Leaves enemyList.
  ~Enemy() override;

  // Draws the enemy. The base draws nothing. Returns 0.
  int Update() override;
  // One frame of behaviour. The base advances the flash; 1 when the enemy
  // removed itself this frame.
  virtual int Move(Map& map);
  // Bosses (kinds 13, 15, 18 and 20) are never removed for being off screen.
  virtual bool IsBoss() const;
  // Shots and boss projectiles (kinds 3, 12, 14 and 17) cannot be hit.
  virtual bool IsHittable() const;
  virtual bool IsHarmful() const;

  // The hit box around the position now.
  EnemyBox WorldBox() const;
  // Counts a hit flash on by one frame; it ends after FLASH_FRAMES.
  void AdvanceFlash();

  int kind = -1;
  float x, y;
  int counter = 0;
  int life = 0;
  bool facingRight;
  int flash = 0;  // 0, or 1-4 while red after a hit
  int frame = 0;
  bool onGround = true;
  bool dropThrough = false;
  int spawnCol = 0, spawnRow = 0;  // the object-layer marker the enemy came from
  int spawnCode = NO_MARKER;
  float vx = 0.0f, vy = 0.0f;
  float hitLeft = 0.0f, hitTop = 0.0f, hitRight = 0.0f, hitBottom = 0.0f;
  int mode = 0;
  float heading = 0.0f;
  bool invulnerable = false;  // hits sound but take no life
};
