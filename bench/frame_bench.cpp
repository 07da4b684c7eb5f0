// Frame costs on the headless renderer, in microseconds per frame:
//   MapFloor      a full map's worth of chips: 21 x 16 cells x 4 layers of
//                 transparent 32 x 32 pieces of one sheet, the floor that
//                 map drawing is compared against;
//   EmptyFrame    pump, clear, an empty sprite list and the flip.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/platform.h"
#include "shell/sprite.h"

namespace {

constexpr int COLUMNS = 21, ROWS = 16, LAYERS = 4;

struct HeadlessScreen {
  HeadlessScreen() {
    platform::PlatformOptions options;
    options.headless = true;
    platform::Configure(options);
    platform::Init();
  }
  ~HeadlessScreen() { platform::Shutdown(); }
};

// A 128 x 128 sheet of sixteen chips, painted on the screen and copied off.
std::vector<int> MakeChips() {
  using namespace platform;
  for (int i = 0; i < 16; ++i)
    DrawBox((i % 4) * 32, (i / 4) * 32, (i % 4) * 32 + 32, (i / 4) * 32 + 32, MakeColor(i * 16, 255 - i * 16, 128), true);
  int sheet = MakeScreenImage(128, 128);
  CopyScreen(0, 0, 128, 128, sheet);
  std::vector<int> chips;
  for (int i = 0; i < 16; ++i) chips.push_back(DeriveImage(sheet, (i % 4) * 32, (i / 4) * 32, 32, 32));
  return chips;
}

void MapFloor(benchmark::State& state) {
  HeadlessScreen screen;
  std::vector<int> chips = MakeChips();
  for (auto _ : state) {
    platform::ProcessMessages();
    platform::ClearScreen();
    for (int layer = 0; layer < LAYERS; ++layer)
      for (int row = 0; row < ROWS; ++row)
        for (int col = 0; col < COLUMNS; ++col)
          platform::DrawImage(col * 32 - 8, row * 32 - 8, chips[static_cast<size_t>((col + row + layer) % 16)], true);
    platform::Flip();
  }
}
BENCHMARK(MapFloor)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
  HeadlessScreen screen;
  for (auto _ : state) {
    platform::ProcessMessages();
    platform::ClearScreen();
    RunSprites();
    platform::Flip();
  }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
