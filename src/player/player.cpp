/*
 * Steps and draws the player. Each Step runs one of three bodies, climbing, ground or air, which
 * pick the state and the wanted vx and vy; StepTail then applies thorns and knock-back, lets
 * MoveBody cut the velocity to what the terrain allows, and adds it to playerPos. During a boss
 * entrance Step hands over to BossEntranceFrame, which calls Step again with bossEvent cleared.
 * animCounter links the halves: Step times throws and knock-backs with it, and Update picks
 * pictures from it through ChooseFrame.
 */
#include "player/player.h"

#include <algorithm>
#include <cmath>

#include "input/input.h"
#include "map/chip_type.h"
#include "map/map.h"
#include "platform/platform.h"
#include "player/attack.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

using Held = std::array<int, BUTTON_COUNT>;

// The ladder grab window: x mod 32 strictly between these.
constexpr int LADDER_WINDOW_LOW = 13;
constexpr int LADDER_WINDOW_HIGH = 19;
constexpr int LADDER_CENTRE = 16;
constexpr float DROP_PROBE = 3.0f;
// Replaces DROP_PROBE once the way down is found clear, so the fall starts at 1 pixel a frame and
// not at the probe's 3.
constexpr float DROP_START_SPEED = 1.0f;
constexpr int LYING_FRAME = 21;  // the only frame 64 x 32

bool Down(const Held& held, int button) { return held[static_cast<size_t>(button)] >= 1; }
// Only a count of exactly 1 is a press, so a button kept down with a growing count jumps or throws
// once.
bool Pressed(const Held& held, int button) { return held[static_cast<size_t>(button)] == 1; }

// One-way floors are not among these flags, which is what lets the drop-through probe pass them.
bool Blocked(int flags) { return (flags & (HIT_BLOCK | HIT_SLOPE)) != 0; }

// The terrain chip type under a point, cells found by truncating.
int ChipTypeUnder(Map& map, float x, float y) {
  return map.ChipTypeAt(static_cast<int>(std::trunc(x)) / CHIP_SIZE, static_cast<int>(std::trunc(y)) / CHIP_SIZE);
}

bool IsLadder(int chipType) { return chipType == HOLD || chipType == HOLD_T; }

// Both bounds are excluded, so 14 to 18 pass. The window is wider than one walking step of 2.4, so
// a player walking to the centre cannot step over it.
bool InLadderWindow(int m) { return m > LADDER_WINDOW_LOW && m < LADDER_WINDOW_HIGH; }

}  // namespace

int ColumnOffset(float x) { return static_cast<int>(std::trunc(x)) % CHIP_SIZE; }

int GetPlayerState() { return playerList.empty() ? STAND : (*playerList.begin())->state; }

Player::Player() : Sprite(PRIORITY_PLAYER) {
  playerList.Add(this);
  playerPos = {0.0f, 0.0f};
  playerFacingRight = true;
  playerFacingPtr = &playerFacingRight;
  playerVelocityPtr = &velocity;
  playerFlagPtr = &jumpedThisFrame;
}

// The pointers are cleared only while they still lead here; a Player constructed later has already
// pointed them at itself. playerFacingPtr leads to shared state, not to a member, and can stay.
Player::~Player() {
  playerList.Remove(this);
  // Enemies must not read a velocity or jump flag that has gone.
  if (playerVelocityPtr == &velocity) playerVelocityPtr = nullptr;
  if (playerFlagPtr == &jumpedThisFrame) playerFlagPtr = nullptr;
}

// Callers may ask for the current state again on every frame, as walking does, without its
// animation being held at 0.
void Player::SetState(int next) {
  if (next != state) animCounter = 0;
  state = next;
}

PlayerBox Player::BodyBox() const {
  auto [x, y] = playerPos;
  return {x - 11, y - 30, x + 11, y + 32};
}

PlayerBox Player::LadderBox() const {
  auto [x, y] = playerPos;
  return {x - 1, y - 30, x + 1, y + 32};
}

PlayerBox Player::ContactBox() const {
  auto [x, y] = playerPos;
  bool low = state == CROUCH || state == CROUCH_ATTACK;
  return {x - 10, low ? y : y - 20, x + 10, y + 31.9f};
}

PlayerBox Player::PickUpBox() const {
  auto [x, y] = playerPos;
  return {x - 15, state == CROUCH ? y + 1 : y - 31, x + 15, y + 31};
}

void Player::Hurt() {
  if (invincible != 0 || life <= 0) return;
  vy = KNOCK_BACK_RISE;
  life -= 1;
  invincible = 1;
  actionLock = true;
  state = HURT;
  animCounter = 0;
  // Sends the next Step to StepInAir; StepOnGround would zero the rise just set.
  onGround = false;
  PlaySoundEffect(SE_PLAYER_HURT);
}

void Player::Step(const Held& held, Map& map) {
  if (state == DEAD) return;
  if (bossEvent != 0) {
    BossEntranceFrame(map);
    return;
  }
  jumpedThisFrame = false;
  const PlayerBox body = BodyBox();
  const PlayerBox ladder = LadderBox();
  // A hit sets 1, so the 79th Step after it reaches 80 and ends the protection.
  if (invincible > 0 && ++invincible == INVINCIBLE_FRAMES) invincible = 0;

  bool skipMove = false;
  if (state == CLIMB) {
    StepClimbing(held, map, body, skipMove);
  } else {
    // Not done while climbing: StepClimbing moves the counter itself, so the climbing pictures
    // stand still when the player does.
    ++animCounter;
    if (state == CLIMB_ATTACK) {
      if (animCounter == THROW_FRAMES) {
        actionLock = false;
        state = CLIMB;
        // Resumes the climb in the pose it had before the throw.
        animCounter = savedAnimCounter;
      }
    } else {
      if ((state == ATTACK || state == CROUCH_ATTACK) && animCounter == THROW_FRAMES) {
        // A throw begun in the air may end on the ground, so the next state depends on where the
        // player is now.
        SetState(onGround ? STAND : AIR);
        actionLock = false;
      }
      // Horizontal control; on the ground a throw, a hit or crouching holds it.
      if (!(onGround && (actionLock || state == CROUCH || state == CROUCH_ATTACK))) {
        if (Down(held, Input::RIGHT)) {
          vx = WALK_SPEED;
          if (!actionLock) SetState(WALK);
        } else {
          vx = 0;
        }
        // Subtracts instead of assigning, so LEFT and RIGHT together cancel: 2.4 - 2.4 = 0.
        if (Down(held, Input::LEFT)) {
          vx -= WALK_SPEED;
          if (!actionLock) SetState(WALK);
        }
      }
      if (onGround)
        StepOnGround(held, map, body);
      else
        StepInAir(held, map, body);
      // Skipped when StepOnGround has just started a climb, because grabbing would zero the climb
      // speed it set.
      if (state != CLIMB && state != CLIMB_ATTACK) GrabLadder(held, map, ladder);
    }
  }
  StepTail(held, map, body, skipMove);
}

void Player::StepClimbing(const Held& held, Map& map, const PlayerBox& body, bool& skipMove) {
  vx = vy = 0;
  if (Down(held, Input::LEFT))
    playerFacingRight = false;
  else if (Down(held, Input::RIGHT))
    playerFacingRight = true;
  bool up = Down(held, Input::UP), down = Down(held, Input::DOWN);
  if (Pressed(held, Input::JUMP)) {
    // Letting go: the player falls.
    SetState(AIR);
    onGround = false;
    dropThrough = false;
  } else if (Pressed(held, Input::ATTACK) && power >= THROW_COST) {
    savedAnimCounter = animCounter;
    actionLock = true;
    SetState(CLIMB_ATTACK);
    ThrowTorch(playerPos.first, playerPos.second);
    PlaySoundEffect(SE_TORCH_THROW);
    power -= THROW_COST;
  } else if (down && !up) {
    vy = CLIMB_SPEED;
    // Counting down plays the climbing pictures in reverse; ChooseFrame wraps a negative count to
    // 41.
    --animCounter;
    int flags = map.HitTest(body.left, body.top, body.right, body.bottom, 0, CLIMB_SPEED);
    if (flags & ~(HIT_HOLD | HIT_JUMP)) {
      SetState(STAND);  // the floor is reached
    } else if (!(flags & HIT_HOLD)) {
      SetState(AIR);  // the ladder ended below
      onGround = false;
      dropThrough = false;
    }
  } else if (up && !down) {
    vy = -CLIMB_SPEED;
    ++animCounter;
    int flags = map.HitTest(body.left, body.top, body.right, body.bottom, 0, -CLIMB_SPEED);
    if (!(flags & HIT_HOLD)) {
      // The top: stand on it, feet just above a 16-pixel line.
      onGround = true;
      dropThrough = false;
      float& y = playerPos.second;
      // For example y = 163.4 becomes 16 * 10 - 0.1 = 159.9, which puts the feet at 191.9, just
      // above the line at 192.
      y = 16 * std::trunc(y / 16) - 0.1f;
      animCounter = 0;
      vy = 0;
      SetState(STAND);
      // The body box still describes the position before the snap, so StepTail must not move the
      // player by it.
      skipMove = true;
    }
  }
}

void Player::StepOnGround(const Held& held, Map& map, const PlayerBox& body) {
  vy = 0;
  springBoost = false;
  if (actionLock) {
    vx = 0;
    return;
  }
  float& x = playerPos.first;
  float& y = playerPos.second;
  bool down = Down(held, Input::DOWN);
  // The order of this chain is the priority: a throw wins over a jump pressed on the same frame,
  // but when no throw is possible the other buttons are still tried.
  if (Pressed(held, Input::ATTACK) && liveThrows < MAX_THROWS && power > THROW_COST) {
    if (down) {
      ThrowTorch(x, y + 16);
      SetState(CROUCH_ATTACK);
    } else {
      SetState(ATTACK);
      ThrowTorch(x, y);
    }
    PlaySoundEffect(SE_TORCH_THROW);
    vx = 0;
    power -= THROW_COST;
    actionLock = true;
  } else if (down && Pressed(held, Input::JUMP)) {
    // Drop through a one-way floor; on solid ground MoveBody keeps the body up.
    vy = DROP_PROBE;
    if (!Blocked(map.HitTest(body.left, body.top, body.right, body.bottom, vx, DROP_PROBE))) {
      onGround = false;
      dropThrough = true;
      SetState(AIR);
      vy = DROP_START_SPEED;
    }
  } else if (Pressed(held, Input::JUMP)) {
    SetState(AIR);
    jumpedThisFrame = true;
    // Held to the end and with nothing overhead, the jump rises 6 + 5.75 + ... + 0.25 = 75 pixels,
    // as StepInAir takes off 0.25 each frame.
    vy = JUMP_SPEED;
    PlaySoundEffect(SE_JUMP);
    onGround = false;
  } else if (down) {
    // The feet are at y + 32, so this looks 16 pixels below them.
    if (ChipTypeUnder(map, x, y + 48) == HOLD_T) {
      // A ladder top under the feet: climb down into it.
      if (InLadderWindow(ColumnOffset(x))) {
        StartClimb(CLIMB_SPEED);
        y += 2;
      } else {
        WalkToLadderCentre();
      }
    } else {
      SetState(CROUCH);
      vx = vy = 0;
    }
  } else if (Down(held, Input::UP)) {
    if (IsLadder(ChipTypeUnder(map, x, y + 16)) || IsLadder(ChipTypeUnder(map, x, y - 16))) {
      if (InLadderWindow(ColumnOffset(x))) {
        StartClimb(-CLIMB_SPEED);
        y -= 2;
      } else {
        WalkToLadderCentre();
      }
    }
  } else {
    // WALK also covers standing still; ChooseFrame tells the two apart by vx.
    SetState(WALK);
    vy = 0;
  }
}

