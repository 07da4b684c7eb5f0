// The boss entrance. While it runs, Player::Step plays this frame instead
// of its own: the controls are taken away and the normal body is stepped
// with made-up input that walks the player to the goal marker (151) of the
// room. Per stage: the frame the boss comes in, where, the frame the boss
// music starts (which ends the sequence and locks the room) and the music.
#include <array>
#include <cmath>

#include "enemy/enemy.h"
#include "input/input.h"
#include "enemy/insect.h"
#include "enemy/priest.h"
#include "map/map.h"
#include "map/map_sub.h"
#include "map/object_marker.h"
#include "platform/platform.h"
#include "player/player.h"
#include "shell/game_state.h"
#include "shell/music_record.h"

namespace {

struct BossRoom {
  int spawnAt;
  int musicAt;
};
// Stages 1-4.
constexpr BossRoom ROOMS[4] = {{150, 250}, {150, 250}, {250, 450}, {400, 655}};
constexpr int HELD_INVINCIBLE = 77;  // the step makes it 78: no blinking, no harm
constexpr double FADE_PER_FRAME = 1.1;
constexpr float ARRIVED = 2.4f;  // this near the goal, the player is put on it
// Stage 4: the keep's background goes dark while the Priest comes and
// returns in six steps before its music.
constexpr int DARK_AT = 100, LIGHT_FROM = 570, LIGHT_EVERY = 17;

void SetBackgroundAlpha(Map& map, int alpha) {
  if (map.backLayer) map.backLayer->alpha = alpha;
}

void SpawnBoss(int stage) {
  enemyList.KillAll();
  switch (stage) {
    case 1: new Enemy(PRIORITY_ENEMY, KIND_BUFFALO, static_cast<float>(scrollX + 660), playerPos.second - 32.0f); break;
    case 2: new Enemy(PRIORITY_ENEMY, KIND_MAN_EATER, static_cast<float>(scrollX + 320), static_cast<float>(scrollY - 64)); break;
    case 3: new Insect(static_cast<float>(scrollX + 480), static_cast<float>(scrollY - 80)); break;
    case 4: new Priest(static_cast<float>(scrollX + 480), static_cast<float>(scrollY + 400)); break;  // it picks its own place
    default: break;
  }
}

void StartBossMusic(int stage) {
  bossMusic.Load(BossMusicDescriptor(stage));
  bossMusic.Restart();
  platform::SetSoundVolume(255, bossMusic.handle);
}

}  // namespace

void Player::StartBossEntrance(int stage) {
  // A trigger under the goal must not hold the boss back for ever.
  if (bossEvent != 0 && bossGoalReached) return;
  bossEvent = stage;
  bossTimer = 0;
  bossSpawned = false;
  bossGoalReached = false;
}

void Player::CancelBossEntrance() {
  if (bossEvent != 0) platform::SetSoundVolume(255, stageMusic.handle);
  bossEvent = 0;
  bossTimer = 0;
  bossSpawned = false;
  bossGoalReached = false;
}

void Player::BossEntranceFrame(Map& map) {
  ++bossTimer;
  invincible = HELD_INVINCIBLE;
  const int stage = bossEvent;
  bossEvent = 0;  // this frame's Step runs the normal body
  float& x = playerPos.first;
  // A room without a goal marker: the player stays where it is.
  int col = 0, row = 0;
  const float target = map.FindMarker(MARKER_BOSS_GOAL, col, row) ? static_cast<float>(CHIP_SIZE * col + 16) : x;
  const float d = std::trunc(target - x);
  std::array<int, BUTTON_COUNT> held{};
  const bool atTarget = -ARRIVED < d && d < ARRIVED;
  if (atTarget)
    x = target;
  else
    held[static_cast<size_t>(x > target ? Input::LEFT : Input::RIGHT)] = 1;
  Step(held, map);
  platform::SetSoundVolume(255 - static_cast<int>(FADE_PER_FRAME * bossTimer), stageMusic.handle);
  if (stage == 4 && bossTimer == DARK_AT) SetBackgroundAlpha(map, 0);
  if (atTarget) bossGoalReached = true;
  if (atTarget && onGround && stage >= 1 && stage <= 4) {
    playerFacingRight = true;
    const BossRoom& room = ROOMS[stage - 1];
    // Each fires once, on the first frame at the goal from its frame on,
    // so a player who arrives late still gets the boss and the music.
    if (!bossSpawned && bossTimer >= room.spawnAt) {
      if (stage == 4) stageMusic.Stop();
      SpawnBoss(stage);
      bossSpawned = true;
    }
    if (stage == 4 && bossTimer >= LIGHT_FROM && bossTimer <= room.musicAt && (bossTimer - LIGHT_FROM) % LIGHT_EVERY == 0)
      SetBackgroundAlpha(map, (bossTimer - LIGHT_FROM) * 3);
    if (bossTimer >= room.musicAt) {
      bossTimer = 0;
      bossGoalReached = false;
      invincible = 0;
      map.lock = 1;
      // A player who reached the goal late must not fight in the dark.
      if (stage == 4) SetBackgroundAlpha(map, 255);
      stageMusic.Stop();
      StartBossMusic(stage);
      platform::SetSoundVolume(255, stageMusic.handle);
      return;
    }
  }
  bossEvent = stage;
}
