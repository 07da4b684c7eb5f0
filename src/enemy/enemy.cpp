#include "enemy/enemy.h"

#include "shell/game_state.h"

namespace {

constexpr int SCREEN_CENTRE_X = 320;

}  // namespace

Enemy::Enemy(int priority, float x, float y)
    : Sprite(priority), x(x), y(y), facingRight(x < static_cast<float>(scrollX + SCREEN_CENTRE_X)) {
  enemyList.Add(this);
}

Enemy::~Enemy() { enemyList.Remove(this); }

int Enemy::Update() { return 0; }

int Enemy::Move(Map&) {
  AdvanceFlash();
  return 0;
}

bool Enemy::IsBoss() const { return kind == 13 || kind == 15 || kind == 18 || kind == 20; }

bool Enemy::IsHittable() const { return !(kind == 3 || kind == 12 || kind == 14 || kind == 17); }

bool Enemy::IsHarmful() const { return true; }

EnemyBox Enemy::WorldBox() const { return {x + hitLeft, y + hitTop, x + hitRight, y + hitBottom}; }

void Enemy::AdvanceFlash() {
  if (flash != 0 && ++flash > FLASH_FRAMES) flash = 0;
}
