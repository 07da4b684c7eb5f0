// The base of everything that hurts the player: field enemies, their shots,
// the bosses and the bosses' attacks. An enemy is a sprite and is also
// listed in enemyList, through which the game modes move enemies and test
// them against the torches and the player.
//
// What an enemy does is chosen by its kind. The base runs the built-in
// field kinds itself (enemy_field_kinds.cpp, one function per kind);
// subclasses replace Move and Update and keep the rest: registration, the
// hit box, the flash, the life rules, the removal of enemies that drift far
// off screen, the return of their map marker and the death effect.
//
// Frame protocol of the game modes: Move of every live enemy in enemyList,
// then the hit passes (attacks against enemies in attack.h, enemies against
// the player here), then the sprite pass draws every enemy with Update and
// deletes the dead ones, whose destructor does the leaving work.
#pragma once

#include "shell/assets.h"
#include "shell/sprite.h"

class Map;
class Player;

// Kind numbers. They are stored and compared across the game (the trace
// shows them too), so the numbers are fixed.
enum EnemyKind {
  KIND_SUBCLASS = -1,  // a class that uses no kind-dependent rule of the base
  KIND_BEAST_SMALL = 0,
  KIND_SPIDER = 1,
  KIND_LOBBER = 2,
  KIND_LOB_SHOT = 3,
  KIND_BIRD = 4,
  KIND_BEE = 5,
  KIND_WALKER = 6,
  KIND_GUNNER = 7,
  KIND_LIZARD = 9,
  KIND_SPIDER_RED = 10,
  KIND_SCYTHE_WHITE = 11,
  KIND_AIMED_SHOT = 12,
  KIND_BUFFALO = 13,
  KIND_BUFFALO_ROCK = 14,
  KIND_MAN_EATER = 15,
  KIND_MAN_EATER_SUB = 16,
  KIND_MAN_EATER_FIRE = 17,
  KIND_INSECT = 18,
  KIND_ICICLE = 19,
  KIND_PRIEST = 20,
  KIND_PRIEST_FIRE = 21,
  KIND_THUNDER_HAND = 22,
  KIND_WIND = 23,
  KIND_EARTH_HAND = 24,
  KIND_NEEDLE = 25,
  KIND_LUA_ENEMY = 26,
  KIND_BLACK_SUMMON = 27,
};

// The bosses: never removed off screen; their death ends the stage.
bool IsBossKind(int kind);

// A box in world pixels, edges inclusive.
struct EnemyBox {
  float left, top, right, bottom;
  // The box a hair higher. A body the mover has set down on a floor can,
  // once its position and offsets are added up again, touch the floor's
  // top line by a rounding error; tests for walls ahead use this so the
  // floor underfoot does not count as one.
  EnemyBox Lifted() const { return {left, top - 0.05f, right, bottom - 0.05f}; }
};

class Enemy : public Sprite {
 public:
  static constexpr int FLASH_FRAMES = 4;  // a hit shows red for this many Move calls
  static constexpr int NO_MARKER = -1;
  static constexpr float OFF_SCREEN = 512.0f;  // farther than this from the screen's centre, an enemy goes

  // From an object-layer marker at cell position (x, y) = 32 x (col, row):
  // the marker value picks the kind (0, 2, 4, 6, 16, 18, 20) and the enemy
  // remembers the marker to give it back when it goes. Priority 4.
  Enemy(int marker, float x, float y);
  // Of a kind, for the scripts, the endless spawner, the boss entrance and
  // subclasses: kinds 0, 1, 4, 5, 13 and 15 get their life and box here.
  Enemy(int priority, int kind, float x, float y);
  // A shot of kind 3 (lobbed) or 12 (aimed at the player, within 60 degrees
  // of facingRight). Priority 7.
  Enemy(int kind, bool facingRight, float x, float y);
  // Bare, for subclasses that set kind, life and box themselves. With
  // beforeEquals the sprite goes in front of those of equal priority.
  Enemy(int priority, float x, float y, bool beforeEquals);
  // The leaving work: leaves enemyList, is forgotten by the attacks, gives
  // its marker back and, when defeated, leaves its death effect.
  ~Enemy() override;

  // Draws the enemy: the kind's picture, red while flashing. Returns 0.
  int Update() override;
  // One frame of behaviour; 1 when the enemy removed itself this frame.
  virtual int Move(Map& map);
  virtual bool IsBoss() const;
  // Shots and boss projectiles (kinds 3, 12, 14 and 17) cannot be hit.
  virtual bool IsHittable() const;
  virtual bool IsHarmful() const;

  // The hit box around the position now.
  EnemyBox WorldBox() const;
  // Whether the hit box meets a world box (edges included). An enemy whose
  // box was never set meets nothing.
  bool Overlaps(float left, float top, float right, float bottom) const;
  // Counts a hit flash on by one frame; it ends after FLASH_FRAMES.
  void AdvanceFlash();
  // The picture the death effect shows, by kind (death frame table).
  int DeathFrame() const;

  int kind = KIND_SUBCLASS;
  float x, y;
  int counter = 0;
  int life = 1;
  bool facingRight = true;
  int flash = 0;  // 0, or 1-4 while red after a hit
  int frame = 0;
  bool onGround = true;
  bool dropThrough = false;
  int spawnCol = 0, spawnRow = 0;  // the object-layer marker the enemy came from
  int spawnCode = NO_MARKER;
  int spawnGeneration = 0;  // the map load the marker belongs to
  float vx = 0.0f, vy = 0.0f;
  // An empty box (left beyond right) until a kind or subclass sets one.
  float hitLeft = 0.0f, hitTop = 0.0f, hitRight = -1.0f, hitBottom = -1.0f;
  int mode = 0;  // per-kind state; 1 = hidden for spiders and walkers
  float heading = 0.0f;  // radians, for bees and aimed shots
  bool invulnerable = false;  // hits sound but take no life

 protected:
  // Sets the hit box offsets.
  void SetBox(float left, float top, float right, float bottom);
  // Remembers the marker the enemy came from, at the cell of (x, row y).
  void RememberMarker(int value, float rowY);
  // The walkers' turn at the end of the ground ahead (story mode only).
  void LookForLedge(Map& map);
  // Turns to face the player (equal x changes nothing).
  void FacePlayer();
  // The walkers' turn: when (vx, vy) is blocked and so is a step of
  // `speed` up and ahead.
  void TurnAtWall(Map& map, const EnemyBox& box, float speed);
  // (vx, vy) becomes what the terrain allows of it for the box.
  void SettleVelocity(Map& map, const EnemyBox& box);
  // A jumping spider's frame in the air: `drift` across towards its facing,
  // falling at 0.2 a frame (at most 6); rising into a ceiling it drops back
  // as fast, otherwise it moves up or down, then across, turning at a wall.
  // False when it met a ceiling (it moved only up this frame).
  bool LeapStep(Map& map, const EnemyBox& box, float drift);
  // Draws a cell centred on the position, mirrored as asked. The result of
  // the draw is noted once if it failed, never returned.
  void DrawCentred(Sheet sheet, int cellX, int cellY, int w, int h, bool mirrored) const;
  void DrawCentred(int image, bool mirrored) const;
  // Draws a picture with its top-left at the position minus (ox, oy).
  void DrawTopLeft(int image, float ox, float oy, bool mirrored) const;
  // Draws a cell with its top-left at the position minus (ox, oy), mirrored
  // when facing left; while flashing the damaged sheet's cell replaces it,
  // or with damagedOver is drawn over it.
  void DrawCell(Sheet sheet, int cellX, int cellY, int w, int h, int ox, int oy, bool damagedOver) const;
  // Faces the screen's centre and joins enemyList.
  void Register();
  // The test at the end of the base Move: far off screen (or, in endless
  // mode, out past the road's edges), a non-boss goes. 1 when it went.
  int RemoveIfOffScreen();

 private:
  // One frame of a built-in kind (enemy_field_kinds.cpp). False when the
  // frame ends without the off-screen test.
  bool MoveBeastSmall(Map& map, const EnemyBox& box);
  bool MoveSpider(Map& map, const EnemyBox& box);
  bool MoveLobber();
  bool MoveLobShot(Map& map, const EnemyBox& box);
  bool MoveBird();
  bool MoveBee();
  bool MoveWalker(Map& map, const EnemyBox& box);
  bool MoveGunner();
  bool MoveAimedShot();
  // The two bosses that are kinds of the base (enemy_boss_kinds.cpp).
  void MoveBuffalo(Map& map, const EnemyBox& box);
  void MoveManEater();
  void DrawBuffalo() const;
  void DrawManEater() const;
  // The Buffalo's step to the next state once a pacing round is over.
  void ChooseBuffaloAttack();
  // The walking kinds' turn at a wall too high to climb, then the move.
  void WalkAndTurn(Map& map, const EnemyBox& box, float speed);
  // The picture of a built-in kind, drawn at the current brightness.
  void DrawKind() const;
  void LeaveDeathEffect() const;
};

// Endless mode never scrolls back more than a screen behind the farthest
// point reached: whatever lies farther behind the view than that can never
// be seen again, and goes.
bool LeftBehindForGood(float x);

// The enemies-against-player pass: unless the player is already blinking,
// every harmful enemy whose box meets the player's contact box hurts it
// (which takes at most one life point a frame).
void HurtPlayerOnContact(Player& player);
