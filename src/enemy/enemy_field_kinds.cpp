// The built-in field kinds: the common enemies of the stages and the two
// shots two of them fire. Each kind has its frame of behaviour here and its
// picture in DrawKind. c below is the enemy's counter; the player is the
// shared player position.
//
//   0 BeastSmall  walks 80 frames, rests 40, turns at walls it cannot climb
//   1 Spider      crouches, stands, turns to the player, leaps; hidden over a
//                 gap until the player comes within 128 pixels
//   2 Lobber      stands facing the player, lobs a shot every 306 frames
//   3 LobShot     arcs under gravity, bursts on any terrain
//   4 Bird        flies straight on a sine wave, through everything
//   5 Bee         hovers, aims at the player, darts at 3 pixels a frame
//   6 Walker      walks, turns at walls and (in story mode) at ledges; hidden
//                 in a gap it pops up on its first frame
//   7 Gunner      stands facing the player, fires every 270 frames
//  12 AimedShot   flies straight at 3 pixels a frame, through everything
#include <algorithm>
#include <cmath>

#include "enemy/enemy.h"
#include "enemy/failed_draw.h"
#include "map/map.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr float WALK_GRAVITY = 0.15f;
constexpr float SPIDER_GRAVITY = 0.2f;
constexpr float MAX_FALL = 6.0f;
constexpr float BEAST_SPEED = 2.0f;
constexpr float WALKER_SPEED = 1.25f;
constexpr float SPIDER_LEAP = -7.0f;
constexpr float SPIDER_DRIFT = 1.0f;
constexpr float SPIDER_SIGHT = 128.0f;  // a hidden spider leaps at a player nearer than this
constexpr float WALKER_POP = -3.0f;
constexpr float LOB_RISE = -6.0f;
constexpr float LOB_SPEED = 2.0f;
constexpr float BIRD_SPEED = 1.5f;
constexpr float BIRD_SPEED_ENDLESS = 2.0f;
constexpr double BIRD_WAVE = 3.0;
constexpr double BIRD_WAVE_PERIOD = 15.0;
constexpr float DART_SPEED = 3.0f;
constexpr double QUARTER_TURN = 1.5707963267948966;

// What a LobShot bursts on: every terrain flag but ladders, jumpers and
// hurting cells.
constexpr int LOB_SHOT_STOPS = 0x7f;

float Fall(float vy, float gravity) { return std::min(vy + gravity, MAX_FALL); }
float Towards(bool right, float speed) { return right ? speed : -speed; }
int Cell(float pixels) { return PixelToCell(pixels); }

bool HitsWall(Map& map, const EnemyBox& b, float dx, float dy) {
  return (map.HitTest(b.left, b.top, b.right, b.bottom, dx, dy) & HIT_BLOCK) != 0;
}

}  // namespace

// ---- Behaviour ---------------------------------------------------------

void Enemy::TurnAtWall(Map& map, const EnemyBox& box, float speed) {
  // A step up to `speed` pixels high is climbed; a higher wall turns the
  // walker round from the next frame.
  if (HitsWall(map, box, vx, vy) && HitsWall(map, box, Towards(facingRight, speed), -speed))
    facingRight = !facingRight;
}

void Enemy::SettleVelocity(Map& map, const EnemyBox& box) {
  const Displacement d = map.MoveBody(onGround, dropThrough, box.left, box.top, box.right, box.bottom, vx, vy);
  vx = d.dx;
  vy = d.dy;
}

void Enemy::WalkAndTurn(Map& map, const EnemyBox& box, float speed) {
  TurnAtWall(map, box, speed);
  SettleVelocity(map, box);
  ++counter;
  x += vx;
  y += vy;
}

void Enemy::FacePlayer() {
  const float px = playerPos.first;
  if (px > x && !facingRight) facingRight = true;
  if (px < x && facingRight) facingRight = false;
}

bool Enemy::MoveBeastSmall(Map& map, const EnemyBox& box) {
  vx = counter % 120 < 80 ? Towards(facingRight, BEAST_SPEED) : 0.0f;
  vy = onGround ? 0.0f : Fall(vy, WALK_GRAVITY);
  WalkAndTurn(map, box, BEAST_SPEED);
  return true;
}

bool Enemy::MoveSpider(Map& map, const EnemyBox& box) {
  if (mode == 1) {
    if (std::fabs(playerPos.first - x) < SPIDER_SIGHT) {
      onGround = false;
      vy = SPIDER_LEAP;
      counter = 0;
      mode = 0;
    }
    // A hidden spider is never taken for off screen, but in endless mode
    // one left behind for good goes.
    if (mode == 1 && LeftBehindForGood(x)) Kill();
    return false;
  }
  if (onGround) {
    vx = vy = 0.0f;
    const int before = counter++;
    if (before == 120) {
      onGround = false;
      vy = SPIDER_LEAP;
      counter = 0;
    } else if (counter == 60) {
      facingRight = playerPos.first > x;
    }
    if (onGround) return true;
  }
  LeapStep(map, box, SPIDER_DRIFT);
  return true;
}

