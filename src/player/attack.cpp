#include "player/attack.h"

#include <algorithm>
#include <cmath>

#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "map/map.h"
#include "platform/platform.h"
#include "platform/portable_math.h"
#include "player/torch_sub.h"
#include "shell/assets.h"
#include "shell/game_state.h"

namespace {

constexpr int TORCH_FRAMES = 2;
constexpr double TORCH_TILT = 0.75;  // the picture's burning end leads at this turn
constexpr double HALF_TURN_LEFT = 1.57;

// Terrain a torch passes over without landing: ladders, and one-way floors
// crossed from below or the side.
constexpr int NOT_LANDING = HIT_PASS | HIT_HOLD;

}  // namespace

Attack::Attack(int kind, std::pair<float, float> position, bool facingRight)
    : Sprite(PRIORITY_ATTACK),
      x(position.first),
      y(position.second),
      facing(facingRight),
      left(-12.0f),
      top(-12.0f),
      right(12.0f),
      bottom(12.0f),
      kind(kind) {
  if (kind == TORCH) {
    vx = facingRight ? THROW_SPEED_X : -THROW_SPEED_X;
    vy = THROW_SPEED_Y;
    launching = true;
    ++liveThrows;
  }
  attackList.Add(this);
}

Attack::Attack(float x, float y)
    : Sprite(PRIORITY_ATTACK), x(x), y(y), facing(true), left(-12.0f), top(0.0f), right(12.0f), bottom(16.0f), kind(FIRE) {
  attackList.Add(this);
}

Attack::~Attack() {
  attackList.Remove(this);
  if (kind == TORCH) --liveThrows;
}

int Attack::Update() {
  if (kind == TORCH) {
    int image = SheetCellAt(SHEET_ATTACK, PICTURE_SIZE * ((counter / FRAME_LENGTH) % TORCH_FRAMES), PICTURE_ROW_Y,
                            PICTURE_SIZE, PICTURE_SIZE);
    double angle = platform::Atan2(static_cast<double>(vy), static_cast<double>(vx)) - TORCH_TILT;
    if (!facing) angle -= HALF_TURN_LEFT;
    platform::DrawRotated(std::trunc(x) - static_cast<float>(scrollX), std::trunc(y) - static_cast<float>(scrollY), 1.0,
                          angle, image, true, !facing);
  }
  ++counter;
  return 0;
}

void Attack::OnHit(Enemy* enemy) {
  if (kind == TORCH) {
    Kill();
    new Effect(Effect::SPARK, x, y);
  }
  hitEnemies.push_back(enemy);
}

void Attack::Fly(Map& map) {
  if (kind != TORCH) return;
  x += vx;
  y += vy;
  vy += GRAVITY;
  int flags = map.HitTest(x + left, y + top, x + right, y + bottom, vx, vy);
  passContact = (flags & HIT_PASS) != 0;
  bool touching = (flags & ~NOT_LANDING) != 0;
  // Thrown from inside terrain, the torch flies on until it has once moved
  // level or downwards in the clear.
  if (vy >= 0 && !touching) launching = false;
  if (!launching && ((!passContact && touching) || (passContact && (flags & (HIT_BLOCK | HIT_SLOPE)) != 0))) {
    PlaySoundEffect(SE_ATTACK_FIRE);
    new TorchSub(x, y, TorchSub::SPREADS);
    Kill();
  }
  const float viewLeft = static_cast<float>(scrollX), viewTop = static_cast<float>(scrollY);
  if (x < viewLeft - VIEW_MARGIN || x > viewLeft + platform::SCREEN_WIDTH + VIEW_MARGIN || y < viewTop - VIEW_MARGIN ||
      y > viewTop + platform::SCREEN_HEIGHT + VIEW_MARGIN)
    Kill();
}

void Attack::Burn() {}

bool Attack::HasHit(const Enemy* enemy) const {
  return std::find(hitEnemies.begin(), hitEnemies.end(), enemy) != hitEnemies.end();
}

void StepAttacks(Map& map) {
  // Fires lit during the walk join the end of the list; they have not burned
  // a frame yet, so stepping them now changes nothing.
  for (Attack* attack : attackList) {
    if (!attack->alive) continue;
    if (attack->kind == Attack::TORCH)
      attack->Fly(map);
    else
      attack->Burn();
  }
}

void StrikeEnemies() {
  // Killed attacks and enemies stay listed until the sprite pass and still
  // meet here: a torch that landed this frame strikes beside its fire, a
  // torch that struck one enemy goes on to the others it overlaps, and an
  // enemy defeated earlier in the pass still stops a torch (its life goes
  // below 0 without a second defeat).
  for (Attack* attack : attackList) {
    const float left = attack->x + attack->left, top = attack->y + attack->top;
    const float right = attack->x + attack->right, bottom = attack->y + attack->bottom;
    for (Enemy* enemy : enemyList) {
      if (!enemy->IsHittable() || attack->HasHit(enemy)) continue;
      if (!enemy->Overlaps(left, top, right, bottom)) continue;
      attack->OnHit(enemy);
      PlaySoundEffect(SE_HIT);
      if (enemy->invulnerable) continue;
      enemy->life -= 1;
      enemy->flash = 1;
      if (enemy->life == 0) {
        PlaySoundEffect(SE_DEFEAT);
        enemy->alive = false;
      }
    }
  }
}

void ForgetEnemy(const Enemy* enemy) {
  for (Attack* attack : attackList) {
    auto& hit = attack->hitEnemies;
    hit.erase(std::remove(hit.begin(), hit.end(), enemy), hit.end());
  }
}
