/*
 * Drives an imp from one counter that picks its action and picture. Move applies gravity, lets the
 * map settle the velocity, and then looks at the player, so a copied jump starts moving on the
 * next frame. The armed flag lets one jump of the player trigger at most one copy.
 */
#include "enemy/scythe_white.h"

#include <cmath>

#include "enemy/enemy_death.h"
#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/game_state.h"

namespace {

constexpr float GRAVITY = 0.2f;

// Whether the player started a jump this frame; no player, no jump (the
// ending moves enemies with no player about).
bool PlayerJustJumped() { return playerFlagPtr != nullptr && *playerFlagPtr; }

}  // namespace

ScytheWhite::ScytheWhite(float x, float y) : Enemy(PRIORITY_ENEMY, KIND_SCYTHE_WHITE, x, y) {
  SetBox(-10.0f, -4.0f, 10.0f, 15.9f);
  RememberMarker(MARKER_SCYTHE_WHITE, y);
}

ScytheWhite::~ScytheWhite() {
  if (life > 0) return;
  new EnemyDeath(kind, SheetCellAt(SHEET_ENEMY_01, CellX(), CellY(), 32, 32),
                 SheetCellAt(SHEET_ENEMY_01_DAMAGED, CellX(), CellY(), 32, 32), x, y, !facingRight);
}

int ScytheWhite::Move(Map& map) {
  AdvanceFlash();
  if (++counter == CYCLE) counter = 0;
  vy = onGround ? 0.0f : vy + GRAVITY;
  const EnemyBox box = WorldBox();
  SettleVelocity(map, box);
  x += vx;
  y += vy;
  if (counter < WATCH_UNTIL) {
    const int state = GetPlayerState();
    FacePlayer();
    if (state != AIR && !armed && onGround) armed = true;
    if (std::fabs(playerPos.first - x) < COPY_REACH && std::fabs(playerPos.second - y) < COPY_REACH && state == AIR &&
        onGround && armed && PlayerJustJumped()) {
      // Restarting the cycle also puts off the throw: a jump copied at frame 200 leaves 234 more
      // frames before the pot.
      counter = 0;
      vy = JUMP;
      onGround = false;
      armed = false;
    }
  }
  if (counter == THROW_AT) new Enemy(KIND_LOB_SHOT, facingRight, x, y);
  return RemoveIfOffScreen();
}

int ScytheWhite::CellX() const {
  if (!onGround) return 224;
  const int c = counter;
  // Two pictures alternate every 30 frames, then three wind-up pictures last 8 frames each: at
  // 220, (10 / 8) % 3 is 1, giving column 128.
  return c < 210 ? 32 + 32 * ((c / 30) % 2) : c < THROW_AT ? 96 + 32 * (((c - 210) / 8) % 3) : 192;
}

int ScytheWhite::CellY() const { return 128; }

int ScytheWhite::Update() {
  platform::SetDrawBrightness(254, flash ? 0 : 254, flash ? 0 : 254);
  DrawCell(SHEET_ENEMY_01, CellX(), CellY(), 32, 32, 16, 16, false);
  platform::SetDrawBrightness(254, 254, 254);
  return 0;
}
