// The player's weapon: a thrown torch. It flies in an arc; striking an enemy
// it vanishes with a spark, landing on terrain it becomes a fire (TorchSub)
// that burns for half a second and then spreads one cell to each side.
// Torches and fires hurt every enemy they touch, each enemy at most once per
// attack object.
//
// Attacks are sprites drawn over the player and the enemies, and are listed
// in attackList in order of creation; the stage loop moves them with
// StepAttacks and tests them against the enemies with StrikeEnemies, both
// before the sprite pass. liveThrows counts the torches in existence, which
// the player keeps below two.
#pragma once

#include <utility>
#include <vector>

#include "shell/sprite.h"

class Enemy;
class Map;

class Attack : public Sprite {
 public:
  enum Kind { TORCH = 1, FIRE = 2 };

  static constexpr float THROW_SPEED_X = 2.5f;
  static constexpr float THROW_SPEED_Y = -3.5f;
  static constexpr float GRAVITY = 0.2f;
  static constexpr int FRAME_LENGTH = 6;  // drawn frames per picture of the animations
  static constexpr int PICTURE_SIZE = 32;    // torch and fire pictures are squares this big ...
  static constexpr int PICTURE_ROW_Y = 448;  // ... in one row of img\attack.png, the torch's two first
  static constexpr int VIEW_MARGIN = 32;  // a torch this far out of view is gone

  // A torch thrown from `position` (copied) to the right when `facingRight`.
  Attack(int kind, std::pair<float, float> position, bool facingRight);
  // Leaves attackList; a torch also leaves liveThrows.
  ~Attack() override;

  // Draws the torch turned along its flight. Returns 0.
  int Update() override;
  // This attack struck `enemy`: a torch dies with a spark. Either way the
  // enemy is remembered and not struck again by this attack.
  virtual void OnHit(Enemy* enemy);
  // One frame of flight: the torch moves, falls and lands as a fire.
  virtual void Fly(Map& map);
  // The fire's timer; nothing for a torch.
  virtual void Burn();

  bool HasHit(const Enemy* enemy) const;

  int counter = 0;  // frames drawn so far
  float x, y;
  bool facing;  // true: to the right
  float left, top, right, bottom;  // hit box around (x, y)
  int kind;
  std::vector<Enemy*> hitEnemies;  // not owned
  bool passContact = false;  // the last terrain test crossed a one-way surface
  bool launching = false;    // not yet moved level or downwards clear of terrain
  float vx = 0.0f, vy = 0.0f;

 protected:
  // A fire at (x, y), for TorchSub.
  Attack(float x, float y);
};

// Moves every live attack one frame, in list order: Fly for a torch, Burn
// for a fire.
void StepAttacks(Map& map);
// Tests every attack against every enemy that can be hit and that it has
// not struck yet: a struck enemy loses a life point (unless invulnerable),
// flashes, and dies at 0.
void StrikeEnemies();
// Forgets a departing enemy in every attack, so that an enemy made later at
// the same address is not taken for one already struck.
void ForgetEnemy(const Enemy* enemy);
