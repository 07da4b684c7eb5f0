/*
 * Flies a rock along a fixed angle with no map test; Move ends it only through RemoveIfOffScreen.
 */
#include "enemy/buffalo_rock.h"
#include "platform/portable_math.h"

#include <cmath>

BuffaloRock::BuffaloRock(float angle, float x, float y)
    : Enemy(PRIORITY_PROJECTILE, KIND_BUFFALO_ROCK, x, y), angle(angle) {
  SetBox(-8.0f, -8.0f, 8.0f, 8.0f);
  // About a quarter turn either way faces right: -0.5 does, 3.0 does not.
  facingRight = angle >= -1.57f && angle <= 1.57f;
}

int BuffaloRock::Move(Map&) {
  x = static_cast<float>(x + platform::Cos(angle) * SPEED);
  y = static_cast<float>(y + platform::Sin(angle) * SPEED);
  return RemoveIfOffScreen();
}

int BuffaloRock::Update() {
  DrawCentred(SHEET_ENEMY_03, 0, 0, 32, 32, !facingRight);
  return 0;
}