bool Enemy::LeapStep(Map& map, const EnemyBox& box, float drift) {
  vx = Towards(facingRight, drift);
  vy = Fall(vy, SPIDER_GRAVITY);
  if (vy < 0.0f && HitsWall(map, box, 0.0f, vy)) {
    // Into a ceiling: it rises as far as it can and drops back as fast.
    const float rise = vy;
    vy = -vy;
    y += map.MoveBody(onGround, dropThrough, box.left, box.top, box.right, box.bottom, 0.0f, rise).dy;
    return false;
  }
  y += map.MoveBody(onGround, dropThrough, box.left, box.top, box.right, box.bottom, 0.0f, vy).dy;
  const EnemyBox raised = WorldBox();
  if (HitsWall(map, raised, vx, 0.0f)) facingRight = !facingRight;
  x += map.MoveBody(onGround, dropThrough, raised.left, raised.top, raised.right, raised.bottom, vx, 0.0f).dx;
  return true;
}

bool Enemy::MoveLobber() {
  if (++counter == 306) counter = 0;
  if (counter <= 210) FacePlayer();
  if (counter == 234) new Enemy(KIND_LOB_SHOT, facingRight, x, y);
  return true;
}

bool Enemy::MoveLobShot(Map& map, const EnemyBox& box) {
  if (counter == 0) {
    vy = LOB_RISE;
    vx = Towards(facingRight, LOB_SPEED);
  }
  vy += WALK_GRAVITY;
  ++counter;
  x += vx;
  y += vy;
  if (map.HitTest(box.left, box.top, box.right, box.bottom, vx, vy) & LOB_SHOT_STOPS) Kill();
  return true;
}

bool Enemy::MoveBird() {
  vx = Towards(facingRight, endlessMode ? BIRD_SPEED_ENDLESS : BIRD_SPEED);
  x += vx;
  y = static_cast<float>(y + platform::Sin(counter / BIRD_WAVE_PERIOD) * BIRD_WAVE);
  ++counter;
  return true;
}

bool Enemy::MoveBee() {
  const int r = counter % 140;
  if (r == 37) {
    const double aim =
        platform::Atan2(static_cast<double>(playerPos.second) - y, static_cast<double>(playerPos.first) - x);
    heading = static_cast<float>(aim);
    // Straight up or down counts as facing left.
    facingRight = aim > -QUARTER_TURN && aim < QUARTER_TURN;
  }
  if (r >= 65) {
    x = static_cast<float>(x + platform::Cos(heading) * DART_SPEED);
    y = static_cast<float>(y + platform::Sin(heading) * DART_SPEED);
  }
  if (++counter == 560) counter = 0;
  return true;
}

void Enemy::LookForLedge(Map& map) {
  // Once in each tile, while its centre is 12 to 20 pixels into it.
  const int m = static_cast<int>(std::trunc(x)) % CHIP_SIZE;
  if (m < 12 || m > 20) return;
  const float d = facingRight ? CHIP_SIZE : -CHIP_SIZE;
  const int ahead = Cell(x + d);
  const int under = map.ChipTypeAt(Cell(x), Cell(y + 48.0f));
  const bool downhill = facingRight ? (under == DOWN || under == DOWN_T) : (under == UP || under == UP_T);
  // On a slope going down, the ground ahead lies one cell lower.
  const float level = downhill ? 48.0f : 16.0f;
  const int t2 = map.ChipTypeAt(ahead, Cell(y + level));
  const int t3 = map.ChipTypeAt(ahead, Cell(y + level + 32.0f));
  if (t3 != SPACE) return;
  const bool slopeAhead = facingRight ? (t2 == UP || t2 == UP_T) : (t2 == DOWN || t2 == DOWN_T);
  if (!slopeAhead) facingRight = !facingRight;
}

bool Enemy::MoveWalker(Map& map, const EnemyBox& box) {
  if (mode == 1) {
    vy = WALKER_POP;
    onGround = false;
    counter = 0;
    mode = 0;
    return false;
  }
  if (!endlessMode && onGround) LookForLedge(map);
  vx = Towards(facingRight, WALKER_SPEED);
  vy = onGround ? 0.0f : Fall(vy, WALK_GRAVITY);
  WalkAndTurn(map, box, WALKER_SPEED);
  return true;
}

bool Enemy::MoveGunner() {
  if (++counter == 270) counter = 0;
  if (counter < 210) FacePlayer();
  if (counter == 210) new Enemy(KIND_AIMED_SHOT, facingRight, x, y);
  return true;
}

bool Enemy::MoveAimedShot() {
  ++counter;
  x = static_cast<float>(x + platform::Cos(heading) * DART_SPEED);
  y = static_cast<float>(y + platform::Sin(heading) * DART_SPEED);
  return true;
}

// ---- Pictures ----------------------------------------------------------

namespace {

void NoteDrawFailure(int result) { NoteFailedDraw("Enemy::Update", result); }

}  // namespace

void Enemy::DrawTopLeft(int image, float ox, float oy, bool mirrored) const {
  const int sx = static_cast<int>(std::trunc(x - static_cast<float>(scrollX) - ox));
  const int sy = static_cast<int>(std::trunc(y - static_cast<float>(scrollY) - oy));
  NoteDrawFailure(mirrored ? platform::DrawImageMirrored(sx, sy, image, true) : platform::DrawImage(sx, sy, image, true));
}

void Enemy::DrawCell(Sheet sheet, int cellX, int cellY, int w, int h, int ox, int oy, bool damagedOver) const {
  auto draw = [&](Sheet from) {
    DrawTopLeft(SheetCellAt(from, cellX, cellY, w, h), static_cast<float>(ox), static_cast<float>(oy), !facingRight);
  };
  if (flash == 0 || damagedOver) draw(sheet);
  if (flash != 0) draw(DamagedSheet(sheet));
}

void Enemy::DrawCentred(Sheet sheet, int cellX, int cellY, int w, int h, bool mirrored) const {
  DrawCentred(SheetCellAt(sheet, cellX, cellY, w, h), mirrored);
}

void Enemy::DrawCentred(int image, bool mirrored) const {
  const float cx = std::trunc(x) - static_cast<float>(scrollX), cy = std::trunc(y) - static_cast<float>(scrollY);
  NoteDrawFailure(platform::DrawRotated(cx, cy, 1.0, 0.0, image, true, mirrored));
}

void Enemy::DrawKind() const {
  const int c = counter;
  const float cx = x - static_cast<float>(scrollX), cy = y - static_cast<float>(scrollY);
  auto centred = [&](Sheet sheet, int cellX, int cellY, double angle, bool mirrored) {
    NoteDrawFailure(platform::DrawRotated(cx, cy, 1.0, angle, SheetCellAt(sheet, cellX, cellY, 32, 32), true, mirrored));
  };
  switch (kind) {
    case KIND_BEAST_SMALL:
      DrawCell(SHEET_ENEMY_01, c % 120 < 80 ? 32 + 32 * ((c % 16) / 8) : 0, 0, 32, 32, 16, 16, true);
      break;
    case KIND_SPIDER:
      if (mode == 1) break;
      DrawCell(SHEET_ENEMY_01, !onGround ? 160 : (c >= 20 && c <= 100) ? 96 : 128, 0, 32, 32, 16, 16, false);
      break;
    case KIND_LOBBER: {
      const int cellX = c < 210 ? 32 + 32 * ((c / 30) % 2) : c < 234 ? 96 + 32 * (((c - 210) / 8) % 3) : 192;
      DrawCell(SHEET_ENEMY_01, cellX, 64, 32, 32, 16, 16, false);
      break;
    }
    case KIND_LOB_SHOT: {
      const double turn = c * 3.141592653589793 / 15.0;
      centred(SHEET_ENEMY_03, 96, 0, facingRight ? turn : -turn, !facingRight);
      break;
    }
    case KIND_BIRD:
      DrawCell(SHEET_ENEMY_01, 64 + 32 * std::abs((c % 30) / 5 - 2), 32, 32, 32, 16, 16, false);
      break;
    case KIND_BEE:
      centred(SHEET_ENEMY_01, 32 * ((c / 4) % 2), 32, 0.0, !facingRight);
      break;
    case KIND_WALKER:
      if (mode == 1) break;
      DrawCell(SHEET_ENEMY_02, onGround ? 32 * ((c % 24) / 12) : 128, 0, 32, 64, 16, 32, false);
      break;
    case KIND_GUNNER:
      DrawCell(SHEET_ENEMY_02, c <= 180 ? 32 * ((c / 24) % 2) : c <= 210 ? 64 : 96, 64, 32, 64, 16, 32, false);
      break;
    case KIND_BUFFALO:
      DrawBuffalo();
      break;
    case KIND_MAN_EATER:
      DrawManEater();
      break;
    case KIND_AIMED_SHOT:
      // Round, so never mirrored, and no flash: it cannot be hit.
      DrawTopLeft(SheetCellAt(SHEET_ENEMY_03, 32 + 32 * ((c / 18) % 2), 0, 32, 32), 16.0f, 16.0f, false);
      break;
    default:
      break;
  }
}
