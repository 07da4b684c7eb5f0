// The two bosses that are kinds of the base rather than classes of their
// own: the Buffalo (kind 13), stage 1's boss, and the Man-eater (kind 15),
// stage 2's. Their parts are classes: BuffaloRock, ManEaterSub (a tendril)
// and ManEaterFire.
//
// Buffalo, `mode`: 12 the walk in from off screen (through anything), 0
// pacing in 240-frame rounds, 1 a charge along the floor (crouched), 2 a
// rock throw. After each round it charges a player who is far away (more
// than 160 pixels) or climbing, not both; otherwise it throws.
//
// Man-eater, `mode`: 0 lowering itself into view, 1 bobbing (tendrils come
// at frame 100), 2 rising out of sight, 3 the dive onto the player, 4 a fan
// of three shots. It hangs between the absolute heights 2688 and 2816 of
// its map, which the stage 2 boss room is built around.
#include <cmath>

#include "enemy/buffalo_rock.h"
#include "enemy/enemy.h"
#include "enemy/failed_draw.h"
#include "enemy/man_eater_fire.h"
#include "enemy/man_eater_sub.h"
#include "map/map.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "player/player.h"
#include "shell/game_state.h"

namespace {

enum BuffaloMode { BUFFALO_PACE = 0, BUFFALO_CHARGE = 1, BUFFALO_THROW = 2, BUFFALO_ENTER = 12 };
constexpr float BUFFALO_WALK = 1.0f;
constexpr float BUFFALO_CHARGE_SPEED = 5.0f;
constexpr float BUFFALO_FAR = 160.0f;
constexpr int BUFFALO_ROUND = 240;
constexpr int ENTRANCE_FRAMES = 200;
constexpr int CHARGE_WAIT = 150;
constexpr int THROW_AT = 100, THROW_END = 200;
constexpr float THROW_HEIGHT = 64.0f;  // a rock leaves from this far above its position
constexpr float HALF_TURN = 1.57f;
constexpr float STRAIGHT_LEFT = 3.14f;

enum ManEaterMode { EATER_DESCEND = 0, EATER_BOB = 1, EATER_RISE = 2, EATER_DIVE = 3, EATER_FAN = 4 };
constexpr float EATER_LOW = 2816.0f;   // its resting height in the stage 2 boss room
constexpr float EATER_HIGH = 2688.0f;  // above this it is out of sight
constexpr float MOUTH_BELOW = 32.0f;   // its shots leave from here

void Step(int counter, int a, int b, int period) {
  if (counter % period == a) PlaySoundEffect(SE_BOSS_STEP_A);
  if (counter % period == b) PlaySoundEffect(SE_BOSS_STEP_B);
}

}  // namespace

// ---- Buffalo -----------------------------------------------------------

void Enemy::ChooseBuffaloAttack() {
  const bool climbing = GetPlayerState() == CLIMB;
  const bool far = std::fabs(x - playerPos.first) > BUFFALO_FAR;
  mode = climbing != far ? BUFFALO_CHARGE : BUFFALO_THROW;
}

void Enemy::MoveBuffalo(Map& map, const EnemyBox& box) {
  const int c = counter;
  const float ahead = facingRight ? 1.0f : -1.0f;
  // No gravity: whatever the mover made of the last frame, it does not fall.
  vy = 0.0f;
  SetBox(-16.0f, mode == BUFFALO_CHARGE ? 0.0f : -32.0f, 16.0f, 63.9f);
  switch (mode) {
    case BUFFALO_ENTER:
      vx = -BUFFALO_WALK;
      vy = 0.0f;
      Step(c, 1, 25, 48);
      if (c == ENTRANCE_FRAMES) {
        counter = 0;
        mode = BUFFALO_PACE;
      }
      break;
    case BUFFALO_PACE:
      if (c % 80 < 40) {
        vx = 0.0f;
      } else {
        vx = BUFFALO_WALK * ahead;
        if (c % 72 == 1 || c % 72 == 49) PlaySoundEffect(SE_BOSS_STEP_A);
        if (c % 72 == 25) PlaySoundEffect(SE_BOSS_STEP_B);
      }
      if (c % BUFFALO_ROUND == BUFFALO_ROUND - 1) {
        counter = 0;
        ChooseBuffaloAttack();
      }
      TurnAtWall(map, box, 2.0f);
      break;
    case BUFFALO_CHARGE:
      if (c <= CHARGE_WAIT) {
        vx = 0.0f;
        if (c % 30 == 5 || c % 30 == 20) PlaySoundEffect(SE_BOSS_STEP_A);
      } else {
        vx = BUFFALO_CHARGE_SPEED * ahead;
        if (c % 20 == 5 || c % 20 == 15) PlaySoundEffect(SE_BOSS_STEP_B);
      }
      if (const EnemyBox ahead = box.Lifted(); map.HitTest(ahead.left, ahead.top, ahead.right, ahead.bottom, vx, vy) & HIT_BLOCK) {
        // Into a wall: it turns and the charge is over.
        facingRight = !facingRight;
        mode = BUFFALO_PACE;
        counter = 0;
      }
      TurnAtWall(map, box, 2.0f);
      break;
    case BUFFALO_THROW:
      vx = vy = 0.0f;
      if (c == THROW_AT) {
        PlaySoundEffect(SE_ENEMY_THROW);
        const double dx = static_cast<double>(playerPos.first) - x;
        const double dy = static_cast<double>(playerPos.second) - (y - THROW_HEIGHT);
        float angle = dx == 0.0 && dy == 0.0 ? 0.0f : static_cast<float>(platform::Atan2(dy, dx));
        // Never over its own shoulder: a player behind it gets a rock straight ahead.
        if (facingRight && (angle < -HALF_TURN || angle > HALF_TURN)) angle = 0.0f;
        if (!facingRight && angle > -HALF_TURN && angle < HALF_TURN) angle = STRAIGHT_LEFT;
        new BuffaloRock(angle, x, y - THROW_HEIGHT);
      }
      if (c == THROW_END) {
        counter = 0;
        mode = BUFFALO_PACE;
      }
      break;
    default:
      break;
  }
  if (mode != BUFFALO_ENTER) SettleVelocity(map, box);
  ++counter;
  x += vx;
  y += vy;
}

