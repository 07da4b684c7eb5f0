// Endless mode's logic per frame, on the endless road as built from our
// pieces, against one drawn frame of that road:
//   EndlessLogic/1    level 1: an enemy every 50-100 frames
//   EndlessLogic/100  level 100, where a long run ends up: one every 20-30
// Each frame moves the player 2.4 pixels right with the camera following,
// then runs what the endless loop runs: every enemy's Move and the
// attacks' step, the edge spawn, the event script and the marker restore,
// the three hit passes and the spawner; a torch is thrown every 20 frames.
// Nothing is drawn in the timing. "vs_map_frame" is the logic's time over
// a drawn frame of the road (the map's four layers and the background)
// measured in the same run; "logic_us" the logic alone, in microseconds;
// "enemies" the mean count alive.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench_screen.h"
#include "enemy/effect.h"
#include "enemy/enemy.h"
#include "enemy/item.h"
#include "player/attack.h"
#include "player/player.h"
#include "scene/endless_spawner.h"
#include "scene/stage_play.h"
#include "shell/game_state.h"

namespace {

constexpr int WALK_FRAMES = 6000;  // then the run starts again from the road's start

struct Road {
  Road() {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(KAVUN_GAME_DIR);
    screen.emplace();
    endlessMode = true;
    map = new Map(true);
    player = new Player();
  }
  ~Road() {
    KillRegistries();
    player->Kill();
    map->Kill();
    RunSprites();
    RunSprites();
    itemList.KillAll();
    effectList.KillAll();
    RunSprites();
    endlessMode = false;
    chipSetImage = backgroundImage = -1;
    screen.reset();
    std::filesystem::current_path(previous);
  }
  void Restart() {
    KillRegistries();
    RunSprites();
    RunSprites();
    map->Kill();
    RunSprites();
    map = new Map(true);
    playerPos = {112.0f, 447.9f};
    scrollX = 0;
    scrollY = 160;
  }
  std::optional<HeadlessScreen> screen;
  Map* map;
  Player* player;
  std::filesystem::path previous;
};

// One frame of the road walked: the player and the camera move on.
void Walk(Player& player) {
  playerPos.first += 2.4f;
  player.vx = 2.4f;
  if (playerPos.first > static_cast<float>(scrollX + 320)) scrollX = static_cast<int>(playerPos.first - 320);
}

double RoadFrameMicroseconds(Road& road) {
  constexpr int FRAMES = 600;  // the machine's other work blurs fewer
  road.Restart();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < FRAMES; ++f) {
    Walk(*road.player);
    platform::ProcessMessages();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / FRAMES;
}

void EndlessLogic(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Road road;
  const double roadFrame = RoadFrameMicroseconds(road);
  EndlessSpawner spawner;
  int frame = 0, frames = 0;
  double enemies = 0;
  std::chrono::duration<double, std::micro> spent{0};
  for (auto _ : state) {
    if (frame++ % WALK_FRAMES == 0) {
      state.PauseTiming();
      road.Restart();
      spawner.Start(1);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    Walk(*road.player);
    road.player->life = road.player->maxLife;  // never knocked out of the walk
    road.player->invincible = 0;
    if (frame % 20 == 0) new Attack(Attack::TORCH, {playerPos.first, playerPos.second - 16}, true);
    MoveEnemiesAndAttacks(*road.map);
    SpawnFromMarkers(*road.map, {2.4f, 0.0f});
    RunCollisionPasses(*road.player);
    spawner.Step(level, *road.map);
    spent += std::chrono::steady_clock::now() - start;
    // The task list's pass (drawing off) deletes what died.
    state.PauseTiming();
    RunSprites();
    enemies += static_cast<double>(enemyList.size());
    state.ResumeTiming();
    ++frames;
  }
  state.counters["logic_us"] = spent.count() / frames;
  state.counters["road_frame_us"] = roadFrame;
  state.counters["vs_map_frame"] = spent.count() / frames / roadFrame;
  state.counters["enemies"] = enemies / frames;
}
// One walk of the road each: the task list's pass between frames is slow to
// leave to the benchmark's own count.
BENCHMARK(EndlessLogic)->Arg(1)->Arg(100)->Iterations(WALK_FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace
