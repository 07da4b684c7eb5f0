// Frame costs on the headless renderer, in microseconds per frame:
//   MapFloor      a full map's worth of chips: 21 x 16 cells x 4 layers of
//                 transparent 32 x 32 pieces of one sheet, the floor that
//                 map drawing is compared against;
//   EmptyFrame    pump, clear, an empty sprite list and the flip.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_screen.h"
#include "platform/platform.h"
#include "shell/sprite.h"

namespace {

void MapFloor(benchmark::State& state) {
  HeadlessScreen screen;
  std::vector<int> chips = MakeChips();
  for (auto _ : state) DrawFloorFrame(chips);
}
BENCHMARK(MapFloor)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
  HeadlessScreen screen;
  for (auto _ : state) {
    platform::ProcessMessages();
    RunSpritesAndFlip();
  }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
