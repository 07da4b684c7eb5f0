// The blocking screens on the headless platform with the game's own
// pictures and sounds (read from the built game folder, which is entered as
// the working directory and left untouched). Device input comes from a
// replay, and every flip is noted as the screen draws it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scene/shown_screen.h"
#include "shell/assets.h"
#include "shell/game_state.h"
#include "shell/sprite.h"

class ScreenSandbox : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!started_) return;
    started_ = false;
    onFlip = nullptr;
    platform::SetFlipObserver(nullptr);
    ReleaseSprites();
    ReleaseCatalogue();
    platform::Shutdown();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    std::remove(replay_.c_str());
  }

  // Starts the platform with these replay steps as the devices (none: no
  // replay, the devices are idle) and loads the catalogue.
  void Start(const std::string& steps = "") {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    platform::PlatformOptions options;
    options.headless = true;
    if (!steps.empty()) {
      replay_ = ::testing::TempDir() + "screen_" + std::to_string(getpid()) + ".replay";
      std::ofstream(replay_) << "kavun-replay 1\n" << steps;
      options.replayPath = replay_;
    }
    platform::Configure(options);
    ASSERT_EQ(platform::Init(), 0);
    ASSERT_EQ(chdir(KAVUN_GAME_DIR), 0);
    ASSERT_EQ(LoadCatalogue(), 0);
    started_ = true;
    credits = 3;
    endlessMode = false;
    scrollX = scrollY = 0;
    platform::SetFlipObserver([this] {
      flips.push_back({shownScreen, shownChoice, credits, platform::GetMilliseconds(), platform::TakeStartedSounds()});
      if (onFlip) onFlip(static_cast<int>(flips.size()));
    });
  }

  // Milliseconds waited (not flipped) since `ms` at flip count `flip`.
  static int WaitedSince(int ms, int flip) {
    auto flipMs = [](int n) { return static_cast<int>(static_cast<int64_t>(n) * 1000 / 60); };
    return platform::GetMilliseconds() - ms - (flipMs(platform::FlipCount()) - flipMs(flip));
  }

  // The colours of a screen rectangle, row by row.
  static std::vector<uint32_t> Pixels(int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) out.push_back(platform::ReadPixel(i, j));
    return out;
  }

  static bool AllBlack(const std::vector<uint32_t>& pixels) {
    for (uint32_t p : pixels)
      if (p != 0) return false;
    return true;
  }

  struct Flip {
    int screen;
    int choice;
    int credits;
    int ms;
    std::vector<std::string> sounds;  // started since the flip before
  };
  std::vector<Flip> flips;
  // Called after each flip with its number from the start of the test.
  std::function<void(int)> onFlip;

 private:
  bool started_ = false;
  std::string previous_;
  std::string replay_;
};
