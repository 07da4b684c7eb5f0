// A window that answers during the game's blocking sounds: in a real window
// (an Xvfb display), the player falls into a pit, and the window is closed
// half a second into the loss sound (1.9 s long, played to its end before
// the game goes on). The game ends at once, not when the sound is over.
// Skipped where Xvfb is not installed (scripts/install-deps.sh installs it).
#include <SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "scene/story_sandbox.h"
#include "shell/game_state.h"
#include "shell/run_game.h"

namespace {

using Clock = std::chrono::steady_clock;

// The X and D-Bus client libraries keep a little memory for the life of the
// process, which the leak checker would take for the game's: not counted
// while the window runs (the game's own allocations are checked by every
// other test).
void CountLeaks(bool on) {
#if defined(__SANITIZE_ADDRESS__)
  on ? __lsan_enable() : __lsan_disable();
#else
  (void)on;
#endif
}

// An X server of our own for the length of a test.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) return;
    number_ = 90 + getpid() % 400;
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number_);
    pid_ = fork();
    if (pid_ == 0) {
      const std::string display = ":" + std::to_string(number_);
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100 && !Ready(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool Up() const { return pid_ > 0 && Ready("/tmp/.X11-unix/X" + std::to_string(number_)); }
  std::string Name() const { return ":" + std::to_string(number_); }

 private:
  static bool Ready(const std::string& socket) {
    struct stat info {};
    return stat(socket.c_str(), &info) == 0;
  }
  int number_ = 0;
  pid_t pid_ = -1;
};

std::atomic<int64_t> closedAtUs{0};

int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

TEST(WindowCloseTest, ClosingTheWindowDuringTheLossSoundEndsTheGameAtOnce) {
  VirtualDisplay display;
  if (!display.Up()) GTEST_SKIP() << "no Xvfb here";
  setenv("DISPLAY", display.Name().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("SDL_VIDEODRIVER");

  StorySandbox game("window_close", "story_start", 300, {"story_start", "story_clearing"});
  game.Write("run.replay", "kavun-replay 1\n30\n1 Z\n150\n200 RIGHT\n600\n");
  LaunchOptions options;
  options.platform.replayPath = game.Path("run.replay");
  options.tracePath = game.Path("trace.jsonl");
  // The player's fall into the pit's rows: it dies on the 60th frame after,
  // and the loss sound starts. From two frames before that (frames, not
  // time: an instrumented build may run slow), close the window about
  // 400 ms into the sound.
  int fellAt = 0, pump = 0;
  bool scheduled = false;
  int64_t lastPumpUs = 0;
  platform::SetInputSource([&](platform::DeviceState&) {
    ++pump;
    lastPumpUs = NowUs();
    if (fellAt == 0 && playerPos.second + 32 >= 13 * 32) fellAt = pump;
    if (scheduled || fellAt == 0 || pump < fellAt + 58) return;
    scheduled = true;
    SDL_AddTimer(
        430,
        [](Uint32, void*) -> Uint32 {
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          closedAtUs = NowUs();
          SDL_PushEvent(&quit);
          return 0;
        },
        nullptr);
  });
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(game.Path(""));
  CountLeaks(false);
  EXPECT_EQ(RunGame(options), 0);
  CountLeaks(true);
  const int64_t endedUs = NowUs();
  std::filesystem::current_path(previous);
  platform::SetInputSource(nullptr);

  ASSERT_TRUE(scheduled) << "the player never fell";
  ASSERT_NE(closedAtUs.load(), 0) << "the game ended before the window was closed";
  // The last frame shown is the one the player died on; the loss sound
  // starts right after it, and the close came while it played: well after
  // that frame's pump, and the game ended long before the sound would have.
  const std::vector<std::string> trace = game.Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(Field(Field(trace.back(), "player"), "state"), "6") << "the window closed before the death";
  EXPECT_GE(closedAtUs.load() - lastPumpUs, 200000) << "the loss sound was not playing when the window closed";
  EXPECT_LT(endedUs - lastPumpUs, 1200000) << "the loss sound (1.9 s) held the closed window";
  EXPECT_LT(endedUs - closedAtUs.load(), 400000) << "the game went on after the window closed";
}

}  // namespace
