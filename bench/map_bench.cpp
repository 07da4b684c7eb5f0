// Map costs on the headless renderer, with stage 1 as built from our
// sources:
//   MapFrame      one full frame of the map: background, the four layers
//                 under the camera with the water and spirit plank
//                 animated through the chipset script and a spring
//                 bouncing, at the brightness play rests at once an
//                 enemy has drawn (254); the counter "vs_floor" is its
//                 time over MapFloor's (frame_bench.cpp) measured in the
//                 same run, the figure we track (at most 0.25: the empty
//                 cells of a map, most of them, draw nothing, and the
//                 background is copied, not blended);
//   MoveBody      one MoveBody call of a player-sized body walking to and
//                 fro over the grass hill and the plank arch (slopes, a
//                 one-way floor and its slopes), falling under gravity
//                 wherever it leaves the ground.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "bench_screen.h"
#include "map/map.h"
#include "platform/platform.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

namespace {

void MapFrame(benchmark::State& state) {
  Stage stage;
  // The view over the spring, the thorns, the pool and the spirit plank,
  // not aligned to the cells.
  scrollX = 1080 + 7;
  scrollY = 0;
  platform::SetDrawBrightness(RESTING_BRIGHTNESS, RESTING_BRIGHTNESS, RESTING_BRIGHTNESS);
  int frames = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (stage.map->jumpers.empty()) stage.map->jumpers.push_back({34, 11, 0});
    platform::ProcessMessages();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
    ++frames;
  }
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  const double floor = FloorMicroseconds(std::max(frames, 50));
  state.counters["floor_us"] = floor;
  state.counters["vs_floor"] = spent.count() / frames / floor;
  scrollX = 0;
}
BENCHMARK(MapFrame)->Unit(benchmark::kMicrosecond);

void MoveBody(benchmark::State& state) {
  Stage stage;
  Map& map = *stage.map;
  float x = 300, y = 351.9f, vx = 2.4f, vy = 0;
  bool onGround = true, dropThrough = false;
  for (auto _ : state) {
    if (!onGround) vy = std::min(vy + 0.25f, 8.0f);
    const Displacement d = map.MoveBody(onGround, dropThrough, x - 11, y - 30, x + 11, y + 32, vx, onGround ? 0 : vy);
    x += d.dx;
    y += d.dy;
    vy = d.dy;
    // To and fro between the foot of the hill and the far end of the arch.
    if (x > 820) vx = -2.4f;
    if (x < 300) vx = 2.4f;
    benchmark::DoNotOptimize(d);
  }
}
BENCHMARK(MoveBody)->Unit(benchmark::kMicrosecond);

}  // namespace
