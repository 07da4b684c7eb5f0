/*
 * Drives a boss as a state machine: Move runs one frame of the current state, with counter as the
 * clock within it, and Update only draws the pose that Move left. The fall leads to a roar and
 * then a walk, after which ChooseNextAction picks each following state. It also zeroes counter,
 * which the states rely on to do their setup, such as turning to the player, at frame 0.
 */
#include "enemy/insect.h"

#include "enemy/enemy_death.h"
#include "enemy/icicle.h"
#include "enemy/spider_sp.h"
#include "map/map.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr float GRAVITY = 0.2f;
constexpr float WALK_SPEED = 0.5f;
constexpr int WALK_FRAMES = 96, WALK_END = 104;
constexpr float LEAP_SPEED = 2.0f, LEAP_RISE = -10.0f;
constexpr int LEAP_AT = 24, LEAP_END = 144;
constexpr int ROAR_END = 128;
constexpr int SPIDERS_AT = 64;
constexpr int SPIKE_AT = 56, ICE_END = 72;

}  // namespace

Insect::Insect(float x, float y) : Enemy(PRIORITY_ENEMY, KIND_INSECT, x, y) {
  life = 25;
  // The bottom, 80, has to agree with the ice strike: its spike is made at y + 48 and an Icicle's
  // base lies 32 below its position, which is also y + 80.
  SetBox(-64.0f, 16.0f, 64.0f, 80.0f);
  facingRight = false;
  onGround = false;
}

Insect::~Insect() {
  // An Insect removed with life left disappears without a death effect.
  if (life > 0) return;
  new EnemyDeath(kind, SheetCell(SHEET_BOSS3, pose), SheetCell(SHEET_BOSS3_DAMAGED, pose), x, y, facingRight);
}

void Insect::TurnToPlayer() { facingRight = playerPos.first > x; }

void Insect::StepBody(Map& map, const EnemyBox& box) {
  SettleVelocity(map, box);
  x += vx;
  y += vy;
}

// Opens and closes the mouth symmetrically around pose 10, held from frame 24 to 103. The sound
// plays on an exact match, so c must pass through 24 once per roar.
void Insect::RoarPose(int c) {
  if (c < 8) pose = 2;
  else if (c < 16) pose = 8;
  else if (c < 24) pose = 9;
  else if (c < 104) pose = 10;
  else if (c < 112) pose = 9;
  else if (c < 120) pose = 8;
  else pose = 0;
  if (c == 24) PlaySoundEffect(SE_INSECT_ROAR);
}

void Insect::ChooseNextAction() {
  counter = 0;
  switch (platform::GetRandom(3)) {
    case 0: state = WALK; break;
    case 1: state = LEAP; break;
    // At the spider limit a summons would drop nothing, so the strike takes its place.
    case 2: state = spiderCount >= MAX_SPIDERS ? ICE : SUMMON; break;
    default: state = ICE; break;
  }
}

void Insect::DropSpiders() {
  const float px = playerPos.first, sy = static_cast<float>(scrollY) - 16.0f;
  const float left = static_cast<float>(scrollX), right = left + platform::SCREEN_WIDTH;
  // The limit is tested again before each spider, and places outside the view are skipped: with
  // scrollX 0 and the player at 100, the one at -28 is left out.
  for (float sx : {px, px - 128.0f, px + 128.0f})
    if (spiderCount < MAX_SPIDERS && sx > left && sx < right) new SpiderSP(facingRight, sx, sy);
}

int Insect::Move(Map& map) {
  AdvanceFlash();
  const EnemyBox box = WorldBox();
  // The frame number before the increment, so the tests below see 0 on a state's first frame.
  const int c = counter;
  switch (state) {
    case FALLING: {
      pose = 0;
      vy += GRAVITY;
      if (map.HitTest(box.left, box.top, box.right, box.bottom, vx, vy) != 0) {
        PlaySoundEffect(SE_INSECT_ATTACK);
        state = ROAR;
      }
      // The state has already changed, but this frame's fall is still finished, cut short by what
      // it hit.
      SettleVelocity(map, box);
      y += vy;
      return 0;  // its counter waits for the landing
    }
    case ROAR:
      RoarPose(c);
      if (++counter == ROAR_END) {
        counter = 0;
        state = WALK;
      }
      return 0;
    case WALK:
      if (c == 0) TurnToPlayer();
      vx = c < WALK_FRAMES ? WALK_SPEED * (facingRight ? 1.0f : -1.0f) : 0.0f;
      vy = 0.0f;
      // Turning here changes only the facing; vx is recomputed from it next frame.
      if (const EnemyBox ahead = box.Lifted(); map.HitTest(ahead.left, ahead.top, ahead.right, ahead.bottom, vx, vy) != 0)
        facingRight = !facingRight;
      StepBody(map, box);
      pose = c < WALK_FRAMES ? (c / 30) % 2 : 0;
      if (++counter == WALK_END) ChooseNextAction();
      return 0;
    case LEAP:
      if (c == 0) TurnToPlayer();
      if (!onGround) vy += GRAVITY;
      if (c == LEAP_AT) {
        vx = LEAP_SPEED * (facingRight ? 1.0f : -1.0f);
        vy = LEAP_RISE;
        PlaySoundEffect(SE_INSECT_SWISH);
        // Set before the test below so that the collision checks already cover the first frame of
        // the leap.
        onGround = false;
      }
      if (!onGround) {
        if (const EnemyBox ahead = box.Lifted(); map.HitTest(ahead.left, ahead.top, ahead.right, ahead.bottom, vx, 0.0f) != 0) {
          // Unlike the walk, a leap sets vx only at takeoff, so it must be reversed here along
          // with the facing.
          vx = -vx;
          facingRight = !facingRight;
        }
        // With a rise of -10 and gravity 0.2, a leap over level floor is back at its starting
        // height near frame 124, leaving about 20 frames to stand before LEAP_END.
        if (map.HitTest(box.left, box.top, box.right, box.bottom, 0.0f, vy) != 0) {
          pose = 2;
          PlaySoundEffect(SE_INSECT_ATTACK);
          vx = 0.0f;
        }
      }
      StepBody(map, box);
      if (c == 0) pose = 2;
      if (c == LEAP_AT) pose = 3;
      if (c == 120) pose = 0;
      if (++counter == LEAP_END) ChooseNextAction();
      return 0;
    case SUMMON:
      if (c == 0) {
        TurnToPlayer();
        pose = 2;
        vx = vy = 0.0f;
      } else if (c < 16) {
        pose = 8;
      } else {
        RoarPose(c);
      }
      if (c == SPIDERS_AT) DropSpiders();
      if (++counter == ROAR_END) ChooseNextAction();
      return 0;
    case ICE:
      if (c == 0) {
        TurnToPlayer();
        pose = 4;
        vx = vy = 0.0f;
      }
      // Poses are set only on the frames where they change and hold in between.
      if (c == 8) pose = 5;
      if (c == 16) pose = 6;
      if (c == 48) {
        pose = 7;
        PlaySoundEffect(SE_INSECT_BITE);
      }
      if (c == 64) pose = 0;
      // The first spike, on the floor under its feet, just ahead of it.
      if (c == SPIKE_AT) new Icicle(facingRight, facingRight ? x + 112.0f : x - 96.0f, y + 48.0f);
      if (++counter == ICE_END) ChooseNextAction();
      return 0;
    default:
      return 0;
  }
}

int Insect::Update() {
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  // The sheet faces left.
  DrawCentred(SheetCell(flash ? SHEET_BOSS3_DAMAGED : SHEET_BOSS3, pose), facingRight);
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