void Player::StepInAir(const Held& held, Map& map, const PlayerBox& body) {
  float x = playerPos.first, y = playerPos.second;
  if (Pressed(held, Input::ATTACK) && !actionLock && liveThrows < MAX_THROWS && power > THROW_COST) {
    SetState(ATTACK);
    ThrowTorch(x, y);
    PlaySoundEffect(SE_TORCH_THROW);
    power -= THROW_COST;
    actionLock = true;
  } else if ((Down(held, Input::UP) || Down(held, Input::DOWN)) && state != ATTACK) {
    // Steer towards a ladder's centre while passing it.
    if (IsLadder(ChipTypeUnder(map, x, y + 16)) || IsLadder(ChipTypeUnder(map, x, y - 16))) {
      bool right = ColumnOffset(x) < LADDER_CENTRE;
      vx = right ? WALK_SPEED : -WALK_SPEED;
      playerFacingRight = right;
    }
  }
  // Catches a player who walked off an edge in a ground state, and undoes the WALK that Step sets
  // for a held direction.
  if (!actionLock && state != HURT && state != AIR) SetState(AIR);
  vy += GRAVITY;
  if (vy > MAX_FALL_SPEED) vy = MAX_FALL_SPEED;
  // Releasing JUMP ends the rise at once, except on the jump's first frame
  // (exactly the start speed) and after a jumper.
  if (vy < 0 && held[Input::JUMP] == 0 && state != HURT && vy > JUMP_SPEED && !springBoost) vy = 0;
  int flags = map.HitTest(body.left, body.top, body.right, body.bottom, vx, vy);
  if ((flags & HIT_JUMP) && vy > 0) {
    map.StartJumperAnims(body.left, body.right, body.bottom, vx, vy);
    // Unhindered, this rises 8 + 7.75 + ... + 0.25 = 132 pixels. springBoost stays set until
    // StepOnGround clears it.
    vy = JUMPER_SPEED;
    PlaySoundEffect(SE_JUMPER);
    springBoost = true;
  }
}

void Player::GrabLadder(const Held& held, Map& map, const PlayerBox& ladder) {
  if (actionLock) return;
  int flags = map.HitTest(ladder.left, ladder.top, ladder.right, ladder.bottom, 0, 0);
  // On the ground DOWN is left to StepOnGround, which crouches or climbs down into a ladder top.
  bool wants = Down(held, Input::UP) || (Down(held, Input::DOWN) && !onGround);
  int m = ColumnOffset(playerPos.first);
  if ((flags & HIT_HOLD) && wants && InLadderWindow(m)) {
    SetState(CLIMB);
    onGround = false;
    vx = vy = 0;
    // Snaps to the middle of the column: x = 114.6 gives 114 - 18 + 16 = 112.
    playerPos.first = std::trunc(playerPos.first) - static_cast<float>(m) + LADDER_CENTRE;
  }
}

void Player::StepTail(const Held& held, Map& map, const PlayerBox& body, bool skipMove) {
  // Tests one pixel beyond the move, so thorns underfoot count even when vy is 0. It comes before
  // the HURT branch so that the knock-back starts on the same frame.
  if (map.HitTest(body.left, body.top, body.right, body.bottom, vx, vy + 1) & HIT_DAMAGE) Hurt();
  if (state == HURT) {
    if (animCounter < KNOCK_BACK_FRAMES) {
      // Pushes backwards; actionLock keeps the facing, and so the direction, fixed.
      vx = playerFacingRight ? -KNOCK_BACK_SPEED : KNOCK_BACK_SPEED;
    } else if (life > 0 || animCounter >= DYING_FRAMES) {
      // A survivor gets up at 40 frames; a player out of life lies until 70.
      if (life <= 0) {
        state = DEAD;
      } else {
        animCounter = 0;
        vy = 0;
        actionLock = false;
        state = onGround ? STAND : AIR;
      }
    }
  }
  if (!actionLock) {
    bool left = Down(held, Input::LEFT), right = Down(held, Input::RIGHT);
    if (left && !right) playerFacingRight = false;
    if (right && !left) playerFacingRight = true;
  }
  if (!skipMove) {
    Displacement d = map.MoveBody(onGround, dropThrough, body.left, body.top, body.right, body.bottom, vx, vy);
    // Storing the real movement back matters for drawing: if terrain cuts vx to 0, ChooseFrame
    // shows the standing pictures.
    vx = d.dx;
    vy = d.dy;
  }
  // Only leftward movement is stopped: with scrollX at 100, a player left of 112 can still walk
  // right.
  if (playerPos.first < static_cast<float>(scrollX + SCREEN_MARGIN) && vx < 0) vx = 0;
  playerPos.first += vx;
  playerPos.second += vy;
}

