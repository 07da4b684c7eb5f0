/*
 * Runs a hanging spike as a small state machine in Move: it waits, shakes, falls until the cell
 * below is a wall or reads -1, then bursts. The counter is cleared at each change of state, so a
 * zero marks a state's first frame, and Update takes its shaking from the same counter.
 */
#include "enemy/needle.h"

#include <algorithm>
#include <cmath>

#include "map/map.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace {

constexpr double GRAVITY = 0.1;
constexpr double BOUNCE = -2.5;

}  // namespace

Needle::Needle(float x, float y) : Enemy(PRIORITY_ENEMY, KIND_NEEDLE, x, y) {
  // One torch breaks it: the game never gave it a life of its own.
  life = 1;
  SetBox(-8.0f, -24.0f, 8.0f, 16.0f);
  // With y = 32 (row + 1), this is the middle of the marker's own cell: row 3 gives y 128 and a
  // marker at 112.
  RememberMarker(MARKER_NEEDLE, y - 16.0f);
}

int Needle::Move(Map& map) {
  // It hangs wherever it is; only endless mode clears one left behind.
  if (LeftBehindForGood(x)) {
    Kill();
    return 1;
  }
  switch (state) {
    case WAITING:
      if (std::fabs(playerPos.first - x) < REACH && playerPos.second > y + 32.0f) {
        state = SHAKING;
        counter = 0;
      }
      break;
    case SHAKING:
      if (counter == 0) PlaySoundEffect(SE_NEEDLE_CHARGE);
      if (++counter == SHAKE_FRAMES) {
        state = FALLING;
        counter = 0;
      }
      break;
    case FALLING: {
      if (counter == 0) {
        platform::StopSound(SoundHandle(SE_NEEDLE_CHARGE));
        counter = 1;
      }
      y += static_cast<float>(fallSpeed);
      // The speed grows after the move, so the first falling frame does not shift it and the cap
      // comes after about 50 frames.
      fallSpeed = std::min(fallSpeed + GRAVITY, MAX_FALL);
      const int col = PixelToCell(x), below = PixelToCell(y) + 1;
      const int value = map.data->GetValue(2, static_cast<uint32_t>(col), static_cast<uint32_t>(below));
      if (value == -1 || map.ChipTypeOf(value) == WALL) {
        state = BROKEN;
        shake = 0.0f;
        counter = 0;
        fallSpeed = BOUNCE;
      }
      break;
    }
    case BROKEN:
      if (counter == 0) {
        // The pieces can no longer touch anything.
        hitLeft = 4000.0f;
        hitRight = 5000.0f;
        PlaySoundEffect(SE_NEEDLE_SWORD);
      }
      shake += 1.0f;
      ++counter;
      // Starting at -2.5, the pieces rise 32.5 pixels over 25 frames and have sunk 10.5 again by
      // the 40th.
      y += static_cast<float>(fallSpeed);
      fallSpeed += GRAVITY;
      if (counter == BROKEN_FRAMES) Kill();
      break;
    default:
      break;
  }
  return 0;
}

int Needle::Update() {
  float dx = 0.0f;
  int cellX = 192;
  // Steps through -2, 0 and 2 pixels, two frames each.
  if (state == SHAKING) dx = static_cast<float>(2 * ((counter / 2) % 3) - 2);
  if (state == BROKEN) {
    cellX = 224;
    dx = counter % 2 == 0 ? shake : -shake;
  }
  DrawTopLeft(SheetCellAt(SHEET_ENEMY_02, cellX, 0, 32, 64), 16.0f - dx, 32.0f, false);
  return 0;
}
