// The enemies' share of a story frame, on stage 1 as built from our
// sources:
//   EnemyLogic    one frame of the story loop's logic with 30 live enemies
//                 of every built-in kind and 2 torches: every Move, the
//                 attacks' step, the edge spawn scan and marker restore,
//                 and the three hit passes (nothing drawn); the counter
//                 "vs_map_frame" is its time over one drawn frame of the
//                 map (as MapFrame) measured in the same run, the figure we
//                 track: it must stay a small fraction.
// The scene is set up again every 120 frames (outside the timing), so the
// enemies stay in view and the torches in flight.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_screen.h"
#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "player/attack.h"
#include "player/player.h"
#include "shell/game_state.h"

namespace {

constexpr int ENEMIES = 30;
constexpr int RESET_FRAMES = 120;

void KillScene() {
  attackList.KillAll();
  effectList.KillAll();
  enemyList.KillAll();
  itemList.KillAll();
  RunSprites();
  RunSprites();  // what the first pass's destructors left (drops)
  itemList.KillAll();
  RunSprites();
}

// Thirty enemies over the first screen and a half, two torches on their way.
void SetUpScene() {
  KillScene();
  const int kinds[] = {KIND_BEAST_SMALL, KIND_SPIDER, KIND_BIRD, KIND_BEE, KIND_BEAST_SMALL};
  for (int i = 0; i < ENEMIES; ++i) {
    Enemy* e;
    if (i % 6 == 5)
      e = new Enemy(i % 12 == 5 ? 18 : 20, static_cast<float>(64 + 28 * i), 352.0f);  // walker, gunner markers
    else
      e = new Enemy(PRIORITY_ENEMY, kinds[i % 5], static_cast<float>(64 + 28 * i), 352.0f);
    e->invulnerable = true;  // struck every frame, never defeated
  }
  new Attack(Attack::TORCH, {200.0f, 340.0f}, true);
  new Attack(Attack::TORCH, {500.0f, 340.0f}, false);
}

void EnemyLogic(benchmark::State& state) {
  Stage stage;
  Map& map = *stage.map;
  scrollX = scrollY = 0;
  // One drawn map frame, for the ratio: the view of the map bench.
  constexpr int MAP_FRAMES = 200;
  scrollX = 1087;
  const auto mapStart = std::chrono::steady_clock::now();
  for (int f = 0; f < MAP_FRAMES; ++f) {
    platform::ProcessMessages();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
  }
  const std::chrono::duration<double, std::micro> mapSpent = std::chrono::steady_clock::now() - mapStart;
  scrollX = 0;

  Player* player = new Player();
  playerPos = {40.0f, 200.0f};  // clear of them: the contact pass tests every one
  int frame = 0, frames = 0;
  std::chrono::duration<double, std::micro> spent{0};
  for (auto _ : state) {
    if (frame++ % RESET_FRAMES == 0) {
      state.PauseTiming();
      SetUpScene();
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    for (Enemy* enemy : enemyList)
      if (enemy->alive) enemy->Move(map);
    StepAttacks(map);
    map.SpawnAtEdges(1.0f, 1.0f);
    map.RestoreMarkers();
    StrikeEnemies();
    HurtPlayerOnContact(*player);
    benchmark::DoNotOptimize(TakeItem(*player));
    for (Attack* attack : attackList) attack->hitEnemies.clear();
    spent += std::chrono::steady_clock::now() - start;
    ++frames;
  }
  state.counters["map_frame_us"] = mapSpent.count() / MAP_FRAMES;
  state.counters["vs_map_frame"] = spent.count() / frames / (mapSpent.count() / MAP_FRAMES);
  KillScene();
  player->Kill();
  RunSprites();
}
BENCHMARK(EnemyLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
