// The character the user steers: walks, jumps, crouches, climbs ladders,
// drops through one-way floors, bounces on jumpers, throws torches, is hurt
// by thorns and enemies, blinks while invincible and dies when its life runs
// out.
//
// Its movement is not run by the sprite pass: the stage loop calls Step once
// per frame, before the pass, with the held counts of the seven buttons and
// the map; the pass then calls Update, which only draws and refills the
// torch gauge. Position and facing live in the shared game state (playerPos,
// playerFacingRight), because enemies, attacks, the camera, the HUD and the
// scripts read them every frame: x is the character's horizontal centre, y is
// 32 pixels above its feet.
//
// Boxes, relative to (x, y):
//   body     x - 11 .. x + 11,  y - 30 .. y + 32         terrain
//   ladder   x - 1  .. x + 1,   y - 30 .. y + 32         ladder grab
//   contact  x - 10 .. x + 10,  y - 20 (y crouching) .. y + 31.9   enemies
//   pick-up  x - 15 .. x + 15,  y - 31 (y + 1 crouching) .. y + 31 items
// The body and ladder boxes of one Step are taken from the position at its
// start, even after the position was snapped during the Step.
#pragma once

#include <array>
#include <utility>

#include "input/key_config.h"
#include "player/player_state.h"
#include "shell/sprite.h"

class Map;

// A box in world pixels, edges inclusive.
struct PlayerBox {
  float left, top, right, bottom;
};

class Player : public Sprite {
 public:
  static constexpr float WALK_SPEED = 2.4f;
  static constexpr float JUMP_SPEED = -6.0f;
  static constexpr float GRAVITY = 0.25f;
  static constexpr float MAX_FALL_SPEED = 8.0f;
  static constexpr float CLIMB_SPEED = 2.0f;
  static constexpr float JUMPER_SPEED = -8.0f;
  static constexpr float KNOCK_BACK_RISE = -3.0f;
  static constexpr float KNOCK_BACK_SPEED = 2.0f;
  static constexpr int KNOCK_BACK_FRAMES = 40;   // a survivor gets up after this many frames
  static constexpr int DYING_FRAMES = 70;        // a player out of life lies this long before DEAD
  static constexpr int INVINCIBLE_FRAMES = 80;
  static constexpr int THROW_COST = 250;
  static constexpr int MAX_THROWS = 2;           // torches in flight at once (not counted on a ladder)
  static constexpr int MAX_POWER = 1000;
  static constexpr int POWER_REFILL = 3;         // per drawn frame
  static constexpr int START_LIFE = 6;
  static constexpr int SCREEN_MARGIN = 12;       // the view's left edge holds the player this far in
  static constexpr int THROW_FRAMES = 24;

  // Joins the task list (priority 8) and playerList; puts the player at
  // (0, 0) facing right and points the shared player pointers at it. The
  // stage loop places it afterwards by writing playerPos.
  Player();
  // Leaves playerList and lets go of the shared pointers that lead here.
  ~Player() override;

  // One frame of movement with the held counts of UP, DOWN, LEFT, RIGHT,
  // ATTACK, JUMP and PAUSE.
  void Step(const std::array<int, BUTTON_COUNT>& held, Map& map);
  // The boss entrance (boss_entrance.cpp): the player walks by itself to
  // the room's goal marker and turns right, the stage music fades, the boss
  // comes in, then the boss music starts and the room locks. Started by the
  // story loop on every frame the player stands over a boss-room trigger,
  // so its timer counts from the last such frame, until the walk has reached
  // the goal; a lost life calls it off.
  void StartBossEntrance(int stage);
  void CancelBossEntrance();

  // One hit: a life point, a knock-back and 80 frames of invincibility.
  // Nothing while invincible or out of life.
  void Hurt();
  // Draws the player and refills its gauge. Returns 0.
  int Update() override;

  // Changing to another state restarts the state's counter.
  void SetState(int next);
  // The frame of the player sheet for the current state (stores back the
  // wrapped walking and climbing counters, as drawing does).
  int ChooseFrame();

  PlayerBox BodyBox() const;
  PlayerBox LadderBox() const;
  PlayerBox ContactBox() const;
  PlayerBox PickUpBox() const;

  int state = STAND;
  // vx and vy are the two halves of velocity, which enemies read through
  // playerVelocityPtr.
  std::pair<float, float> velocity{0.0f, 0.0f};
  float& vx = velocity.first;
  float& vy = velocity.second;
  bool onGround = true;
  bool dropThrough = false;   // falls through one-way floors (MoveBody)
  bool actionLock = false;    // throwing or hurt: no new action, no turning, no control on the ground
  bool springBoost = false;   // bounced on a jumper: releasing JUMP does not end the rise
  bool jumpedThisFrame = false;
  bool visible = true;        // hidden players are neither drawn nor refilled
  int life = START_LIFE;
  int maxLife = START_LIFE;
  int power = MAX_POWER;
  int invincible = 0;         // 0, or frames since the last hit (1 .. 79)
  int animCounter = 0;
  int savedAnimCounter = 0;   // the climb's counter, kept during a throw from a ladder
  int bossEvent = 0;          // stage whose boss is entering, 0 for none
  int bossTimer = 0;
  bool bossSpawned = false;   // this entrance has made its boss
  bool bossGoalReached = false;  // this entrance's walk has reached the goal
  int fallCounter = 0;        // frames at full falling speed (drawing only)

 private:
  // The parts of Step, in order.
  void StepClimbing(const std::array<int, BUTTON_COUNT>& held, Map& map, const PlayerBox& body, bool& skipMove);
  void StepOnGround(const std::array<int, BUTTON_COUNT>& held, Map& map, const PlayerBox& body);
  void StepInAir(const std::array<int, BUTTON_COUNT>& held, Map& map, const PlayerBox& body);
  void GrabLadder(const std::array<int, BUTTON_COUNT>& held, Map& map, const PlayerBox& ladder);
  void StepTail(const std::array<int, BUTTON_COUNT>& held, Map& map, const PlayerBox& body, bool skipMove);

  void StartClimb(float climbSpeed);
  void WalkToLadderCentre();
  void ThrowTorch(float x, float y);
  void BossEntranceFrame(Map& map);
};

// The state of the first player in playerList, or 0 (STAND) when there is
// none; enemies ask it.
int GetPlayerState();
// x mod 32 of the player's whole-pixel position, with the sign of x: where
// in its 32-pixel column the player stands (ladders are grabbed at 14-18).
int ColumnOffset(float x);