void Enemy::DrawBuffalo() const {
  const int c = counter;
  int cell = 0;
  switch (mode) {
    case BUFFALO_ENTER: cell = (c % 48) / 24; break;
    case BUFFALO_PACE: cell = c % 80 < 40 ? 0 : (c % 48) / 24; break;
    case BUFFALO_CHARGE: cell = 2 + (c % 10) / 5; break;
    case BUFFALO_THROW: cell = c < 50 ? 4 : c < THROW_AT ? 5 : 6; break;
    default: break;
  }
  DrawTopLeft(SheetCell(flash ? SHEET_BOSS1_DAMAGED : SHEET_BOSS1, cell), 48.0f, 64.0f, !facingRight);
  if (mode != BUFFALO_THROW || c >= THROW_AT) return;
  // The rock in its hands: picked up at its feet, then lifted overhead.
  const bool lifted = c >= 50;
  const float ox = facingRight ? (lifted ? 32.0f : -16.0f) : (lifted ? 0.0f : 48.0f);
  const float oy = lifted ? THROW_HEIGHT : -32.0f;
  DrawTopLeft(SheetCellAt(SHEET_ENEMY_03, 0, 0, 32, 32), ox, oy, !facingRight);
}

// ---- Man-eater ---------------------------------------------------------

void Enemy::MoveManEater() {
  int& c = counter;
  const int r = platform::GetRandom(2);
  switch (mode) {
    case EATER_DESCEND:
      if (c == 1) PlaySoundEffect(SE_ENEMY_SWISH);
      y += 1.0f;
      frame = (c / 30) % 2;
      if (y <= EATER_LOW) {
        ++c;
      } else {
        c = 1;
        mode = EATER_BOB;
      }
      break;
    case EATER_BOB:
      if (c == 100) {
        PlaySoundEffect(SE_ENEMY_SWISH);
        new ManEaterSub(true, x, y);
        new ManEaterSub(false, x, y);
      }
      frame = (c / 30) % 2;
      y += (c / 100) % 2 == 0 ? -0.25f : 0.25f;
      if (c == 200) {
        mode = r == 0 ? EATER_RISE : EATER_FAN;
        c = 1;
      } else {
        ++c;
      }
      break;
    case EATER_RISE:
      frame = (c / 5) % 2;
      y -= 4.0f;
      if (y >= EATER_HIGH) {
        ++c;
      } else {
        // Out of sight: it takes aim above the player.
        x = playerPos.first;
        c = 1;
        mode = EATER_DIVE;
      }
      break;
    case EATER_DIVE:
      if (c < 150) {
        ++c;
        frame = 0;
      } else if (c < 195) {
        if (c == 150) {
          PlaySoundEffect(SE_ENEMY_SWISH);
          PlaySoundEffect(SE_ENEMY_THUNDER);
          new ManEaterSub(true, x, y);
          new ManEaterSub(false, x, y);
          x = playerPos.first;
        }
        ++c;
        frame = 2;
        y += 7.0f;
      } else if (c < 255) {
        if (c == 195) PlaySoundEffect(SE_ENEMY_BITE);
        ++c;
      } else if (y > EATER_LOW) {
        ++c;
        frame = 0;
        y -= 1.66f;
      } else {
        mode = r == 0 ? EATER_BOB : r == 1 ? EATER_FAN : EATER_RISE;
        c = 1;
      }
      break;
    case EATER_FAN:
      frame = 2;
      if (c == 30) {
        PlaySoundEffect(SE_ENEMY_FAN);
        const float mouthY = y + MOUTH_BELOW;
        const float a = static_cast<float>(
            platform::Atan2(static_cast<double>(playerPos.second) - mouthY, static_cast<double>(playerPos.first) - x));
        for (float spread : {0.0f, -1.0f, 1.0f}) new ManEaterFire(a + spread, x, mouthY);
      }
      if (c == 60) {
        if (r == 0) mode = EATER_BOB;
        if (r == 1) mode = EATER_RISE;
        c = 1;
      } else {
        ++c;
      }
      break;
    default:
      break;
  }
}

void Enemy::DrawManEater() const {
  const Sheet sheet = flash ? SHEET_BOSS2_DAMAGED : SHEET_BOSS2;
  // Never mirrored: it faces the player from above.
  DrawTopLeft(SheetCellAt(sheet, 96 * frame, 0, 96, 128), 48.0f, 64.0f, false);
  // The stem, from the head up past the top of the screen.
  const int stem = SheetCellAt(sheet, 288, 0, 96, 128);
  const int sx = static_cast<int>(std::trunc(x)) - scrollX - 48;
  for (int t = static_cast<int>(std::trunc(y)) - scrollY - 64; t > 0;) {
    t -= 128;
    NoteFailedDraw("Enemy::Update", platform::DrawImage(sx, t, stem, true));
  }
}
