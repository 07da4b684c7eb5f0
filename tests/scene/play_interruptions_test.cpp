// Play pauses by itself when the window loses the focus: the game keeps
// running, but nothing moves until PAUSE is pressed. The whole game runs
// headless in this process, so that a test can push the window's event.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scene/game_sandbox.h"
#include "shell/run_game.h"

namespace {

// Stage 1 from its title card, idle, then a focus loss pushed at pump
// `lostAt` (0: none), then PAUSE pressed and play on. The trace's lines.
std::vector<std::string> PlayWithFocusLostAt(int lostAt) {
  const std::string base = ::testing::TempDir() + "interrupted_" + std::to_string(getpid()) + "_" +
                           std::to_string(lostAt);
  std::ofstream(base + ".replay") << "kavun-replay 1\n400\n1 SPACE\n60\n";
  LaunchOptions options;
  options.platform.headless = true;
  options.platform.noRender = true;
  options.platform.replayPath = base + ".replay";
  options.tracePath = base + ".jsonl";
  options.startStage = 1;
  int pumps = 0;
  platform::SetInputSource([&pumps, lostAt](platform::DeviceState&) {
    if (++pumps != lostAt) return;
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
  });
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(KAVUN_GAME_DIR);
  EXPECT_EQ(RunGame(options), 0);
  std::filesystem::current_path(previous);
  platform::SetInputSource(nullptr);
  std::vector<std::string> lines;
  std::ifstream in(base + ".jsonl");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::filesystem::remove(base + ".replay");
  std::filesystem::remove(base + ".jsonl");
  return lines;
}

size_t PauseLine(const std::vector<std::string>& trace) {
  for (size_t i = 0; i < trace.size(); ++i)
    if (Field(trace[i], "screen") == "\"pause\"") return i;
  return trace.size();
}

TEST(PlayInterruptionsTest, LosingTheFocusInPlayOpensThePause) {
  const std::vector<std::string> steady = PlayWithFocusLostAt(0);
  ASSERT_FALSE(steady.empty());
  const size_t unpaused = PauseLine(steady);
  ASSERT_LT(unpaused, steady.size()) << "the replay's own PAUSE press opens the pause";

  // Lost at pump 300, in play; seen at the next pump's frame.
  const std::vector<std::string> lost = PlayWithFocusLostAt(300);
  const size_t paused = PauseLine(lost);
  ASSERT_LT(paused, lost.size()) << "no pause after the focus went";
  EXPECT_EQ(Field(lost[paused], "scene"), "3");
  EXPECT_LT(paused, unpaused) << "the pause came with the focus loss, not the replay's press";
  // Nothing moved while paused: the clock goes on from where it stood.
  ASSERT_LT(paused + 1, lost.size());
  const int before = std::stoi(Field(lost[paused], "timeLeft"));
  const int after = std::stoi(Field(lost[paused + 1], "timeLeft"));
  EXPECT_LE(before - after, 1) << "the stage clock ran on during the pause";
  // The replay's press closed it, and play went on.
  EXPECT_EQ(Field(lost.back(), "screen"), "null");
}

}  // namespace
