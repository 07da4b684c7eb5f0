// What the frame benchmarks share: the headless screen they draw on, the
// raw floor of a map frame (21 x 16 cells x 4 layers of transparent 32 x 32
// pieces of one sheet with the frame's pump, clear and flip), the floor's
// cost measured in the same run (each frame benchmark reports its own cost
// over it as the counter "vs_floor") and stage 1's first map.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "map/map.h"
#include "platform/platform.h"
#include "shell/sprite.h"

// The draw brightness play leaves behind: every enemy sets it after drawing.
constexpr int RESTING_BRIGHTNESS = 254;

struct HeadlessScreen {
  HeadlessScreen() {
    platform::PlatformOptions options;
    options.headless = true;
    platform::Configure(options);
    platform::Init();
  }
  ~HeadlessScreen() { platform::Shutdown(); }
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;
};

// Sixteen 32 x 32 chips of a 128 x 128 sheet painted on the screen and
// copied off; the sheet's handle is the last entry.
inline std::vector<int> MakeChips() {
  using namespace platform;
  for (int i = 0; i < 16; ++i)
    DrawBox((i % 4) * 32, (i / 4) * 32, (i % 4) * 32 + 32, (i / 4) * 32 + 32, MakeColor(i * 16, 255 - i * 16, 128), true);
  int sheet = MakeScreenImage(128, 128);
  CopyScreen(0, 0, 128, 128, sheet);
  std::vector<int> chips;
  for (int i = 0; i < 16; ++i) chips.push_back(DeriveImage(sheet, (i % 4) * 32, (i / 4) * 32, 32, 32));
  chips.push_back(sheet);
  return chips;
}

inline void DrawFloorFrame(const std::vector<int>& chips) {
  using namespace platform;
  constexpr int COLUMNS = 21, ROWS = 16, LAYERS = 4;
  ProcessMessages();
  ClearScreen();
  for (int layer = 0; layer < LAYERS; ++layer)
    for (int row = 0; row < ROWS; ++row)
      for (int col = 0; col < COLUMNS; ++col)
        DrawImage(col * 32 - 8, row * 32 - 8, chips[static_cast<size_t>((col + row + layer) % 16)], true);
  Flip();
}

// The floor measured where it is compared, so that both figures come from
// the same run: microseconds per floor frame over `frames` frames.
inline double FloorMicroseconds(int frames) {
  // Plain drawing, whatever the frames before left set.
  platform::SetBlendMode(platform::BLEND_NONE, 0);
  platform::SetDrawBrightness(255, 255, 255);
  platform::ResetClipArea();
  std::vector<int> chips = MakeChips();
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) DrawFloorFrame(chips);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  for (int chip : chips) platform::DeleteImage(chip);
  return spent.count() / frames;
}

// Stage 1's first map, as built from our sources, opened in the game folder
// on the headless screen.
struct Stage {
  Stage() {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(KAVUN_GAME_DIR);
    screen.emplace();
    map = new Map(false);
    map->OpenMap("stage1_1");
  }
  ~Stage() {
    map->Kill();
    RunSprites();
    chipSetImage = backgroundImage = -1;
    screen.reset();
    std::filesystem::current_path(previous);
  }
  std::optional<HeadlessScreen> screen;
  Map* map;
  std::filesystem::path previous;
};

