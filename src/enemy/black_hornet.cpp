/*
 * Aims a summon once, when the base class calls Appeared, and then flies that fixed angle, so
 * later player movement does not bend its path.
 */
#include "enemy/black_hornet.h"

#include <cmath>

#include "platform/portable_math.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr float DOWN_LEFT = 2.3561945f;
constexpr float DOWN_RIGHT = 0.7853982f;

}  // namespace

BlackHornet::BlackHornet(bool facingRight, float x, float y) : BlackSummon(facingRight, x, y) {
  SetBox(-8.0f, -8.0f, 8.0f, 8.0f);
}

void BlackHornet::Appeared() {
  angle = static_cast<float>(
      platform::Atan2(static_cast<double>(playerPos.second) - y, static_cast<double>(playerPos.first) - x));
  // The cosine's sign tells whether the aim points right; if that disagrees with the facing, a 45
  // degree downward dive replaces it.
  const double ahead = platform::Cos(angle);
  if (ahead > 0.0 && !facingRight) angle = DOWN_LEFT;
  if (ahead < 0.0 && facingRight) angle = DOWN_RIGHT;
}

void BlackHornet::Fly() {
  x = static_cast<float>(x + platform::Cos(angle) * 3.0);
  y = static_cast<float>(y + platform::Sin(angle) * 3.0);
}

int BlackHornet::Picture() const {
  return SheetCellAt(SHEET_ENEMY_01_DAMAGED, appearing ? 0 : 32 * ((counter % 10) / 5), 32, 32, 32);
}