void Player::StartClimb(float climbSpeed) {
  SetState(CLIMB);
  onGround = false;
  vx = 0;
  // Left for StepTail to apply in this same Step, whereas GrabLadder starts a climb at rest.
  vy = climbSpeed;
  float& x = playerPos.first;
  x = std::trunc(x) - static_cast<float>(ColumnOffset(x)) + LADDER_CENTRE;
}

// Repeats on each frame the button is held until the offset is in the window: on open ground 8
// goes to 10.4, 12.8 and 15.2, where the climb starts.
void Player::WalkToLadderCentre() {
  SetState(WALK);
  bool right = ColumnOffset(playerPos.first) < LADDER_CENTRE;
  vx = right ? WALK_SPEED : -WALK_SPEED;
  playerFacingRight = right;
  vy = 0;
}

// A torch thrown from (x, y) the way the player faces.
void Player::ThrowTorch(float x, float y) { new Attack(Attack::TORCH, {x, y}, playerFacingRight); }

int Player::ChooseFrame() {
  static constexpr int CLIMB_FRAMES[6] = {16, 17, 18, 19, 18, 17};
  static constexpr int WALK_FRAMES[6] = {2, 3, 24, 25, 4, 5};
  switch (state) {
    case CLIMB:
      if (animCounter < 0) animCounter = 41;
      if (animCounter >= 42) animCounter = 0;
      // Six pictures of 7 counts each make the cycle of 42.
      return CLIMB_FRAMES[animCounter / 7];
    case CLIMB_ATTACK:
      return animCounter > 4 ? 15 : 14;
    case ATTACK:
      // Counts 18 to 23 would give 11, the crouching picture, so the last throwing picture is
      // held.
      return std::min(8 + animCounter / 6, 10);
    case CROUCH_ATTACK:
      return animCounter > 4 ? 13 : 12;
    case HURT:
      return 20;
    case DEAD:
      return LYING_FRAME;
    default:
      break;
  }
  if (onGround) {
    if (state == CROUCH) return 11;
    if (vx != 0) {
      animCounter %= 33;
      // 33 counts over six pictures is 5.5 each; the highest count, 32, gives 5.8 and so index 5.
      return WALK_FRAMES[static_cast<int>(std::trunc(animCounter / 5.5))];
    }
    return (animCounter / 64) % 2;
  }
  if (vy <= 0) return 6;
  if (vy < MAX_FALL_SPEED) {
    fallCounter = 0;
    return 7;
  }
  ++fallCounter;
  // After 23 drawn frames at full speed, pictures 22 and 23 alternate every six frames.
  return fallCounter < 24 ? 7 : 22 + (fallCounter % 12) / 6;
}

int Player::Update() {
  if (!visible) return 0;
  // The blink: odd invincibility frames are not drawn (and do not refill),
  // except while the hit itself shows.
  if (invincible % 2 == 1 && state != HURT && state != DEAD) return 0;
  int frame = ChooseFrame();
  int x = static_cast<int>(std::trunc(playerPos.first)) - scrollX;
  int y = static_cast<int>(std::trunc(playerPos.second)) - scrollY;
  // The lying picture is 64 wide and 32 high, so it starts at y itself; both layouts end at the
  // feet, y + 32.
  if (frame == LYING_FRAME) {
    x -= 32;
  } else {
    x -= 16;
    y -= 32;
  }
  int image = SheetCell(SHEET_PLAYER, frame);
  if (playerFacingRight)
    platform::DrawImage(x, y, image, true);
  else
    platform::DrawImageMirrored(x, y, image, true);
  // One throw from a full gauge leaves 750, and 84 drawn frames bring it to 1002, where refilling
  // stops.
  if (power < MAX_POWER) power += POWER_REFILL;
  return 0;
}
